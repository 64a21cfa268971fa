// Which Scintilla messages a played step may send: a stored macro only what a recording can hold, the
// debug replay also what only moves the caret or the selection or reads a value.
#pragma once

#include <span>

namespace Macros {

enum class StepOrigin {
    StoredMacro,  // a recorded macro, or one saved in the settings
    DebugReplay,  // the lines of "debug.txt", a developer's aid
};

// The messages Scintilla reports while it records: its keyboard commands, typed and inserted text, cut,
// copy and paste, the caret moves it takes by number and the searches from the anchor. Enter is among
// the keyboard commands although Scintilla reports the line end it types as text.
std::span<const int> RecordedMessages();
// The messages the debug replay plays beside those: caret and selection moves and reads of a value.
std::span<const int> ReplayOnlyMessages();

// Whether a step of that origin may send the message (below 4000; the main window's commands are
// played on their own road).
bool MayPlay(int message, StepOrigin origin);

} // namespace Macros
