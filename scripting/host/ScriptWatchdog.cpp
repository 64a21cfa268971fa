// The script watchdog.
#include "scripting/host/ScriptWatchdog.h"

#include <QJSEngine>

// Runs a thread that sleeps until a deadline passes and then interrupts the engine. Arm and Disarm
// change the shared state under the mutex and wake the thread, which looks at that state again.
// Fired keeps its answer after Disarm, until the next Arm clears it.
ScriptWatchdog::ScriptWatchdog(QJSEngine& engine) : m_engine(engine), m_thread([this] { Watch(); }) {}

ScriptWatchdog::~ScriptWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ScriptWatchdog::Arm(std::chrono::milliseconds bound)
{
    {
        const std::lock_guard lock(m_mutex);
        m_deadline = std::chrono::steady_clock::now() + bound;
        m_armed = true;
        m_fired = false;
    }
    m_engine.setInterrupted(false);
    m_changed.notify_all();
}

void ScriptWatchdog::Disarm()
{
    {
        const std::lock_guard lock(m_mutex);
        m_armed = false;
    }
    m_changed.notify_all();
    // Watch interrupts while holding the mutex, so an interrupt that came before the disarming
    // above is cleared here and none can follow it.
    m_engine.setInterrupted(false);
}

bool ScriptWatchdog::Fired() const
{
    const std::lock_guard lock(m_mutex);
    return m_fired;
}

void ScriptWatchdog::Watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (!m_armed) {
            m_changed.wait(lock);
            continue;
        }
        // The deadline is compared again after a timeout, because Arm may have moved it while this
        // thread waited for the lock.
        if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_armed &&
            std::chrono::steady_clock::now() >= m_deadline) {
            m_armed = false;
            m_fired = true;
            m_engine.setInterrupted(true);
        }
    }
}
