// Keys as the keyboard gives them: queued by the window system for the window that has the keyboard, and
// handed to the program only when its event loop takes input (not during a long write's turns, not to a
// window a modal one blocks). QTest's key calls reach a widget at once, past those gates.
#pragma once

#include <Qt>

class QString;

namespace TypedKeys {

// A key pressed and released in the window that has the keyboard now (nothing without one).
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Each character typed as a key of its own.
void Type(const QString& text);

} // namespace TypedKeys
