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
// Runs call now; during such a turn it is held until the change is written (LongWriteDone) instead: for work
// that would change, reload or close a document, reached from a timer, a posted call or another process.
// Returns true when it ran now.
bool RunUnlessInLongWrite(std::function<void()> call);
// The long change is written: what was held for it is posted to run next.
void LongWriteDone();

} // namespace Platform
