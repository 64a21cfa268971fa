// An event filter given as a function, for a widget made by someone else (a completer's list, a view's
// editor): it sees the widget's events first and stops one by returning true. It lives as long as the widget.
#pragma once

#include <functional>

class QEvent;
class QObject;

// Installed last, so it runs before the filters already installed on the object.
void FilterEvents(QObject& watched, std::function<bool(QEvent* event)> filter);
