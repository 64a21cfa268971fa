// Waiting on the UI thread without blocking it: the event loop keeps running until a condition holds.
#pragma once

#include <functional>

namespace Win32xx {

// Runs the event loop until the condition holds; false when timeoutMs passed first.
bool WaitInEventLoop(const std::function<bool()>& condition, int timeoutMs);

} // namespace Win32xx
