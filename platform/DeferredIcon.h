// An icon whose real look is made by a function the first time it is drawn or asked about.
#pragma once

#include <QIcon>

#include <functional>

// The function runs once, on the UI thread, when the icon is first drawn or its sizes are asked for; copies
// share its result. Until then the icon does not count as null.
QIcon DeferredIcon(std::function<QIcon()> make);
