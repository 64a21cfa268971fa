// Closes the program's end of a connection as soon as the server closes its end, while nothing uses the
// connection: a server that ends an idle session would otherwise leave the socket half-open (CLOSE-WAIT)
// until the next action finds it. One thread watches every such connection, asleep until one of them
// ends: nothing runs at rest.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

class PeerCloseWatch {
public:
    static PeerCloseWatch& Instance();
    ~PeerCloseWatch();
    PeerCloseWatch(const PeerCloseWatch&) = delete;
    PeerCloseWatch& operator=(const PeerCloseWatch&) = delete;

    // Watches the socket: once its peer has closed its end (or the connection failed), both directions
    // are shut down, which sends the program's own end and wakes every wait on it, and then ended is
    // called on the watch's thread (it may only pass the news on: no watch may start or end in it).
    // Returns the watch's number, 0 when it could not watch.
    uint64_t Watch(int fd, std::function<void()> ended = {});
    // Ends the watch: once this returns, the watch touches the socket no more and calls nothing, and the
    // socket may be closed.
    void Forget(uint64_t watch);

    // Takes over a socket the program has left while its server may still work on what it was sent (an
    // upload's last bytes, a goodbye during a transfer): it stays open, what arrives is dropped, and it is
    // closed once the server closes its end, or after KeptLifetime. Closed at once it would be reset as
    // soon as its server sends, or, left to the system, once the system's short lifetime of a half-closed
    // socket runs out while the server still reads: a server whose connection is reset abandons the
    // transfer and leaves its file cut.
    void Keep(int fd);
    static constexpr std::chrono::minutes KeptLifetime{30};

    // True when the socket's peer has closed its end, or the connection failed; waits for nothing.
    static bool PeerEnded(int fd);

private:
    PeerCloseWatch();
    void Run();
    void Wake();

    std::mutex m_lock;
    struct Watched {
        int fd;
        std::function<void()> ended;
    };
    std::map<uint64_t, Watched> m_watched;
    // The sockets kept (Keep) and when each is closed at the latest.
    std::map<int, std::chrono::steady_clock::time_point> m_kept;
    uint64_t m_next = 1;
    int m_wake = -1;   // an event descriptor that ends the thread's wait when the watched set changes
    bool m_quit = false;
    std::thread m_thread;
};
