// Top-level window operations: raising a window and the work area of its screen.
#pragma once

#include <QRect>

class QWidget;

namespace Platform {

// Shows the window as it was (maximised, restored from minimised, or normal), raises and activates it.
// Wayland compositors may only mark it as wanting attention.
void RaiseWindow(QWidget* window);

// The available area (without panels) of the screen that holds most of the window, or of the primary
// screen when there is no window or it is on none.
QRect WorkArea(const QWidget* window);

} // namespace Platform
