// The program's own FTP engine on POSIX sockets with poll time-outs.
#include "FtpExplorer/client/FtpEngine.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QRegularExpression>
#include <QScopeGuard>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int MaxReplyLines = 10000;
constexpr qsizetype MaxLineLength = 64 * 1024;
// Enough for any goodbye; QUIT never waits for a longer one.
constexpr qsizetype MaxQuitReplyBytes = 4096;
constexpr size_t FtpDataBlockSize = 64 * 1024;
constexpr int QuitTimeoutMs = 2000;
// How often the wait for the server's active-mode data connection looks at the stop flag.
constexpr int AcceptSliceMs = 200;
// How long a command's reply is still awaited after a stop.
constexpr int ControlStopGraceMs = 500;
// How long the server's answer to a transfer cut by a stop is waited for.
constexpr int StoppedReplyTimeoutMs = 1000;

bool IsPositive(int code)
{
    return code >= 200 && code < 400;
}

// The bytes a status reply says the transfer moved: the sum of the numbers on its lines that speak of
// bytes ("Total bytes received: 1275392"); nullopt when none does.
std::optional<int64_t> TransferBytesInStatus(const FtpReply& reply)
{
    static const QRegularExpression number(QStringLiteral("\\d+"));
    std::optional<int64_t> total;
    for (const QByteArray& line : reply.lines) {
        const QString text = QString::fromLatin1(line);
        if (!text.contains(QStringLiteral("byte"), Qt::CaseInsensitive))
            continue;
        for (const QRegularExpressionMatch& m : number.globalMatch(text))
            total = total.value_or(0) + m.captured().toLongLong();
    }
    return total;
}

// A reply to a status request: the status itself, or a refusal of a command the server does not know or
// does not carry out. A transfer's own final reply is none of these.
bool IsStatusReply(int code)
{
    return code >= 211 && code <= 213;
}

bool IsUnknownCommandReply(int code)
{
    return code == 202 || (code >= 500 && code <= 504);
}

void SetPort(sockaddr_storage& address, int port)
{
    if (address.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&address)->sin6_port = htons(static_cast<uint16_t>(port));
    else
        reinterpret_cast<sockaddr_in*>(&address)->sin_port = htons(static_cast<uint16_t>(port));
}

int GetPort(const sockaddr_storage& address)
{
    return address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port)
                                         : ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

QByteArray AddressText(const sockaddr_storage& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr, text, sizeof text);
    else
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr, text, sizeof text);
    return QByteArray(text);
}

// The port of a 227 reply "(h1,h2,h3,h4,p1,p2)" or a 229 reply "(|||port|)"; the address is not used.
int PassivePort(const FtpReply& reply)
{
    const QByteArray text = reply.lines.isEmpty() ? QByteArray() : reply.lines.last();
    if (reply.code == 229) {
        static const QRegularExpression epsv(QStringLiteral(R"(\((.)\1\1(\d+)\1\))"));
        const QRegularExpressionMatch m = epsv.match(QString::fromLatin1(text));
        return m.hasMatch() ? m.captured(2).toInt() : -1;
    }
    static const QRegularExpression pasv(QStringLiteral(R"((\d+),(\d+),(\d+),(\d+),(\d+),(\d+))"));
    const QRegularExpressionMatch m = pasv.match(QString::fromLatin1(text.mid(4)));
    if (!m.hasMatch())
        return -1;
    const int high = m.captured(5).toInt();
    const int low = m.captured(6).toInt();
    return high < 256 && low < 256 ? high * 256 + low : -1;
}

} // namespace

QString FtpErrorText(int code)
{
    switch (code) {
    case FtpOk: return QStringLiteral("Success.");
    case FtpTlsFailed: return QStringLiteral("Operation failed.");
    case FtpBadGreeting: return QStringLiteral("The server refused the connection.");
    case FtpConnectFailed: return QStringLiteral("Unable to connect to the server.");
    case FtpLoginFailed: return QStringLiteral("The server refused the login.");
    case FtpCommandRefused: return QStringLiteral("The server refused the command.");
    case FtpDataConnectionFailed: return QStringLiteral("The data connection failed.");
    case FtpAborted: return QStringLiteral("The operation was aborted.");
    case FtpLocalFileError: return QStringLiteral("The local file could not be read or written.");
    case FtpBadReply: return QStringLiteral("The server sent a malformed reply.");
    case FtpNoResponse: return QStringLiteral("There was no response.");
    case FtpTlsRefused: return QStringLiteral("Server does not support SSL. Connection failed.");
    default: return QStringLiteral("Unknown error.");
    }
}

FtpEngine::FtpEngine()
{
    // A server that ends the session while it is idle has its connection closed at once.
    m_control.CloseWithPeer(true);
}

FtpEngine::~FtpEngine()
{
    SSL_SESSION_free(m_dataSession);
    m_control.Close(0);
    if (m_listener >= 0)
        close(m_listener);
}

void FtpEngine::SetAbortFlag(const std::atomic<bool>* flag)
{
    m_abort = flag;
}

int FtpEngine::Fail(int code, const QString& text)
{
    m_errorText = text.isEmpty() ? FtpErrorText(code) : text;
    return code;
}

void FtpEngine::NoteNoReply(const QByteArray& notAReply, bool endless)
{
    m_noReplyCode = FtpNoResponse;
    if (endless) {
        m_noReplyCode = FtpBadReply;
        m_noReplyText = QStringLiteral("The server's reply was too long or never ended.");
    } else if (!notAReply.isNull()) {
        m_noReplyCode = FtpBadReply;
        m_noReplyText = QStringLiteral("The server sent no FTP reply: %1").arg(QString::fromUtf8(notAReply.left(80)));
    } else if (m_lastReceive == SocketConnection::TimedOut) {
        m_noReplyText = TimedOutText(m_ioTimeoutMs);
    } else if (m_lastReceive == SocketConnection::Aborted) {
        m_noReplyCode = FtpAborted;
        m_noReplyText = QString();
    } else {
        m_noReplyText = QStringLiteral("The server closed the connection.");
    }
}

QString FtpEngine::TimedOutText(int timeoutMs) const
{
    return QStringLiteral("The connection timed out: the server did not answer within %1 s.").arg(timeoutMs / 1000.0);
}

int FtpEngine::FailTls(bool timedOut, const QString& error)
{
    return Fail(FtpTlsFailed, timedOut ? TimedOutText(m_ioTimeoutMs) : error);
}

int FtpEngine::FailNoReply()
{
    return Fail(m_noReplyCode, m_noReplyText);
}

int FtpEngine::FailData(long why, bool sending)
{
    if (why == SocketConnection::Aborted || (m_abort && m_abort->load()))
        return Fail(FtpAborted, QString());
    if (why == SocketConnection::TimedOut)
        return Fail(FtpDataConnectionFailed, QStringLiteral("The connection timed out: the server %1 no data for %2 s.")
                                                 .arg(sending ? QStringLiteral("took") : QStringLiteral("sent"))
                                                 .arg(m_ioTimeoutMs / 1000.0));
    return Fail(FtpDataConnectionFailed, QString());
}

bool FtpEngine::ReadLine(QByteArray& line, qsizetype maxLength)
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n');
        if (end >= 0) {
            line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            return true;
        }
        if (m_buffer.size() > maxLength)
            return false;
        char chunk[4096];
        const long got = m_control.Receive(chunk, sizeof chunk, IoWaitMs());
        if (got <= 0) {
            m_lastReceive = got;
            return false;
        }
        m_buffer.append(chunk, got);
    }
}

FtpReply FtpEngine::ReadReply(qsizetype maxBytes, bool renews)
{
    FtpReply reply;
    qsizetype bytes = 0;
    bool endless = false;
    // One line of the reply, within what is left of its bytes and lines.
    const auto readLine = [&](QByteArray& line) {
        const qsizetype left = std::min(MaxLineLength, maxBytes - bytes);
        if (reply.lines.size() >= MaxReplyLines || left <= 0 || !ReadLine(line, left)) {
            endless = reply.lines.size() >= MaxReplyLines || left <= 0 || m_buffer.size() > left;
            return false;
        }
        bytes += line.size() + 1;
        return true;
    };
    QByteArray line;
    int code = 0;
    m_lastReceive = 0;
    QByteArray notAReply;
    if (readLine(line)) {
        reply.lines.append(line);
        bool ok = false;
        const int first = line.left(3).toInt(&ok);
        if (!ok || line.size() < 3 || first < 100 || first > 599)
            notAReply = line.isNull() ? QByteArray("") : line;
        else {
            code = first;
            const QByteArray last = line.left(3) + ' ';
            const bool multiline = line.size() > 3 && line[3] == '-';
            while (multiline) {
                if (!readLine(line)) {
                    code = 0;
                    reply.lines.clear();
                    break;
                }
                reply.lines.append(line);
                if (line.startsWith(last) || line == last.trimmed())
                    break;
            }
        }
    }
    if (code == 0) {
        NoteNoReply(notAReply, endless);
        // Whatever comes late would be taken as the answer to the next command: the next task reconnects.
        CloseControl(m_noReplyText);
        m_buffer.clear();
    }
    reply.code = code;
    if (code != 0 && renews)
        Answered();
    if (m_observer)
        m_observer(reply);
    return reply;
}

FtpReply FtpEngine::Command(const QByteArray& command, qsizetype maxReplyBytes)
{
    m_noReplyCode = FtpNoResponse;
    if (command.contains('\r') || command.contains('\n')) {
        m_noReplyText = QStringLiteral("A name with a line break cannot be sent.");
        return {};
    }
    m_lastDelivered = false;
    // A server that closed the connection (an idle session's end, with a 421 or without a word) is noticed
    // before anything is sent: the command never reaches it.
    if (!m_control.IsOpen() || !DrainPending()) {
        // The steps after the one that lost the connection say why it went (a server that fell silent),
        // not only that it is closed.
        m_noReplyText = m_closedBecause.isEmpty() ? QStringLiteral("The connection to the server is closed.") : m_closedBecause;
        return {};
    }
    const QByteArray line = command + "\r\n";
    if (!m_control.SendAll(line.constData(), static_cast<size_t>(line.size()), IoWaitMs())) {
        m_noReplyText = QStringLiteral("The connection to the server was lost.");
        CloseControl(m_noReplyText);
        return {};
    }
    FtpReply reply = ReadReply(maxReplyBytes);
    // A 421 refuses the command because the server closes the connection: nothing of it was done.
    if (reply.code == ClosingReplyCode) {
        CloseControl(QStringLiteral("The server closed the connection: %1").arg(QString::fromUtf8(reply.lines.join(' '))));
        return reply;
    }
    m_lastDelivered = true;
    m_delivered = true;
    return reply;
}

int FtpEngine::SimpleCommand(const QByteArray& command)
{
    const FtpReply reply = Command(command);
    if (reply.code == 0)
        return FailNoReply();
    if (!IsPositive(reply.code))
        return Fail(FtpCommandRefused, QString::fromUtf8(reply.lines.join(' ')));
    return FtpOk;
}

int FtpEngine::OnControlConnected(const QByteArray& host)
{
    QString error;
    if (m_ftpsMode == ImplicitTls && !m_control.StartTls(m_tls, host, nullptr, IoWaitMs(), error))
        return FailTls(m_control.LastWaitTimedOut(), error);
    const FtpReply greeting = ReadReply();
    if (greeting.code == 0)
        return FailNoReply();
    if (!IsPositive(greeting.code))
        return Fail(FtpBadGreeting, QString::fromUtf8(greeting.lines.join(' ')));
    if (m_ftpsMode != ExplicitTls)
        return FtpOk;
    // "AUTH SSL" is only a second spelling for servers that want it: the protocol is TLS 1.2 or later.
    for (const char* auth : {"AUTH TLS", "AUTH SSL"}) {
        const FtpReply reply = Command(auth);
        if (reply.code == 0)
            return FailNoReply();
        if (IsPositive(reply.code)) {
            if (!m_control.StartTls(m_tls, host, nullptr, IoWaitMs(), error))
                return FailTls(m_control.LastWaitTimedOut(), error);
            return FtpOk;
        }
    }
    return Fail(FtpTlsRefused, QString());
}

int FtpEngine::SetDataProtection()
{
    for (const char* command : {"PBSZ 0", "PROT P"}) {
        const FtpReply reply = Command(command);
        if (reply.code == 0)
            return FailNoReply();
        if (reply.code != 200)
            return Fail(FtpTlsRefused, QString());
    }
    m_protected = true;
    return FtpOk;
}

int FtpEngine::FTPConnect(const QByteArray& host, int port, const QByteArray& user, const QByteArray& password)
{
    return FTPConnect(host, port, user, [&password] { return password; });
}

int FtpEngine::FTPConnect(const QByteArray& host, int port, const QByteArray& user, const PasswordSource& password,
                          const QByteArray& account)
{
    Quit();
    m_host = host;
    QString error;
    if (m_ftpsMode != Plain && !m_tls.Create(*m_hooks, error))
        return Fail(FtpTlsFailed, error);
    // An abort cancels the connect and login at once; later a command whose reply does not come soon
    // after a stop is given up (and the connection with it), while one the server answers finishes.
    m_control.SetAbortFlag(m_abort);
    const auto endAbortable = qScopeGuard([this] { m_control.SetAbortFlag(m_abort, ControlStopGraceMs); });
    if (!m_control.ConnectTo(host, port, ConnectWaitMs(), error))
        return Fail(FtpConnectFailed, m_control.LastWaitTimedOut() ? TimedOutText(m_connectTimeoutMs) : error);
    const int ioTimeoutMs = m_ioTimeoutMs;
    if (m_greetingWithinMs > 0)
        m_ioTimeoutMs = std::min(ioTimeoutMs, m_greetingWithinMs);
    int result = OnControlConnected(host);
    m_ioTimeoutMs = ioTimeoutMs;
    if (result == FtpOk) {
        FtpReply reply = Command("USER " + user);
        if (reply.code >= 300 && reply.code < 400)
            reply = Command("PASS " + password());
        if (reply.code >= 300 && reply.code < 400)
            reply = Command("ACCT " + account);
        if (reply.code == 0)
            result = FailNoReply();
        else if (reply.code < 200 || reply.code >= 300)
            result = Fail(FtpLoginFailed, QString::fromUtf8(reply.lines.join(' ')));
    }
    if (result == FtpOk && m_ftpsMode != Plain)
        result = SetDataProtection();
    if (result != FtpOk) {
        const QString reason = m_errorText;
        Quit();
        m_errorText = reason;
        return result;
    }
    m_binary = false;
    for (const char* command : {"TYPE A", "MODE S", "STRU F"})
        (void)Command(command);
    return FtpOk;
}

void FtpEngine::Quit()
{
    if (m_control.IsOpen()) {
        const int saved = m_ioTimeoutMs;
        m_ioTimeoutMs = std::min(saved, QuitTimeoutMs);
        (void)Command("QUIT", MaxQuitReplyBytes);
        m_control.Close(IoWaitMs());
        m_ioTimeoutMs = saved;
    }
    if (m_listener >= 0) {
        close(m_listener);
        m_listener = -1;
    }
    SSL_SESSION_free(m_dataSession);
    m_dataSession = nullptr;
    m_tls.Free();
    m_protected = false;
    m_buffer.clear();
    m_noReplyText.clear();
    m_closedBecause.clear();
}

void FtpEngine::CloseControl(const QString& why)
{
    if (m_lastByteOut && m_control.IsOpen()) {
        // RFC 959: a QUIT during a transfer lets it end first.
        static const QByteArray quit = "QUIT\r\n";
        (void)m_control.SendAll(quit.constData(), static_cast<size_t>(quit.size()), 0);
        m_control.Leave();
    } else {
        m_control.Close(0);
    }
    m_closedBecause = why;
}

int FtpEngine::AcceptActive(int listener, SocketConnection& data)
{
    sockaddr_storage control{};
    socklen_t controlLength = 0;
    m_control.PeerAddress(control, controlLength);
    // In slices, so that a stop ends the wait too.
    const int limitMs = ConnectWaitMs();
    QElapsedTimer clock;
    clock.start();
    int ready = 0;
    while (ready == 0 && clock.elapsed() < limitMs && !(m_abort && m_abort->load())) {
        pollfd p{listener, POLLIN, 0};
        ready = poll(&p, 1, static_cast<int>(std::min<qint64>(AcceptSliceMs, limitMs - clock.elapsed())));
        if (ready < 0 && errno == EINTR)
            ready = 0;
    }
    if (m_abort && m_abort->load())
        return Fail(FtpAborted, QString());
    if (ready <= 0)
        return Fail(FtpDataConnectionFailed, QStringLiteral("the server did not open the data connection"));
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    const int fd = accept(listener, reinterpret_cast<sockaddr*>(&peer), &peerLength);
    if (fd < 0)
        return Fail(FtpDataConnectionFailed, QString::fromLocal8Bit(std::strerror(errno)));
    if (AddressText(peer) != AddressText(control)) {
        close(fd);
        return Fail(FtpDataConnectionFailed,
                    QStringLiteral("refused a data connection from %1").arg(QString::fromLatin1(AddressText(peer))));
    }
    data.Adopt(fd);
    return FtpOk;
}

int FtpEngine::OpenData(const QByteArray& command, SocketConnection& data)
{
    data.SetAbortFlag(m_abort);
    data.SetDeadline(m_deadline);
    m_dataReused = false;
    m_transferCommandSent = false;
    // A step before (an answer that never came) may have closed the session: that is what went wrong,
    // not a data connection that was never tried.
    if (!m_control.IsOpen())
        return Fail(m_noReplyCode, m_closedBecause.isEmpty() ? QStringLiteral("The connection to the server is closed.") : m_closedBecause);
    sockaddr_storage address{};
    socklen_t length = 0;
    QString error;
    int listener = -1;
    if (m_passive) {
        // The data connection goes to the control connection's peer, whatever address the reply names.
        if (!m_control.PeerAddress(address, length))
            return Fail(FtpDataConnectionFailed, QString());
        const FtpReply reply = Command(address.ss_family == AF_INET6 ? "EPSV" : "PASV");
        if (reply.code == 0)
            return FailNoReply();
        const int port = IsPositive(reply.code) ? PassivePort(reply) : -1;
        if (port <= 0)
            return Fail(FtpDataConnectionFailed, QString::fromUtf8(reply.lines.join(' ')));
        SetPort(address, port);
        if (!data.ConnectTo(address, length, ConnectWaitMs(), error))
            return Fail(FtpDataConnectionFailed, error);
    } else {
        if (!m_control.LocalAddress(address, length))
            return Fail(FtpDataConnectionFailed, QString());
        SetPort(address, 0);
        listener = socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 1) != 0
            || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (listener >= 0)
                close(listener);
            return Fail(FtpDataConnectionFailed, QString::fromLocal8Bit(std::strerror(errno)));
        }
        m_listener = listener;
        const int port = GetPort(address);
        QByteArray portCommand;
        if (address.ss_family == AF_INET6) {
            portCommand = "EPRT |2|" + AddressText(address) + '|' + QByteArray::number(port) + '|';
        } else {
            portCommand = "PORT " + AddressText(address).replace('.', ',') + ',' + QByteArray::number(port / 256) + ','
                          + QByteArray::number(port % 256);
        }
        const int rc = SimpleCommand(portCommand);
        if (rc != FtpOk) {
            close(m_listener);
            m_listener = -1;
            return rc;
        }
    }
    const FtpReply reply = Command(command);
    m_transferCommandSent = m_lastDelivered;
    if (reply.code < 100 || reply.code >= 200) {
        data.Close(0);
        if (m_listener >= 0) {
            close(m_listener);
            m_listener = -1;
        }
        return reply.code == 0 ? FailNoReply()
                               : Fail(FtpCommandRefused, QString::fromUtf8(reply.lines.join(' ')));
    }
    if (!m_passive) {
        const int rc = AcceptActive(m_listener, data);
        close(m_listener);
        m_listener = -1;
        if (rc != FtpOk) {
            (void)ReadReply();
            return rc;
        }
    }
    if (m_protected) {
        // The newest session: TLS 1.3 tickets arrive after a handshake, and a server may take each once.
        SSL_SESSION* session = m_dataSession ? m_dataSession : m_control.TakeSession();
        m_dataSession = nullptr;
        const bool ok = data.StartTls(m_tls, m_host, session, IoWaitMs(), error);
        SSL_SESSION_free(session);
        if (!ok) {
            const bool timedOut = data.LastWaitTimedOut();
            data.Close(0);
            (void)ReadReply();
            return FailTls(timedOut, error);
        }
        m_dataReused = data.SessionReused();
    }
    return FtpOk;
}

void FtpEngine::CloseData(SocketConnection& data)
{
    data.Close(std::min(IoWaitMs(), QuitTimeoutMs));
    if (SSL_SESSION* session = data.TakeClosedSession()) {
        SSL_SESSION_free(m_dataSession);
        m_dataSession = session;
    }
}

int FtpEngine::FinishData(SocketConnection& data, int transferResult, bool sent)
{
    m_sentWholeUnanswered = false;
    // After an upload's last byte, the end is sent and the data connection kept: a server still reading
    // what it holds shows that in its window, and the wait for its reply lasts while it does.
    const bool lastByteOut = sent && transferResult == FtpOk;
    if (lastByteOut && !data.FinishSending(IoWaitMs()))
        transferResult = FailData(data.LastFailure(), true);
    // A stop cuts the data connection: the server would otherwise go on reading what is already
    // queued (at its own pace, up to the time-out) before it answers. It answers the cut at once, and
    // is given a short time for it.
    const bool stopped = m_abort && m_abort->load();
    if (stopped && transferResult != FtpOk)
        data.Reset();
    else if (!lastByteOut || transferResult != FtpOk)
        CloseData(data);
    else
        m_control.WatchAlongside(&data);
    // A stop ends the wait for the final reply of a transfer that went through: the connection is then
    // dropped, as after any missing reply, so no late reply is taken for the next command's.
    if (transferResult == FtpOk)
        m_control.SetAbortFlag(m_abort);
    const int ioTimeoutMs = m_ioTimeoutMs;
    if (stopped)
        m_ioTimeoutMs = std::min(ioTimeoutMs, StoppedReplyTimeoutMs);
    if (transferResult != FtpOk)
        m_control.SetAbortFlag(nullptr);
    m_lastByteOut = data.IsOpen();
    const FtpReply reply = m_lastByteOut ? ReadFinalReply() : ReadReply();
    m_lastByteOut = false;
    m_control.WatchAlongside(nullptr);
    m_ioTimeoutMs = ioTimeoutMs;
    m_control.SetAbortFlag(m_abort, ControlStopGraceMs);
    if (data.IsOpen()) {
        if (reply.code != 0) {
            CloseData(data);
        } else {
            m_sentWholeUnanswered = data.AllAcknowledged();
            data.Leave();
        }
    }
    if (transferResult != FtpOk)
        return transferResult;
    if (reply.code == 0 && m_sentWholeUnanswered && m_lastReceive == SocketConnection::TimedOut) {
        return Fail(m_noReplyCode, QStringLiteral("The server took the whole file but did not confirm the upload within %1 s: "
                                                  "it may still be writing it.")
                                       .arg(m_ioTimeoutMs / 1000.0));
    }
    if (reply.code == 0)
        return FailNoReply();
    if (!IsPositive(reply.code))
        return Fail(FtpCommandRefused, QString::fromUtf8(reply.lines.join(' ')));
    return FtpOk;
}

FtpReply FtpEngine::ReadFinalReply()
{
    // The control connection's own traffic is now the status requests and their answers: only what an
    // answer says of the transfer renews the wait, not that it came.
    m_control.CountOwnMotion(false);
    const auto restore = qScopeGuard([this] { m_control.CountOwnMotion(true); });
    for (;;) {
        const FtpReply reply = ReadReply(MaxReplyBytes, false);
        if (reply.code == 0)
            return reply;
        if (m_status.awaited && TakeStatusAnswer(reply))
            continue;
        Answered();
        if (m_status.awaited) {
            // A server that reads no command during a transfer answers the status request after it.
            m_status.awaited = false;
            (void)ReadReply();
        }
        return reply;
    }
}

void FtpEngine::AskStatus(int withinMs)
{
    if (m_status.awaited || m_status.refused || !m_status.count || !m_status.count->Due())
        return;
    m_status.awaited = true;
    m_status.count->Asking();
    static const QByteArray stat = "STAT\r\n";
    // Its answer, or the connection's failure, is what the wait for the final reply sees next.
    if (!m_control.SendAll(stat.constData(), static_cast<size_t>(stat.size()), withinMs)) {
        m_status.awaited = false;
        m_status.refused = true;
    }
}

bool FtpEngine::TakeStatusAnswer(const FtpReply& reply)
{
    if (IsUnknownCommandReply(reply.code)) {
        m_status.awaited = false;
        m_status.refused = true;
        return true;
    }
    if (!IsStatusReply(reply.code))
        return false;
    m_status.awaited = false;
    m_status.answered = true;
    if (m_status.count->Took(TransferBytesInStatus(reply))) {
        Answered();
        if (m_status.grew)
            m_status.grew();
    }
    return true;
}

int FtpEngine::ChangeDirectory(const QByteArray& path)
{
    return SimpleCommand("CWD " + path);
}

int FtpEngine::ReceiveData(SocketConnection& data, const std::function<int(const char*, long)>& sink)
{
    std::vector<char> block(FtpDataBlockSize);
    for (;;) {
        const long got = data.Receive(block.data(), block.size(), IoWaitMs());
        if (got == SocketConnection::Closed)
            return FtpOk;
        if (got < 0)
            return FailData(got, false);
        Answered();
        if (const int rc = sink(block.data(), got); rc != FtpOk)
            return rc;
    }
}

int FtpEngine::List(const QByteArray& parameters, std::vector<ListingEntry>& entries)
{
    m_unknownListingLines = 0;
    m_firstUnknownListingLine.clear();
    SocketConnection data;
    int rc = OpenData(parameters.isEmpty() ? QByteArray("LIST") : "LIST " + parameters, data);
    if (rc != FtpOk)
        return rc;
    QByteArray pending;
    const QDate today = QDate::currentDate();
    const auto take = [&](const QByteArray& line) {
        ParsedListingLine parsed = ClassifyListingLine(line, today);
        if (parsed.kind == ParsedListingLine::Entry) {
            entries.push_back(std::move(parsed.entry));
        } else if (parsed.kind == ParsedListingLine::Unknown && m_unknownListingLines++ == 0) {
            m_firstUnknownListingLine = line.trimmed();
        }
    };
    rc = ReceiveData(data, [&](const char* bytes, long count) {
        pending.append(bytes, count);
        qsizetype start = 0;
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
            take(pending.mid(start, end - start));
            start = end + 1;
        }
        pending.remove(0, start);
        return pending.size() > MaxLineLength ? Fail(FtpBadReply, QStringLiteral("a listing line is too long")) : FtpOk;
    });
    if (rc == FtpOk && !pending.isEmpty())
        take(pending);
    return FinishData(data, rc);
}

std::optional<ListingEntry> FtpEngine::Entry(const QByteArray& path)
{
    std::vector<ListingEntry> entries;
    if (List(path, entries) != FtpOk || entries.size() != 1)
        return std::nullopt;
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    if (entries.front().name != name && entries.front().name != path)
        return std::nullopt;
    return std::move(entries.front());
}

std::optional<int64_t> FtpEngine::Size(const QByteArray& path)
{
    const FtpReply reply = Command("SIZE " + path);
    if (reply.code != 213 || reply.lines.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong size = reply.lines.last().mid(4).trimmed().toLongLong(&ok);
    if (!ok || size < 0)
        return std::nullopt;
    return size;
}

std::optional<int> FtpEngine::FileMode(const QByteArray& path)
{
    const std::optional<ListingEntry> entry = Entry(path);
    if (!entry || entry->kind != ListingEntry::File || entry->mode < 0)
        return std::nullopt;
    // The permission bits only: set-id bits do not carry over to new content, as a write drops them.
    return entry->mode & 0777;
}

int FtpEngine::ChangeMode(const QByteArray& path, int mode)
{
    return SimpleCommand("SITE CHMOD " + QByteArray::number(mode, 8) + ' ' + path);
}

int FtpEngine::ReceiveFile(const QByteArray& path, QIODevice& out, const Progress& progress)
{
    SocketConnection data;
    int rc = OpenData("RETR " + path, data);
    if (rc != FtpOk)
        return rc;
    uint64_t done = 0;
    rc = ReceiveData(data, [&](const char* bytes, long count) {
        if (out.write(bytes, count) != count)
            return Fail(FtpLocalFileError, out.errorString());
        done += static_cast<uint64_t>(count);
        return progress && !progress(done) ? Fail(FtpAborted, QString()) : FtpOk;
    });
    return FinishData(data, rc);
}

int FtpEngine::SendFile(QIODevice& in, const QByteArray& path, const Progress& progress)
{
    m_writtenSize.reset();
    m_writtenSizeAsked = false;
    SocketConnection data;
    int rc = OpenData("STOR " + path, data);
    if (rc != FtpOk)
        return rc;
    std::vector<char> block(FtpDataBlockSize);
    uint64_t sent = 0;
    bool stoppedByProgress = false;
    WrittenFileWatch written(m_ioTimeoutMs);
    m_status = StatusRequests{};
    m_status.count.emplace(m_ioTimeoutMs);
    // What the server has read: the bytes sent less those it does not show as read yet, and no more than
    // it says it took, or its file holds, once that was read. Told at every block and whenever a wait sees
    // the connection move, the last byte's wait for the reply included.
    const auto reportRead = [&] {
        const uint64_t pending = data.NotYetRead();
        uint64_t read = sent > pending ? sent - pending : 0;
        if (const std::optional<int64_t> held = m_status.count->Last() ? m_status.count->Last() : written.Last())
            read = std::min(read, static_cast<uint64_t>(std::max<int64_t>(*held, 0)));
        if (progress && !progress(read))
            stoppedByProgress = true;
    };
    m_status.grew = reportRead;
    data.SetMotionObserver(reportRead);
    for (;;) {
        const qint64 got = in.read(block.data(), static_cast<qint64>(block.size()));
        if (got == 0)
            break;
        if (got < 0) {
            rc = Fail(FtpLocalFileError, in.errorString());
            break;
        }
        reportRead();
        if (stoppedByProgress) {
            rc = Fail(FtpAborted, QString());
            break;
        }
        if (!data.SendAll(block.data(), static_cast<size_t>(got), IoWaitMs())) {
            rc = FailData(data.LastFailure(), true);
            break;
        }
        Answered();   // the server took what went before, or the block would not have fitted
        sent += static_cast<uint64_t>(got);
    }
    if (rc == FtpOk)
        reportRead();
    // A server that took the rest of the file into its receive buffer reads it without a sign on the
    // connection: its file growing is the sign, or where that cannot be read, the count of bytes it says
    // it took.
    bool sideRefused = !m_sizeReader;
    if (rc == FtpOk) {
        m_control.SetQuietProbe([&](int quietMs, int leftMs) {
            if (quietMs < WrittenFileWatch::FirstIntervalMs || (m_abort && m_abort->load()))
                return false;
            // Once the server answered on the session's own connection, it is asked there only.
            if (sideRefused || m_status.answered) {
                AskStatus(leftMs);
                return false;
            }
            if (!written.Due())
                return false;
            // Until the side connection has told a size, it gets half of what is left: a refused or slow
            // login (a busy server, a TLS set-up) then still leaves the session's own connection time to be asked.
            const SideSize found = m_sizeReader(path, written.Last() ? leftMs : std::max(leftMs / 2, 1));
            sideRefused = found.refused;
            const bool grew = written.Take(found.size);
            if (grew)
                reportRead();
            else if (!found.size)
                AskStatus(leftMs);   // the side connection told nothing this time: the session's own is asked
            return grew;
        });
    }
    rc = FinishData(data, rc, true);
    m_control.SetQuietProbe(nullptr);
    m_status.grew = nullptr;
    m_writtenSize = written.Last();
    m_writtenSizeAsked = written.Asked();
    data.SetMotionObserver(nullptr);
    return rc;
}

int FtpEngine::Delete(const QByteArray& path)
{
    return SimpleCommand("DELE " + path);
}

int FtpEngine::MakeDirectory(const QByteArray& path)
{
    return SimpleCommand("MKD " + path);
}

int FtpEngine::RemoveDirectory(const QByteArray& path)
{
    return SimpleCommand("RMD " + path);
}

int FtpEngine::Rename(const QByteArray& from, const QByteArray& to)
{
    const FtpReply reply = Command("RNFR " + from);
    if (reply.code == 0)
        return FailNoReply();
    if (reply.code < 300 || reply.code >= 400)
        return Fail(FtpCommandRefused, QString::fromUtf8(reply.lines.join(' ')));
    return SimpleCommand("RNTO " + to);
}

int FtpEngine::Noop()
{
    if (Command("NOOP").code == 0)
        return FailNoReply();
    // Refused, the session is still there; a 421 closed it.
    return m_control.IsOpen() ? FtpOk : Fail(FtpNoResponse, m_closedBecause);
}

int FtpEngine::SetBinary()
{
    const int rc = SimpleCommand("TYPE I");
    m_binary = rc == FtpOk;
    return rc;
}

bool FtpEngine::DrainPending()
{
    QByteArray unasked = std::exchange(m_buffer, QByteArray());
    bool closed = false;
    char chunk[4096];
    while (m_control.IsOpen() && m_control.WaitForReceive(0)) {
        const long got = m_control.Receive(chunk, sizeof chunk, 0);
        // Nothing more now (a TLS record not yet whole), or the server's end of the connection.
        if (got == SocketConnection::TimedOut || got == SocketConnection::Aborted)
            break;
        if (got <= 0) {
            closed = true;
            break;
        }
        unasked.append(chunk, got);
        if (unasked.size() > MaxReplyBytes) {
            // A server that never stops talking: no reply after this could be read in step.
            CloseControl(QStringLiteral("The server sent more than its replies: the connection was closed."));
            return false;
        }
    }
    if (!m_control.IsOpen())
        return false;
    // A server that ends an idle session says so with a 421 before it closes the connection.
    const qsizetype goodbye = unasked.startsWith("421") ? 0 : unasked.indexOf("\n421");
    if (goodbye < 0 && !closed)
        return true;
    QByteArray said = goodbye < 0 ? QByteArray() : unasked.mid(goodbye == 0 ? 0 : goodbye + 1);
    said = said.left(said.indexOf('\n')).trimmed();
    if (m_observer && !said.isEmpty())
        m_observer(FtpReply{ClosingReplyCode, {said}});
    CloseControl(said.isEmpty() ? QStringLiteral("The server closed the connection.")
                                : QStringLiteral("The server closed the connection: %1").arg(QString::fromUtf8(said)));
    return false;
}
