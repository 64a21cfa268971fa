// Interrupts a script that runs past its time bound, from a thread of its own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

class ScriptWatchdog {
public:
    explicit ScriptWatchdog(QJSEngine& engine);
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    // The engine is interrupted once the bound has passed, unless disarmed first.
    void Arm(std::chrono::milliseconds bound);
    void Disarm();
    // Whether the last armed run was interrupted.
    bool Fired() const;

private:
    void Watch();

    QJSEngine& m_engine;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
    bool m_fired = false;
    bool m_stop = false;
    std::thread m_thread;
};
