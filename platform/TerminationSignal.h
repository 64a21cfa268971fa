// Requests to end the process that come as signals (SIGTERM from a shutdown or `kill`, SIGHUP from a
// closed terminal, SIGINT from Ctrl+C in it).
#pragma once

#include <functional>

class QObject;

namespace Platform {

// By default each of these signals ends the process at once, losing every unsaved document. Once
// watched, a signal only calls onRequest on the UI thread, from the event loop, where the program can
// ask what it asks when its window is closed. Signals that come while a request is handled, or
// several at once, make one call each time the event loop is reached again. Called once, on the UI
// thread; context owns the watch. A signal the process was started ignoring (nohup) stays ignored. False
// when the signals could not be caught (they keep their default).
bool WatchTerminationSignals(QObject* context, std::function<void()> onRequest);

} // namespace Platform
