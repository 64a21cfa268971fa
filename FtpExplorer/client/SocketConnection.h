// One TCP connection of an FTP session on a non-blocking POSIX socket, with poll time-outs and
// optional TLS on top of it.
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <sys/socket.h>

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
    // The last wait of the connect or the TLS handshake (or any wait since) ended because its time ran out.
    bool LastWaitTimedOut() const { return m_lastWait == TimedOut; }

    bool SendAll(const char* data, size_t length, int timeoutMs);
    long Receive(char* buffer, size_t size, int timeoutMs, bool peek = false);
    // True when bytes can be read at once (TLS bytes already decrypted included).
    bool WaitForReceive(int timeoutMs);
    // Waits while the peer still takes what was sent: true once it has every byte, false when it took
    // none for the idle time (or on abort).
    bool WaitUntilTaken(int idleTimeoutMs);
    // Ends TLS (bounded by the time-out), shuts down both directions and closes.
    void Close(int timeoutMs);
    // Drops the connection at once: what is still queued is thrown away and the peer is reset, so it
    // stops reading at once rather than when it has taken every byte sent.
    void Reset();

    bool PeerAddress(sockaddr_storage& address, socklen_t& length) const;
    bool LocalAddress(sockaddr_storage& address, socklen_t& length) const;

private:
    // Waits for the events; false on time-out, error or abort (m_lastWait tells which).
    bool WaitFor(short events, int timeoutMs);
    bool IsAborted() const { return m_abort && m_abort->load(); }

    int m_fd = -1;
    SSL* m_ssl = nullptr;
    const std::atomic<bool>* m_abort = nullptr;
    int m_abortGraceMs = 0;
    long m_lastWait = 0;
    SSL_SESSION* m_closedSession = nullptr;
};

// Sets a descriptor non-blocking and close-on-exec.
bool MakeNonBlocking(int fd);
