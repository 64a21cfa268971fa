// An in-process event that threads wait on: auto-reset (one waiter released per Set) or manual-reset.
#pragma once

#include <QMutex>
#include <QWaitCondition>

namespace Platform {

class Event {
public:
    enum class Reset { Auto, Manual };
    Event(Reset reset, bool initiallySet);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void ResetEvent();
    // Waits until the event is set or the time-out ends (negative: no limit). An auto-reset event
    // is cleared again by the wait that it releases. False on time-out.
    bool Wait(int timeoutMs = -1);
    bool IsSet() const;

private:
    const bool m_manual;
    bool m_set;
    mutable QMutex m_mutex;
    QWaitCondition m_condition;
};

} // namespace Platform
