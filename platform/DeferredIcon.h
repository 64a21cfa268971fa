// An icon whose real look is made by a function the first time it is drawn or asked about.
#pragma once

#include <QIcon>

#include <functional>

// The function runs once, on the UI thread, when the icon is first needed; copies share its result.
QIcon DeferredIcon(std::function<QIcon()> make);
