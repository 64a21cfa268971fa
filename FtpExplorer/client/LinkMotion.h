// What a TCP connection shows of its peer's work below the protocol: the bytes the peer acknowledged,
// the bytes that arrived, and the peer's receive window opening again as it reads what it holds. A wait
// on a server that works slowly renews its time on these, so that only a server that does nothing at all
// runs it out.
#pragma once

#include <cstdint>

class LinkMotion {
public:
    LinkMotion() = default;
    explicit LinkMotion(int fd) { Follow(fd); }

    // Follows the connection from what it shows now; -1 follows nothing.
    void Follow(int fd);
    // True when, since the last look, the peer acknowledged bytes, bytes arrived, or the peer's window
    // opened further.
    bool Moved();
    // Of the bytes handed to the connection (and its end), those the peer has not acknowledged yet.
    uint64_t Unacknowledged() const;
    // Of the bytes handed to the connection, those the peer has not read yet as far as it shows: the ones
    // it has not acknowledged, and the ones its window says it still holds.
    uint64_t NotYetRead() const;
    // True when any byte has arrived on the connection: a server's system accepts a connection for a
    // stopped server program, but only the program greets.
    static bool HeardFrom(int fd);
    // While on, the connection asks the peer for its window every second it sends nothing else (keep-alive
    // probes, which every peer's system answers with its window). After the last byte and a half-close a
    // peer reading what it holds announces nothing by itself.
    static void AskWindowWhileIdle(int fd, bool on);
    // The keep-alive of a connection that waits for the user's next action: a probe after a minute
    // without traffic, which keeps a router's record of the connection and, unanswered three times ten
    // seconds, has the system end a connection that died without a word (a router that forgot it) then,
    // rather than the next action spending a time-out on it.
    static void KeepIdleLinkAlive(int fd);

private:
    struct Sample {
        uint64_t acked = 0;
        uint64_t received = 0;
        uint32_t window = 0;
        bool hasWindow = false;   // older systems do not tell the peer's window
    };
    bool Read(Sample& sample) const;

    int m_fd = -1;
    Sample m_last;
    // The widest window the peer has shown: what it shows with nothing held.
    uint32_t m_widest = 0;
};
