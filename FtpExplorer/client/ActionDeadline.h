// The time one user action may wait for the server. Every wait of the action (the check of the old
// connection, a new connection, the login, each command, each block of a transfer) draws on the site's
// one time-out, which starts again whenever the server answers: a server fallen silent ends the action
// once, a time-out after its last answer, however many steps the action still had.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

class ActionDeadline {
public:
    // An action starts with the whole time-out ahead; 0 or less: no bound of its own.
    void Start(int timeoutMs)
    {
        m_timeoutMs.store(std::max(timeoutMs, 0));
        Answered();
    }
    // The server answered: the whole time-out lies ahead again.
    void Answered() { m_end.store(Now() + m_timeoutMs.load()); }
    // The action is over: waits keep only their own time-outs.
    void Stop() { m_timeoutMs.store(0); }

    bool Running() const { return m_timeoutMs.load() > 0; }
    int TimeoutMs() const { return m_timeoutMs.load(); }
    // The wait a step may make: its own time-out, cut to what is left of the action's (0 once spent).
    int Bound(int stepTimeoutMs) const
    {
        if (!Running())
            return stepTimeoutMs;
        return static_cast<int>(std::clamp<int64_t>(m_end.load() - Now(), 0, std::max(stepTimeoutMs, 0)));
    }
    bool Spent() const { return Running() && m_end.load() <= Now(); }

private:
    static int64_t Now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::atomic<int> m_timeoutMs{0};
    std::atomic<int64_t> m_end{0};
};
