// Marks the time the UI thread waits on a modal box or dialog, for whoever must not count it (a
// script's time limit).
#pragma once

#include <functional>

namespace Platform {

// Called on the UI thread with true as a modal wait begins and false as it ends; waits nest.
using ModalWaitListener = std::function<void(bool waiting)>;

// Installs the one listener; an empty one removes it. Returns the listener it replaced.
ModalWaitListener SetModalWaitListener(ModalWaitListener listener);

// Tells the listener about the wait it lives through, when made on the UI thread.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    bool m_told;
};

} // namespace Platform
