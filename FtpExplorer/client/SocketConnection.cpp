// One TCP connection of an FTP session, with poll time-outs and optional TLS.
#include "FtpExplorer/client/SocketConnection.h"

#include "FtpExplorer/client/ActionDeadline.h"
#include "FtpExplorer/client/NoSignalSocketBio.h"
#include "FtpExplorer/client/PeerCloseWatch.h"
#include "FtpExplorer/client/TlsContext.h"

#include <QElapsedTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace {

// How often a wait looks at the stop flag and at the connection's motion.
constexpr int WaitSliceMs = 200;

// Never goes below 0, because poll takes a negative time as no limit at all. With timeoutMs 10000,
// 9990 ms on the clock leave 10, and 10500 ms leave 0, which makes the next wait a single look.
int Remaining(const QElapsedTimer& clock, int timeoutMs)
{
    const qint64 left = timeoutMs - clock.elapsed();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

bool MakeNonBlocking(int fd)
{
    // The flags already set are read and kept; only O_NONBLOCK is added. Close-on-exec keeps a
    // started child process from inheriting the socket and holding the connection open after it is
    // closed here.
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

SocketConnection::~SocketConnection()
{
    // Close comes first because it may still put the session of a live TLS connection into
    // m_closedSession, which is then freed here unless TakeClosedSession took it.
    Close(0);
    SSL_SESSION_free(m_closedSession);
}

SSL_SESSION* SocketConnection::TakeClosedSession()
{
    // The reference passes to the caller and the member is cleared, so a second call gives null
    // and the destructor cannot free the same reference again.
    SSL_SESSION* session = m_closedSession;
    m_closedSession = nullptr;
    return session;
}

bool SocketConnection::NoteMotion()
{
    // Moved() stands before the flag, so the look is taken even while own motion does not count.
    // The connection alongside is asked in either case, and its own deadline and observer are
    // served by that call. Two connections must not be set alongside each other: each would ask
    // the other without end.
    bool moved = m_motion.Moved() && m_ownMotionCounts;
    if (m_alongside && m_alongside->NoteMotion())
        moved = true;
    if (!moved)
        return false;
    if (m_deadline)
        m_deadline->Answered();
    if (m_onMotion)
        m_onMotion();
    return true;
}

bool SocketConnection::ProbeQuiet(int quietMs, int leftMs)
{
    // Asked only after NoteMotion saw nothing. A true answer renews the action's time, but the
    // motion observer is not called, as nothing moved on the connection.
    if (!m_quietProbe || !m_quietProbe(quietMs, leftMs))
        return false;
    if (m_deadline)
        m_deadline->Answered();
    return true;
}

void SocketConnection::Opened()
{
    m_motion.Follow(m_fd);
    // m_closeWithPeer outlives a Close, so a connection opened later on this object is watched
    // again without a new CloseWithPeer call.
    if (m_closeWithPeer && m_peerWatch == 0) {
        m_peerWatch = PeerCloseWatch::Instance().Watch(m_fd, m_peerEnded);
        LinkMotion::KeepIdleLinkAlive(m_fd);
    }
}

void SocketConnection::CloseWithPeer(bool on, std::function<void()> ended)
{
    // The old watch goes first because it was registered with the previous callback; the new one,
    // if wanted, starts with the new callback. With no descriptor yet, the setting is only kept
    // and Opened starts the watch.
    Unwatch();
    m_closeWithPeer = on;
    m_peerEnded = std::move(ended);
    if (on && m_fd >= 0)
        m_peerWatch = PeerCloseWatch::Instance().Watch(m_fd, m_peerEnded);
}

bool SocketConnection::PeerEnded() const
{
    return PeerCloseWatch::PeerEnded(m_fd);
}

void SocketConnection::Unwatch()
{
    // The id is set to 0 as it is handed over, so a second call does nothing. This has to run
    // before the descriptor is closed: the system may give the same number to the next socket
    // opened, which a leftover watch would then concern.
    if (m_peerWatch != 0)
        PeerCloseWatch::Instance().Forget(std::exchange(m_peerWatch, 0));
}

// Waits in slices of at most 200 ms so that a stop or motion is noticed between them. quiet
// measures the time since the last motion, not since the call. With timeoutMs 5000 and a running
// action of 30000 ms, motion after 4000 ms restarts quiet and raises the limit to 30000. With
// timeoutMs 0 there is one look, and nothing renews it.
bool SocketConnection::WaitFor(short events, int timeoutMs)
{
    QElapsedTimer quiet;
    quiet.start();
    int limitMs = timeoutMs;
    QElapsedTimer aborted;
    for (;;) {
        // The grace counts from the moment this wait first sees the flag, and each new wait counts
        // afresh. With a grace of 0 the wait ends here before poll is asked, even if the socket is
        // ready.
        if (IsAborted() && !aborted.isValid())
            aborted.start();
        if (aborted.isValid() && aborted.elapsed() >= m_abortGraceMs) {
            m_lastWait = Aborted;
            return false;
        }
        pollfd p{m_fd, events, 0};
        const int ready = poll(&p, 1, std::min(Remaining(quiet, limitMs), WaitSliceMs));
        // Ready also covers a hang-up or a socket error, which poll reports unasked; the caller's
        // next read, write or SO_ERROR query finds out which it is.
        if (ready > 0) {
            (void)NoteMotion();
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            m_lastWait = Error;
            return false;
        }
        // A look without waiting stays one; a wait is renewed, to the action's whole time-out, while the
        // peer still works.
        if (timeoutMs > 0 && (NoteMotion() || (ready == 0 && ProbeQuiet(static_cast<int>(quiet.elapsed()), Remaining(quiet, limitMs))))) {
            quiet.restart();
            limitMs = std::max(timeoutMs, m_deadline && m_deadline->Running() ? m_deadline->TimeoutMs() : 0);
            continue;
        }
        // An interrupted poll (EINTR) never counts as a time-out; the loop goes round and polls
        // again, with 0 ms if the time is already over.
        if (ready == 0 && quiet.elapsed() >= limitMs) {
            m_lastWait = TimedOut;
            return false;
        }
    }
}

bool SocketConnection::ConnectTo(const QByteArray& host, int port, int timeoutMs, QString& error)
{
    m_lastWait = 0;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found);
    if (rc != 0) {
        error = QStringLiteral("cannot resolve %1: %2").arg(QString::fromUtf8(host), QString::fromUtf8(gai_strerror(rc)));
        return false;
    }
    bool connected = false;
    // Tries the addresses in the resolver's order until one connects. Each try has the whole
    // timeoutMs, so two silent addresses at 10000 ms take about 20 seconds. On failure, error
    // holds the text of the last address tried.
    for (addrinfo* a = found; a && !connected; a = a->ai_next) {
        sockaddr_storage address{};
        std::memcpy(&address, a->ai_addr, a->ai_addrlen);
        connected = ConnectTo(address, a->ai_addrlen, timeoutMs, error);
    }
    freeaddrinfo(found);
    return connected;
}

bool SocketConnection::ConnectTo(const sockaddr_storage& address, socklen_t length, int timeoutMs, QString& error)
{
    Close(0);
    m_fd = socket(address.ss_family, SOCK_STREAM, 0);
    if (m_fd < 0 || !MakeNonBlocking(m_fd)) {
        // The text is taken before Close, whose system calls may change errno.
        error = QString::fromLocal8Bit(std::strerror(errno));
        Close(0);
        return false;
    }
    if (connect(m_fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 && errno != EINPROGRESS) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        Close(0);
        return false;
    }
    if (!WaitFor(POLLOUT, timeoutMs)) {
        error = m_lastWait == TimedOut ? QStringLiteral("connection timed out") : QStringLiteral("connection aborted");
        Close(0);
        return false;
    }
    // A refused or failed connect makes the socket writable too, so the wait alone proves nothing;
    // SO_ERROR holds the actual outcome.
    int soError = 0;
    socklen_t soLength = sizeof soError;
    getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &soError, &soLength);
    if (soError != 0) {
        error = QString::fromLocal8Bit(std::strerror(soError));
        Close(0);
        return false;
    }
    Opened();
    return true;
}

void SocketConnection::Adopt(int fd)
{
    // Closes the connection held so far, so fd must not be the descriptor this object already
    // owns. From here on the object owns fd and closes it.
    Close(0);
    m_fd = fd;
    MakeNonBlocking(m_fd);
    Opened();
}

bool SocketConnection::StartTls(const TlsContext& context, const QByteArray& host, SSL_SESSION* resume, int timeoutMs,
                                QString& error)
{
    if (m_ssl)
        return true;
    m_lastWait = 0;
    // The handshake works on a local SSL that becomes m_ssl only once the certificate is accepted.
    // A failure therefore leaves IsTls() false and the socket open; closing it is up to the
    // caller.
    SSL* ssl = context.NewConnection(host, error);
    if (!ssl)
        return false;
    BIO* transport = NewNoSignalSocketBio(m_fd);
    if (!transport) {
        error = QStringLiteral("TLS could not be set up: %1").arg(TakeOpenSslErrors());
        SSL_free(ssl);
        return false;
    }
    // Hands the BIO to ssl for both directions, so SSL_free releases it on the paths below.
    SSL_set_bio(ssl, transport, transport);
    // OpenSSL takes a reference of its own; the caller still owns resume and frees it.
    if (resume)
        SSL_set_session(ssl, resume);
    // One clock spans all rounds of the handshake: after 3000 of 10000 ms the next wait starts
    // with 7000. Motion during a wait can still extend that wait.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int rc = SSL_connect(ssl);
        if (rc == 1)
            break;
        const int reason = SSL_get_error(ssl, rc);
        const bool again = (reason == SSL_ERROR_WANT_READ && WaitFor(POLLIN, Remaining(clock, timeoutMs)))
                           || (reason == SSL_ERROR_WANT_WRITE && WaitFor(POLLOUT, Remaining(clock, timeoutMs)));
        if (!again) {
            // A server that stopped answering is said to have done so, as at every other step.
            const bool waited = reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE;
            // Read while ssl still exists. The causes below go from the most specific to the
            // least: a wait that ended, then the certificate, then the library's queued errors,
            // then a plain close.
            const long verify = SSL_get_verify_result(ssl);
            if (waited && m_lastWait == TimedOut)
                error = QStringLiteral("The connection timed out: the server did not answer the TLS handshake.");
            else if (waited && m_lastWait == Aborted)
                error = QStringLiteral("The TLS handshake was stopped.");
            else if (verify != X509_V_OK)
                error = CertificateProblemText(verify, host);
            else if (const QString why = TakeOpenSslErrors(); !why.isEmpty())
                error = QStringLiteral("TLS handshake failed: %1").arg(why);
            else
                error = QStringLiteral("TLS handshake failed: the connection was closed or reset.");
            (void)TakeOpenSslErrors();
            SSL_free(ssl);
            return false;
        }
    }
    X509* certificate = SSL_get1_peer_certificate(ssl);
    const bool accepted = context.AcceptsPeer(ssl, certificate, SSL_get_verify_result(ssl));
    X509_free(certificate);
    if (!accepted) {
        error = QStringLiteral("the server sent no valid certificate for %1").arg(QString::fromUtf8(host));
        SSL_free(ssl);
        return false;
    }
    m_ssl = ssl;
    return true;
}

SSL_SESSION* SocketConnection::TakeSession() const
{
    return m_ssl ? SSL_get1_session(m_ssl) : nullptr;
}

bool SocketConnection::SessionReused() const
{
    return m_ssl && SSL_session_reused(m_ssl) == 1;
}

bool SocketConnection::SendAll(const char* data, size_t length, int timeoutMs)
{
    size_t sent = 0;
    m_lastWait = 0;
    while (sent < length) {
        // With a grace set, the stop is left to WaitFor, so bytes the socket takes without waiting
        // still go out.
        if (IsAborted() && m_abortGraceMs == 0) {
            m_lastWait = Aborted;
            return false;
        }
        const size_t chunk = length - sent;
        if (m_ssl) {
            // The length parameter is an int, hence the cap: 3 GiB need at least three calls.
            // After a wait the call is repeated with the same pointer and length, as OpenSSL
            // expects of a retried write.
            const int rc = SSL_write(m_ssl, data + sent, static_cast<int>(std::min<size_t>(chunk, 1 << 30)));
            if (rc > 0) {
                sent += static_cast<size_t>(rc);
                continue;
            }
            const int reason = SSL_get_error(m_ssl, rc);
            // TLS may need to read before it can go on writing, so both directions are waited for.
            // Each wait has the full timeoutMs, unlike in the handshake.
            if (reason == SSL_ERROR_WANT_WRITE && WaitFor(POLLOUT, timeoutMs))
                continue;
            if (reason == SSL_ERROR_WANT_READ && WaitFor(POLLIN, timeoutMs))
                continue;
            (void)TakeOpenSslErrors();
            // For the two WANT reasons WaitFor has already recorded why it gave up; that must not
            // be overwritten.
            if (reason != SSL_ERROR_WANT_WRITE && reason != SSL_ERROR_WANT_READ)
                m_lastWait = Error;
            return false;
        }
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which by default ends the process.
        const ssize_t rc = send(m_fd, data + sent, chunk, MSG_NOSIGNAL);
        if (rc > 0) {
            sent += static_cast<size_t>(rc);
            continue;
        }
        if (rc < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (WaitFor(POLLOUT, timeoutMs))
                continue;
            return false;
        }
        m_lastWait = Error;
        return false;
    }
    // True means the system or TLS layer took every byte, not that the peer has them;
    // AllAcknowledged tells that.
    return true;
}

bool SocketConnection::WaitForReceive(int timeoutMs)
{
    if (m_fd < 0)
        return false;
    // poll sees only the socket. After 16 bytes are read from a 100-byte record, the other 84 wait
    // inside OpenSSL, and poll could time out over them.
    if (m_ssl && SSL_pending(m_ssl) > 0)
        return true;
    return WaitFor(POLLIN, timeoutMs);
}

// Ask for at least one byte: on a plain connection a size of 0 gives 0, which reads as Closed.
long SocketConnection::Receive(char* buffer, size_t size, int timeoutMs, bool peek)
{
    if (m_fd < 0)
        return Error;
    // Each wait has the whole time-out: bytes that arrived without making a whole TLS record are motion.
    for (;;) {
        if (!WaitForReceive(timeoutMs))
            return m_lastWait;
        if (m_ssl) {
            const int want = static_cast<int>(std::min<size_t>(size, 1 << 30));
            const int rc = peek ? SSL_peek(m_ssl, buffer, want) : SSL_read(m_ssl, buffer, want);
            if (rc > 0)
                return rc;
            const int reason = SSL_get_error(m_ssl, rc);
            if (reason == SSL_ERROR_WANT_READ)
                continue;
            if (reason == SSL_ERROR_WANT_WRITE && WaitFor(POLLOUT, timeoutMs))
                continue;
            (void)TakeOpenSslErrors();
            if (reason == SSL_ERROR_WANT_WRITE)
                return m_lastWait;
            // Under TLS only an orderly end reported by OpenSSL counts as Closed; without TLS, a
            // recv of 0 does.
            return reason == SSL_ERROR_ZERO_RETURN ? Closed : Error;
        }
        const ssize_t rc = recv(m_fd, buffer, size, peek ? MSG_PEEK : 0);
        if (rc >= 0)
            return rc;
        if (errno != EAGAIN && errno != EINTR)
            return Error;
    }
}

bool SocketConnection::FinishSending(int timeoutMs)
{
    if (m_fd < 0)
        return false;
    m_lastWait = 0;
    if (m_ssl) {
        // Sent once; the peer's own notification is not awaited here.
        for (;;) {
            const int rc = SSL_shutdown(m_ssl);
            // 0 means our notification is sent and the peer's is outstanding, 1 that both are
            // done; either is enough here.
            if (rc >= 0)
                break;
            const int reason = SSL_get_error(m_ssl, rc);
            if (reason == SSL_ERROR_WANT_WRITE && WaitFor(POLLOUT, timeoutMs))
                continue;
            (void)TakeOpenSslErrors();
            if (m_lastWait == 0)
                m_lastWait = Error;
            return false;
        }
    }
    // Must follow the TLS notification, which could not be sent once the sending half is shut.
    if (shutdown(m_fd, SHUT_WR) != 0) {
        m_lastWait = Error;
        return false;
    }
    LinkMotion::AskWindowWhileIdle(m_fd, true);
    return true;
}

void SocketConnection::Close(int timeoutMs)
{
    Unwatch();
    if (m_ssl) {
        if (timeoutMs > 0 && m_fd >= 0) {
            // Send our close notification, then give the peer's one a bounded time to arrive.
            if (SSL_shutdown(m_ssl) == 0) {
                QElapsedTimer clock;
                clock.start();
                char drop[256];
                // Data still arriving before the peer's notification is thrown away, so read what
                // is needed before closing with a time-out.
                while (Remaining(clock, timeoutMs) > 0 && Receive(drop, sizeof drop, Remaining(clock, timeoutMs)) > 0) {
                }
            }
        }
        (void)TakeOpenSslErrors();
        // Taken at the end rather than after the handshake, since TLS 1.3 tickets arrive later and
        // are processed while reading. The reference either moves to m_closedSession, replacing an
        // older one, or is freed.
        SSL_SESSION* session = SSL_get1_session(m_ssl);
        if (session && SSL_SESSION_is_resumable(session) == 1) {
            SSL_SESSION_free(m_closedSession);
            m_closedSession = session;
        } else {
            SSL_SESSION_free(session);
        }
        SSL_free(m_ssl);
        m_ssl = nullptr;
    }
    if (m_fd >= 0) {
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_fd = -1;
    }
    m_motion.Follow(-1);
}

void SocketConnection::Leave()
{
    // The descriptor leaves this object at once, so IsOpen() turns false and a new connection can
    // be opened. Unlike Close, no session is saved for TakeClosedSession.
    Unwatch();
    FreeTls();
    // The socket stays open until the peer closes its end: a peer still reading what it holds, or still
    // to send its goodbye, is never reset.
    PeerCloseWatch::Instance().Keep(std::exchange(m_fd, -1));
    m_motion.Follow(-1);
}

void SocketConnection::Reset()
{
    if (m_fd >= 0) {
        // Lingering for 0 seconds makes close discard unsent data and send a reset, so it must be
        // set before Release closes the descriptor.
        const linger hard{1, 0};
        (void)setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
    Release();
}

void SocketConnection::FreeTls()
{
    // OpenSSL's error queue belongs to the thread, and SSL_get_error consults it; entries left
    // behind could be blamed on another connection's next call.
    if (m_ssl) {
        (void)TakeOpenSslErrors();
        SSL_free(m_ssl);
        m_ssl = nullptr;
    }
}

void SocketConnection::Release()
{
    Unwatch();
    FreeTls();
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    m_motion.Follow(-1);
}

bool SocketConnection::PeerAddress(sockaddr_storage& address, socklen_t& length) const
{
    // The system call needs the buffer's size going in and writes the address's real length back.
    // On false, address holds nothing to use.
    length = sizeof address;
    return m_fd >= 0 && getpeername(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
}

bool SocketConnection::LocalAddress(sockaddr_storage& address, socklen_t& length) const
{
    length = sizeof address;
    return m_fd >= 0 && getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
}
