// Auto- and manual-reset events over a mutex and a wait condition.
#include "platform/Event.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace Platform {

// A flag guarded by a mutex carries the state, and the condition only wakes threads to look at it
// again, so a Set that comes before Wait is not lost.
Event::Event(Reset reset, bool initiallySet) : m_manual(reset == Reset::Manual), m_set(initiallySet) {}

void Event::Set()
{
    QMutexLocker lock(&m_mutex);
    m_set = true;
    if (m_manual)
        m_condition.wakeAll();
    else
        m_condition.wakeOne();
}

void Event::ResetEvent()
{
    QMutexLocker lock(&m_mutex);
    m_set = false;
}

bool Event::Wait(int timeoutMs)
{
    QMutexLocker lock(&m_mutex);
    // One deadline covers all rounds of the loop, so a spurious wake-up does not restart the
    // time-out.
    QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    while (!m_set) {
        if (!m_condition.wait(&m_mutex, deadline))
            break;
    }
    if (!m_set)
        return false;
    // Cleared under the same lock that saw it set, so one Set releases one waiter.
    if (!m_manual)
        m_set = false;
    return true;
}

bool Event::IsSet() const
{
    QMutexLocker lock(&m_mutex);
    return m_set;
}

} // namespace Platform
