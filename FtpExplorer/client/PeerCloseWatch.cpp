// Closes the program's end of a watched connection once its server has closed its end.
#include "FtpExplorer/client/PeerCloseWatch.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

PeerCloseWatch& PeerCloseWatch::Instance()
{
    static PeerCloseWatch watch;
    return watch;
}

PeerCloseWatch::PeerCloseWatch() : m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_wake >= 0)
        m_thread = std::thread([this] { Run(); });
}

PeerCloseWatch::~PeerCloseWatch()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_quit = true;
    }
    Wake();
    if (m_thread.joinable())
        m_thread.join();
    if (m_wake >= 0)
        close(m_wake);
}

bool PeerCloseWatch::PeerEnded(int fd)
{
    if (fd < 0)
        return false;
    pollfd wait{fd, POLLRDHUP, 0};
    return poll(&wait, 1, 0) > 0 && (wait.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

uint64_t PeerCloseWatch::Watch(int fd, std::function<void()> ended)
{
    if (fd < 0 || m_wake < 0)
        return 0;
    uint64_t watch = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        watch = m_next++;
        m_watched.emplace(watch, Watched{fd, std::move(ended)});
    }
    Wake();
    return watch;
}

void PeerCloseWatch::Keep(int fd)
{
    if (fd < 0)
        return;
    if (m_wake < 0) {
        close(fd);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_kept[fd] = std::chrono::steady_clock::now() + KeptLifetime;
    }
    Wake();
}

void PeerCloseWatch::Forget(uint64_t watch)
{
    if (watch == 0)
        return;
    {
        // Under the lock the thread acts on a socket only while it is still watched.
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_watched.erase(watch) == 0)
            return;
    }
    Wake();
}

void PeerCloseWatch::Wake()
{
    const uint64_t one = 1;
    (void)!write(m_wake, &one, sizeof one);
}

void PeerCloseWatch::Run()
{
    for (;;) {
        std::vector<pollfd> waits{{m_wake, POLLIN, 0}};
        std::vector<uint64_t> watches{0};
        int waitMs = -1;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_quit) {
                for (const auto& kept : m_kept)
                    close(kept.first);
                m_kept.clear();
                return;
            }
            for (const auto& [watch, watched] : m_watched) {
                waits.push_back({watched.fd, POLLRDHUP, 0});
                watches.push_back(watch);
            }
            const auto now = std::chrono::steady_clock::now();
            for (const auto& [fd, until] : m_kept) {
                waits.push_back({fd, POLLIN | POLLRDHUP, 0});
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
                waitMs = static_cast<int>(std::clamp<int64_t>(left, 0, waitMs < 0 ? INT32_MAX : waitMs));
            }
        }
        if (poll(waits.data(), waits.size(), waitMs) < 0)
            continue;
        uint64_t drained = 0;
        (void)!read(m_wake, &drained, sizeof drained);
        std::lock_guard<std::mutex> lock(m_lock);
        // A kept socket goes once its server has closed its end or its time is over; what arrives before is dropped.
        const auto now = std::chrono::steady_clock::now();
        for (size_t i = watches.size(); i < waits.size(); ++i) {
            const auto kept = m_kept.find(waits[i].fd);
            if (kept == m_kept.end())
                continue;
            bool ended = (waits[i].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0 || kept->second <= now;
            // Only a read that found the end closes it: a socket with nothing to read (the wait ended for
            // another socket's sake) stays, or its server would see the close and abandon its work.
            if (!ended && (waits[i].revents & POLLIN) != 0) {
                char drop[4096];
                ssize_t got = 0;
                while ((got = recv(waits[i].fd, drop, sizeof drop, MSG_DONTWAIT)) > 0) {
                }
                ended = got == 0 || (errno != EAGAIN && errno != EINTR);   // EWOULDBLOCK is EAGAIN here
            }
            if (ended) {
                close(waits[i].fd);
                m_kept.erase(kept);
            }
        }
        for (size_t i = 1; i < watches.size(); ++i) {
            if ((waits[i].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) == 0)
                continue;
            const auto it = m_watched.find(watches[i]);
            if (it == m_watched.end())
                continue;
            // A descriptor closed unwatched is no connection of the watch's any more: only dropped. The news
            // goes out under the lock, so that nothing is called once its watch was forgotten.
            if ((waits[i].revents & POLLNVAL) == 0) {
                shutdown(it->second.fd, SHUT_RDWR);
                if (it->second.ended)
                    it->second.ended();
            }
            m_watched.erase(it);
        }
    }
}
