// Bounds the blocking calls of the SSH library by cutting a connection that has gone silent.
#include "FtpExplorer/client/SshCallWatchdog.h"

#include "FtpExplorer/client/PeerCloseWatch.h"

#include <sys/socket.h>
#include <utility>

namespace {

// How often a watched call looks at the stop flag and the connection's motion.
constexpr std::chrono::milliseconds StopPoll{50};

} // namespace

SshCallWatchdog::SshCallWatchdog(const std::atomic<bool>& stopped, ActionDeadline& action)
    : m_stopped(stopped), m_action(action)
{
    m_thread = std::thread([this] { Run(); });
}

SshCallWatchdog::~SshCallWatchdog()
{
    WatchIdle(-1);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

SshCallWatchdog::Watch::Watch(SshCallWatchdog& watchdog, int fd, std::chrono::milliseconds timeout)
    : m_watchdog(watchdog), m_armed(watchdog.Arm(fd, timeout))
{
}

SshCallWatchdog::Watch::~Watch()
{
    if (m_armed)
        m_watchdog.Disarm();
}

bool SshCallWatchdog::Arm(int fd, std::chrono::milliseconds timeout)
{
    if (fd < 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_depth++ > 0)
            return true;
        m_fd = fd;
        m_motion.Follow(fd);
        // A server reading what it holds after the last request's bytes shows it only when asked.
        LinkMotion::AskWindowWhileIdle(fd, true);
        m_timeout = timeout;
        // What is left of the action's time: a check or a connect before it may have spent some.
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_action.Bound(static_cast<int>(timeout.count())));
    }
    m_wake.notify_all();
    return true;
}

void SshCallWatchdog::Answered()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_depth > 0 && m_cut.load() == Cut::None) {
        m_deadline = std::chrono::steady_clock::now() + m_timeout;
        m_action.Answered();
    }
}

void SshCallWatchdog::Disarm()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (--m_depth > 0)
        return;
    LinkMotion::KeepIdleLinkAlive(m_fd);
    m_motion.Follow(-1);
    m_fd = -1;
    // The calls came back without a cut: the server answered them.
    if (m_cut.load() == Cut::None)
        m_action.Answered();
}

void SshCallWatchdog::Follow(int fd)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_depth == 0)
            return;
        m_fd = fd;
        m_motion.Follow(fd);
        LinkMotion::AskWindowWhileIdle(fd, true);
        m_deadline = fd < 0 ? std::chrono::steady_clock::time_point::max() : std::chrono::steady_clock::now() + m_timeout;
    }
    m_wake.notify_all();
}

void SshCallWatchdog::WatchIdle(int fd)
{
    PeerCloseWatch::Instance().Forget(std::exchange(m_idleWatch, 0));
    if (fd < 0)
        return;
    m_idleWatch = PeerCloseWatch::Instance().Watch(fd, m_closed);
    LinkMotion::KeepIdleLinkAlive(fd);
}

void SshCallWatchdog::CutFor(int fd, Cut cut)
{
    // The reason first: the call the cut ends reads it as soon as its wait ends. The descriptor stays
    // open (the library closes it): only its waits end, and no other file can take its number meanwhile.
    m_cutAllTaken.store(cut == Cut::TimedOut && fd == m_fd && m_motion.Unacknowledged() == 0);
    m_cut.store(cut);
    shutdown(fd, SHUT_RDWR);
}

void SshCallWatchdog::Run()
{
    std::unique_lock<std::mutex> lock(m_lock);
    std::chrono::steady_clock::time_point stopSeen{};
    while (!m_quit) {
        if (m_depth == 0) {
            stopSeen = {};
            m_wake.wait(lock, [this] { return m_quit || m_depth > 0; });
            continue;
        }
        m_wake.wait_for(lock, StopPoll);
        if (m_quit || m_depth == 0 || m_fd < 0)
            continue;
        const auto now = std::chrono::steady_clock::now();
        if (m_cut.load() == Cut::None && m_motion.Moved()) {
            m_deadline = now + m_timeout;
            m_action.Answered();
        }
        if (m_stopped.load() && stopSeen == std::chrono::steady_clock::time_point{})
            stopSeen = now;
        Cut cut = Cut::None;
        if (now >= m_deadline)
            cut = Cut::TimedOut;
        else if (stopSeen != std::chrono::steady_clock::time_point{} && now - stopSeen >= StopGrace)
            cut = Cut::Stopped;
        if (cut == Cut::None)
            continue;
        CutFor(m_fd, cut);
        m_deadline = std::chrono::steady_clock::time_point::max();
        stopSeen = {};
    }
}
