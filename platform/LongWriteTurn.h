// A long change of a document on the UI thread lets the event loop turn between its steps: paints, timers and
// posted calls run; input waits until it is done.
#pragma once

#include <functional>

namespace Platform {

// True during such a turn: work that would change or reload a document, or close the window, waits until
// the change is written.
bool InLongWriteTurn();
// Turns the event loop once as such a step, input left waiting; nothing off the UI thread.
void TurnDuringLongWrite();

// Runs work on a thread of its own while the event loop turns as during a long change (input waiting, the work
// that would change a document held), and returns once it has returned: for preparing the text of such a
// change. Directly when not on the UI thread.
void RunAsideDuringLongWrite(const std::function<void()>& work);

// Runs call now; reached during such a turn (from a timer, a posted call, a finished download, another
// process) or while work the user waits for holds it (HoldWorkFromOutside), it is held instead and runs once
// the change is written or the wait is over, after the input the user typed before it. Returns true when it
// ran now.
bool RunOrHoldForLongWrite(std::function<void()> call);

// Lives as long as one long change: at the end of the outermost one, what was held during its turns is
// posted to run next (not run from inside it: the change's own caller still uses its view).
class LongWrite {
public:
    LongWrite();
    ~LongWrite();
    LongWrite(const LongWrite&) = delete;
    LongWrite& operator=(const LongWrite&) = delete;
};

// Lives as long as work the user waits for in a window of its own (a progress window): what reaches the
// program from outside meanwhile (a file handed over by another start) is held as during a long change's
// turns, so that it does not take the keyboard from the view the user typed in; at the end of the outermost
// one it is posted to run next. Commands and posted calls still run.
class HoldWorkFromOutside {
public:
    HoldWorkFromOutside();
    ~HoldWorkFromOutside();
    HoldWorkFromOutside(const HoldWorkFromOutside&) = delete;
    HoldWorkFromOutside& operator=(const HoldWorkFromOutside&) = delete;
};

} // namespace Platform
