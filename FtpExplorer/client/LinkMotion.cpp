// What a TCP connection shows of its peer's work below the protocol.
#include "FtpExplorer/client/LinkMotion.h"

#include <algorithm>
#include <cstddef>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace {

// The kernel's record; an older system fills less of it, and its length says how much.
constexpr socklen_t WindowEnd = offsetof(tcp_info, tcpi_snd_wnd) + sizeof(tcp_info::tcpi_snd_wnd);
// The byte counters lie before the window in the record. A length that reaches this end but not
// WindowEnd still gives usable counters, just no window.
constexpr socklen_t ReceivedEnd = offsetof(tcp_info, tcpi_bytes_received) + sizeof(tcp_info::tcpi_bytes_received);

} // namespace

// Sets the baseline for Moved and NotYetRead. If the first reading fails the baseline stays at
// zero, so bytes already counted by then show as movement at the next successful look.
void LinkMotion::Follow(int fd)
{
    m_fd = fd;
    m_last = Sample{};
    m_widest = 0;
    if (fd >= 0 && Read(m_last))
        m_widest = m_last.window;
}

// Leaves the sample untouched when it returns false.
bool LinkMotion::Read(Sample& sample) const
{
    if (m_fd < 0)
        return false;
    tcp_info record{};
    socklen_t length = sizeof record;
    if (getsockopt(m_fd, IPPROTO_TCP, TCP_INFO, &record, &length) != 0 || length < ReceivedEnd)
        return false;
    sample.acked = record.tcpi_bytes_acked;
    sample.received = record.tcpi_bytes_received;
    sample.hasWindow = length >= WindowEnd;
    sample.window = sample.hasWindow ? record.tcpi_snd_wnd : 0;
    return true;
}

bool LinkMotion::Moved()
{
    Sample now;
    if (!Read(now))
        return false;
    const bool moved = now.acked > m_last.acked || now.received > m_last.received
                       || (now.hasWindow && now.window > m_last.window);
    // The baseline follows the window down as well as up. With windows of 100, 40 and 70 the third
    // look reports movement, while the widest stays 100.
    m_last = now;
    m_widest = std::max(m_widest, now.window);
    return moved;
}

uint64_t LinkMotion::Unacknowledged() const
{
    int queued = 0;
    // A failed query also gives 0, so 0 alone does not prove that everything was acknowledged.
    if (m_fd < 0 || ioctl(m_fd, SIOCOUTQ, &queued) != 0)
        return 0;
    return static_cast<uint64_t>(std::max(queued, 0));
}

uint64_t LinkMotion::NotYetRead() const
{
    Sample now;
    // With a widest window of 65536 and one of 20000 now, 45536 bytes count as held. Neither
    // m_last nor m_widest changes here, so the next Moved still sees the movement.
    const uint32_t held = Read(now) && now.hasWindow && m_widest > now.window ? m_widest - now.window : 0;
    return Unacknowledged() + held;
}

bool LinkMotion::HeardFrom(int fd)
{
    Sample sample;
    // The counter covers the whole connection, so bytes that arrived before this call count.
    return LinkMotion(fd).Read(sample) && sample.received > 0;
}

void LinkMotion::AskWindowWhileIdle(int fd, bool on)
{
    if (fd < 0)
        return;
    const int enable = on ? 1 : 0;
    (void)setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &enable, sizeof enable);
    // Switching off leaves the probe times on the socket. KeepIdleLinkAlive uses the same options,
    // so the later of the two calls decides.
    if (!on)
        return;
    // Every second; a peer whose system no longer answers at all ends the connection after the most
    // probes the system allows, long after any time-out of the program.
    const int second = 1;
    const int probes = 127;
    (void)setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &second, sizeof second);
    (void)setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &second, sizeof second);
    (void)setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

void LinkMotion::KeepIdleLinkAlive(int fd)
{
    if (fd < 0)
        return;
    // A silent peer costs 60 + 3 * 10 = 90 seconds.
    const int enable = 1;
    const int idleSeconds = 60;
    const int intervalSeconds = 10;
    const int probes = 3;
    (void)setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &enable, sizeof enable);
    (void)setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds);
    (void)setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &intervalSeconds, sizeof intervalSeconds);
    (void)setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}
