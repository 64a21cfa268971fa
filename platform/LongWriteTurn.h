// A long change of a document on the UI thread lets the event loop turn between its steps: paints, timers and
// posted calls run; input waits until it is done.
#pragma once

namespace Platform {

// True during such a turn: work that would change or reload a document, or close the window, waits until
// the change is written.
bool InLongWriteTurn();
// Turns the event loop once as such a step, input left waiting; nothing off the UI thread.
void TurnDuringLongWrite();

} // namespace Platform
