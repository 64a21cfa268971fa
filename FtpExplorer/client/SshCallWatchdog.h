// Bounds the blocking calls of the SSH library: a call on a connection whose peer has gone silent would
// wait for ever, and a stopped task could not end it.
#pragma once

#include "FtpExplorer/client/ActionDeadline.h"
#include "FtpExplorer/client/LinkMotion.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// While a call is watched, the connection is cut (its socket shut down in both directions, which ends
// every wait on it at once) when the call has run for the time-out without the connection moving
// (LinkMotion: the server acknowledging bytes, bytes arriving, its window opening), or for a moment after
// the task was stopped. The library then fails that call and every later one on the connection at once; the
// connection is lost and the next task connects again. The calls of one action share its time
// (ActionDeadline): a watch starts with what is left of it, and every answer renews it.
class SshCallWatchdog {
public:
    // How the watched connection ended.
    enum class Cut { None, TimedOut, Stopped };
    // How long a call may still run after a stop before the connection is cut: an answering server
    // finishes the call in that time and the connection stays.
    static constexpr std::chrono::milliseconds StopGrace{500};

    SshCallWatchdog(const std::atomic<bool>& stopped, ActionDeadline& action);
    ~SshCallWatchdog();
    SshCallWatchdog(const SshCallWatchdog&) = delete;
    SshCallWatchdog& operator=(const SshCallWatchdog&) = delete;

    // Watches the calls made while it lives on the connection's socket; nested watches keep the outer one.
    class Watch {
    public:
        Watch(SshCallWatchdog& watchdog, int fd, std::chrono::milliseconds timeout);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        SshCallWatchdog& m_watchdog;
        bool m_armed;
    };

    // The watched call got an answer: its time-out, and the action's, start again from now.
    void Answered();

    // Why the connection was cut, or None; cleared by Forget() when a new connection starts. The reason is
    // kept before the cut, so the call the cut ends finds it.
    Cut LastCut() const { return m_cut.load(); }
    void Forget()
    {
        m_cut.store(Cut::None);
        m_cutAllTaken.store(false);
    }
    // True when the last cut was a time-out's while the server had acknowledged every byte sent: it holds
    // all of them, and may still carry out what they ask.
    bool CutWithAllTaken() const { return m_cutAllTaken.load(); }
    // The running watch goes on with the connection on this socket (a new one made under it; -1: none),
    // with the whole time-out ahead.
    void Follow(int fd);
    // Puts back the reason of a cut that a new connection made since does not undo (it failed in turn).
    void Recall(Cut cut) { m_cut.store(cut); }

    // From the connect to the disconnect, the connection on the socket (-1: none) is watched for the
    // server's close (PeerCloseWatch): its end of the connection is closed at once rather than when the
    // next call finds it gone. Called before the socket is closed with -1.
    void WatchIdle(int fd);
    // Told, on another thread, when the server closed the watched connection.
    void SetClosedObserver(std::function<void()> observer) { m_closed = std::move(observer); }

private:
    bool Arm(int fd, std::chrono::milliseconds timeout);
    void Disarm();
    void Run();
    // Cuts the watched connection for the reason.
    void CutFor(int fd, Cut cut);

    const std::atomic<bool>& m_stopped;
    ActionDeadline& m_action;
    std::atomic<Cut> m_cut{Cut::None};
    std::atomic<bool> m_cutAllTaken{false};
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_quit = false;
    int m_depth = 0;
    int m_fd = -1;
    uint64_t m_idleWatch = 0;
    std::function<void()> m_closed;
    LinkMotion m_motion;
    std::chrono::milliseconds m_timeout{0};
    std::chrono::steady_clock::time_point m_deadline;
    std::thread m_thread;
};
