// The size of a file the server writes, read now and then on a connection of its own while an upload's
// end is awaited. Its growth is the server's work where the upload's own connection shows none: a server
// reading slowly from a receive buffer that held the whole rest of the file announces nothing by itself.
// The size is read at growing intervals (one second, then doubling), at least three times a time-out,
// so a server that works is seen to before the time-out runs out, and an idle one is not
// asked over and over.
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

class WrittenFileWatch {
public:
    static constexpr int FirstIntervalMs = 1000;

    explicit WrittenFileWatch(int timeoutMs) : m_longestMs(std::max(FirstIntervalMs, timeoutMs / 3)) { m_since.start(); }

    // True when the size is to be read again.
    bool Due() const { return m_since.elapsed() >= m_intervalMs; }
    // Takes what a read found (nullopt: no size came); true when the file grew since the last size.
    bool Take(std::optional<int64_t> size)
    {
        Asking();
        return Took(size);
    }
    // A read starts whose answer comes later: the next one is due an interval from now.
    void Asking()
    {
        m_since.restart();
        m_intervalMs = std::min(m_intervalMs * 2, m_longestMs);
        m_asked = true;
    }
    // Takes the answer of the read started last; true when the file grew.
    bool Took(std::optional<int64_t> size)
    {
        if (!size)
            return false;
        const bool grew = !m_last || *size > *m_last;
        m_last = size;
        return grew;
    }
    // The last size read, if any.
    std::optional<int64_t> Last() const { return m_last; }
    // True once a read was tried.
    bool Asked() const { return m_asked; }
    // The wait before the next read.
    int IntervalMs() const { return m_intervalMs; }

    // Reads the size until it is the whole file's, or until a time-out passes in which the file does not
    // grow, or keepOn says to stop; grew is told of each growth. True when the file came whole.
    static bool UntilWhole(int64_t whole, int timeoutMs, const std::function<std::optional<int64_t>()>& read,
                           const std::function<bool()>& keepOn, const std::function<void()>& grew)
    {
        WrittenFileWatch watch(timeoutMs);
        QElapsedTimer quiet;
        quiet.start();
        (void)watch.Take(read());
        while (watch.Last() != whole && keepOn() && quiet.elapsed() < timeoutMs) {
            if (!watch.Due()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            if (watch.Take(read())) {
                quiet.restart();
                grew();
            }
        }
        return watch.Last() == whole;
    }

private:
    QElapsedTimer m_since;
    int m_intervalMs = FirstIntervalMs;
    int m_longestMs;
    std::optional<int64_t> m_last;
    bool m_asked = false;
};
