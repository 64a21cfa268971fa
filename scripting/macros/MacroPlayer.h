// Playing macro steps on the active text view, with the guards that keep stored steps harmless.
#pragma once

#include "core/settings/SettingsMacro.h"
#include "scripting/macros/PlayableMessages.h"

#include <QtGlobal>

#include <functional>

namespace Macros {

// Plays the steps present at the start, in order, as one undo action on the active text view (each step
// takes the active view again); nothing without one. A run started from inside a run (a macro that plays
// itself) is refused.
// A step of 4000 and above runs the main window's command carried in wParam. Any other step plays only
// when its origin may send its message (PlayableMessages) and its numbers lie in their ranges
// (MacroParamRanges): a text length is cut to the step's text, a position bounded by the document, a
// string result given a buffer of the length Scintilla reports plus one. A step refused is logged with
// the macro's name, the step's place and the reason, and the rest plays. A step that would make the text
// longer than the growth ceiling (what it copies or types added to the text, checked before it plays) or
// that made it longer ends the run with a log line (steps that copy the text onto itself double it each
// time, and would end the program for want of memory).
// A duplication of one selection of megabytes is written in pieces, and Select All of such a text selects it
// without offering it as the X11 primary selection: neither step keeps the window's thread busy for long.
// A run that lasts longer than three quarters of a second goes on in slices under the progress window, the
// window answering between them; inside another operation's progress window (Run Macro Multiple Times) it
// plays in slices from the start. Cancel ends the run after the step in progress, what was played staying one
// undo action; so does Cancel in a progress window a step opened (a Sort). False when the run did not play to the end.
constexpr long long kGrowthCeiling = 1LL << 28;
bool Run(const MacroInfo& macro, StepOrigin origin = StepOrigin::StoredMacro, long long growthCeiling = kGrowthCeiling);
// Whether a run is in progress.
bool IsRunning();
// The clock in milliseconds that decides when a run goes under the progress window and how long its slices
// last; tests set one they advance, and an empty one gives back the steady clock.
void SetClock(std::function<qint64()> clock);

} // namespace Macros
