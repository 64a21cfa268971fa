// Playing macro steps on the active text view, with the guards that keep stored steps harmless.
#pragma once

#include "core/settings/SettingsMacro.h"
#include "core/types/ScintillaNotification.h"

namespace Macros {

// Plays one step on the active text view; 0 without one. A message of 4000 and above runs the main
// window's command carried in wParam. Messages that would hand Scintilla a document pointer, load code,
// read past a text, write past a buffer or change what the document says it is are refused with a log
// line; a text length is cut to the text and a negative one refused (-1 where it means the whole text);
// positions are bounded by the document; every other number outside its range (MacroParamRanges)
// refuses the step; a string result gets a buffer of the length Scintilla reports plus one.
sptr_t PlayStep(const MacroStep& step);

// Plays the steps present at the start, in order, as one undo action on the active text view; nothing
// without one. A run started from inside a run (a macro that plays itself) is refused.
void Run(const MacroInfo& macro);
// Whether a run is in progress.
bool IsRunning();
// Whether a stored step of the message is never sent (documents, loaders, images, raw style data, undo
// groups, and what the document says it is: code page, character set, line ends, read-only, saved).
bool IsRefusedMessage(int message);

} // namespace Macros
