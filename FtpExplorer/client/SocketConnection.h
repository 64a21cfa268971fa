// One TCP connection of an FTP session on a non-blocking POSIX socket, with poll time-outs and
// optional TLS on top of it.
#pragma once

#include "FtpExplorer/client/LinkMotion.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <sys/socket.h>

class ActionDeadline;
class TlsContext;
typedef struct ssl_st SSL;
typedef struct ssl_session_st SSL_SESSION;

class SocketConnection {
public:
    // A Receive result besides a byte count: the peer closed, an error, or nothing in time.
    enum : long { Closed = 0, Error = -1, TimedOut = -2, Aborted = -3 };

    SocketConnection() = default;
    ~SocketConnection();
    SocketConnection(const SocketConnection&) = delete;
    SocketConnection& operator=(const SocketConnection&) = delete;

    // Waits stop early, as aborted, once the flag is set; with a grace, once the flag has been seen set
    // for that long during one wait, so that an answering peer still finishes the exchange.
    void SetAbortFlag(const std::atomic<bool>* flag, int graceMs = 0)
    {
        m_abort = flag;
        m_abortGraceMs = graceMs;
    }

    // The running action's time: motion on the connection renews it too. Null: none.
    void SetDeadline(ActionDeadline* deadline) { m_deadline = deadline; }
    // While set, the other connection's motion also renews this one's waits: the reply to a transfer
    // comes on the control connection while the server still works on the data connection.
    void WatchAlongside(SocketConnection* other) { m_alongside = other; }
    // While off, the connection's own traffic no longer renews its waits or the action's time (the
    // connection alongside and the quiet probe still do): what arrives is then answers to the client's own
    // questions, whose content tells whether the peer works.
    void CountOwnMotion(bool on) { m_ownMotionCounts = on; }
    // Called whenever a wait sees the connection move.
    void SetMotionObserver(std::function<void()> observer) { m_onMotion = std::move(observer); }
    // While set, a wait that sees nothing move on the connections asks it whether the peer's work shows
    // elsewhere; it is given how long nothing moved and what is left of the wait's time, and says true
    // when the peer worked, which renews the wait as motion does.
    using QuietProbe = std::function<bool(int quietMs, int leftMs)>;
    void SetQuietProbe(QuietProbe probe) { m_quietProbe = std::move(probe); }
    // While on, the connection is closed at once when the peer closes its end (PeerCloseWatch): a server
    // ending an idle session leaves nothing half-open. What it sent before stays to be read. A connection
    // that died without a word is found by its keep-alive (LinkMotion::KeepIdleLinkAlive) and closed too.
    // ended is told (on another thread) when that happens.
    void CloseWithPeer(bool on, std::function<void()> ended = {});
    // True when the peer has closed its end or the connection failed, as far as it shows without reading.
    bool PeerEnded() const;
    // Of the bytes sent, those the peer has not read yet as far as it shows.
    uint64_t NotYetRead() const { return m_motion.NotYetRead(); }
    // True when the peer has acknowledged every byte sent, and the end when it was sent.
    bool AllAcknowledged() const { return m_fd >= 0 && m_motion.Unacknowledged() == 0; }

    bool ConnectTo(const QByteArray& host, int port, int timeoutMs, QString& error);
    bool ConnectTo(const sockaddr_storage& address, socklen_t length, int timeoutMs, QString& error);
    // Takes over an accepted socket.
    void Adopt(int fd);
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }

    // Runs the client handshake, resuming the session when one is given; then checks the certificate.
    bool StartTls(const TlsContext& context, const QByteArray& host, SSL_SESSION* resume, int timeoutMs, QString& error);
    bool IsTls() const { return m_ssl != nullptr; }
    // The session to resume on another connection (a counted reference the caller frees), or null.
    SSL_SESSION* TakeSession() const;
    // The resumable session the connection held when it was closed (a counted reference the caller
    // frees), or null: TLS 1.3 servers may take each ticket once only.
    SSL_SESSION* TakeClosedSession();
    // True when the last handshake resumed a session.
    bool SessionReused() const;
    // The last wait of the connect, the TLS handshake or a send (or any wait since) ended because its time
    // ran out.
    bool LastWaitTimedOut() const { return m_lastWait == TimedOut; }
    // Why the last send, connect or handshake failed: TimedOut, Aborted or Error.
    long LastFailure() const { return m_lastWait; }

    bool SendAll(const char* data, size_t length, int timeoutMs);
    long Receive(char* buffer, size_t size, int timeoutMs, bool peek = false);
    // True when bytes can be read at once (TLS bytes already decrypted included).
    bool WaitForReceive(int timeoutMs);
    // Ends the sending half (TLS's close notification, then the TCP end) and keeps the receiving one, so
    // the peer reads to the end while the connection still shows its reading (its window is asked for
    // each second). False when the time-out or a stop ended the wait to send the notification, or on error.
    bool FinishSending(int timeoutMs);
    // Ends TLS (bounded by the time-out), shuts down both directions and closes.
    void Close(int timeoutMs);
    // Lets the connection go after a wait for the peer's answer ran out, without cutting what the peer may
    // still finish: the socket is kept open, dropping what arrives, until the peer closes its end
    // (PeerCloseWatch::Keep), so no reset goes out; TLS is not ended (its notification may be sent already).
    void Leave();
    // Drops the connection at once: what is still queued is thrown away and the peer is reset, so it
    // stops reading at once rather than when it has taken every byte sent.
    void Reset();

    bool PeerAddress(sockaddr_storage& address, socklen_t& length) const;
    bool LocalAddress(sockaddr_storage& address, socklen_t& length) const;

private:
    // Waits for the events; false on time-out, error or abort (m_lastWait tells which). The time-out
    // starts again whenever the connection, or the one watched alongside, moves.
    bool WaitFor(short events, int timeoutMs);
    bool IsAborted() const { return m_abort && m_abort->load(); }
    // True (the action's time renewed, the observer told) when this connection or the one alongside
    // moved since the last look.
    bool NoteMotion();
    // True (the action's time renewed) when the quiet probe saw the peer work.
    bool ProbeQuiet(int quietMs, int leftMs);
    // Starts following a new descriptor's motion.
    void Opened();
    // Frees TLS and closes the descriptor as they stand, with no goodbye.
    void Release();
    // Frees TLS as it stands, with no goodbye; the descriptor stays.
    void FreeTls();
    // Ends the peer-close watch of the descriptor before it is closed.
    void Unwatch();

    int m_fd = -1;
    SSL* m_ssl = nullptr;
    const std::atomic<bool>* m_abort = nullptr;
    int m_abortGraceMs = 0;
    long m_lastWait = 0;
    SSL_SESSION* m_closedSession = nullptr;
    LinkMotion m_motion;
    bool m_closeWithPeer = false;
    std::function<void()> m_peerEnded;
    uint64_t m_peerWatch = 0;
    ActionDeadline* m_deadline = nullptr;
    SocketConnection* m_alongside = nullptr;
    std::function<void()> m_onMotion;
    QuietProbe m_quietProbe;
    bool m_ownMotionCounts = true;
};

// Sets a descriptor non-blocking and close-on-exec.
bool MakeNonBlocking(int fd);
