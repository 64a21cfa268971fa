// The process's answer to a write to a pipe or socket whose reader has gone.
#pragma once

namespace Platform {

// By default the system ends the process with SIGPIPE, losing every unsaved document; ignored, the write
// fails with EPIPE and its caller reports it like any other failed write (a server that went away, a tool
// that quit before reading its input, a log reader that closed).
void IgnoreBrokenPipeSignal();

// In a started program, before it runs: the default answers to the signals this process ignores, so that
// a tool writing into a closed pipe ends as it would when started from a shell. Safe between fork and exec.
void RestoreDefaultWriteSignals();

} // namespace Platform
