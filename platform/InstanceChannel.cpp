// Local-socket server and client of the instance hand-off, with record framing and limits on peers.
#include "platform/InstanceChannel.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform {
namespace {

constexpr qsizetype kHeaderSize = 8;
// A record may wait behind a long burst of other starts, or behind a box of the running instance.
constexpr int kAnswerTimeoutMs = 300000;
// How often a sender makes a new connection for records whose connection was dropped.
constexpr int kResends = 5;
// What Qt reads ahead from one peer; the rest waits in the kernel.
constexpr qint64 kReadAhead = 64 * 1024;
// Out of descriptors, accepting waits this long before it tries again.
constexpr int kAcceptRetryMs = 200;

bool FillAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return true;
}

// Whether something listens on the path: Answered also when it is too busy to accept (its queue is full),
// Stale for a file nobody listens on, Missing when there is no file.
enum class ProbeResult { Answered, Stale, Missing };

ProbeResult ProbeListener(const sockaddr_un& address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return ProbeResult::Missing;
    int result = 0;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    const int error = result == 0 ? 0 : errno;
    ::close(fd);
    if (result == 0 || error == EAGAIN || error == EINPROGRESS)
        return ProbeResult::Answered;
    return error == ENOENT ? ProbeResult::Missing : ProbeResult::Stale;
}

// The peer runs as this process's user (the socket's folder and mode already keep others out).
bool PeerIsSameUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == ::getuid();
}

// A connected non-blocking socket, trying again every 100 ms up to retries times; -1 when nobody answered.
int ConnectWithRetries(const sockaddr_un& address, int retries)
{
    for (int attempt = 0;; ++attempt) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        int result = 0;
        do {
            result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        } while (result != 0 && errno == EINTR);
        // A full listen queue answers EAGAIN: the next try may find room.
        if (result == 0)
            return fd;
        ::close(fd);
        if (attempt >= retries)
            return -1;
        QThread::msleep(100);
    }
}

enum class ExchangeResult { Answered, Dropped, TimedOut };

// Writes bytes holding `expected` records and reads their answers into answers, until every answer
// came, the receiver closed the connection or nothing happened for kAnswerTimeoutMs. A write refused
// because the receiver closed its side stops the writing only: the answers it sent before are read.
ExchangeResult Exchange(int fd, const QByteArray& bytes, qsizetype expected, QList<int>& answers)
{
    const qsizetype goal = answers.size() + expected;
    qsizetype written = 0;
    bool writable = true;
    QByteArray unread;
    while (answers.size() < goal) {
        const bool writing = writable && written < bytes.size();
        pollfd watch{fd, static_cast<short>(POLLIN | (writing ? POLLOUT : 0)), 0};
        const int ready = ::poll(&watch, 1, kAnswerTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ExchangeResult::TimedOut;
        if (writing && (watch.revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t sent = ::send(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written),
                                        MSG_NOSIGNAL);
            if (sent > 0)
                written += sent;
            else if (errno != EAGAIN && errno != EINTR)
                writable = false;
        }
        if ((watch.revents & (POLLIN | POLLERR | POLLHUP)) == 0)
            continue;
        char buffer[256];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (got <= 0)
            return ExchangeResult::Dropped;
        unread.append(buffer, got);
        for (; unread.size() >= 4 && answers.size() < goal; unread.remove(0, 4))
            answers.append(qFromLittleEndian<qint32>(unread.constData()));
    }
    return ExchangeResult::Answered;
}

} // namespace

struct InstanceChannel::Peer {
    explicit Peer(qsizetype maxPayload) : reader(maxPayload) {}
    QLocalSocket* socket = nullptr;
    RecordReader reader;
    QElapsedTimer silentFor;
    // Set while the handler runs for one of this peer's records: nothing of the peer is freed then.
    bool busy = false;
    // The peer went away or was dropped; it is removed once no handler runs for it.
    bool closed = false;
};

QByteArray EncodeRecord(const ChannelRecord& record)
{
    QByteArray bytes(kHeaderSize, '\0');
    qToLittleEndian<quint32>(record.kind, bytes.data());
    qToLittleEndian<quint32>(static_cast<quint32>(record.payload.size()), bytes.data() + 4);
    return bytes + record.payload;
}

RecordReader::Status RecordReader::Next(ChannelRecord& record)
{
    if (m_buffer.size() < kHeaderSize)
        return Status::NeedMore;
    const quint32 length = qFromLittleEndian<quint32>(m_buffer.constData() + 4);
    if (length > static_cast<quint64>(m_maxPayload))
        return Status::Malformed;
    if (m_buffer.size() < kHeaderSize + static_cast<qsizetype>(length))
        return Status::NeedMore;
    record.kind = qFromLittleEndian<quint32>(m_buffer.constData());
    record.payload = m_buffer.mid(kHeaderSize, length);
    m_buffer.remove(0, kHeaderSize + length);
    return Status::Record;
}

QString InstanceChannel::SocketPathFor(const QString& name)
{
    // A full path: Qt would put a bare name in the shared /tmp.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/' + name;
}

InstanceChannel::InstanceChannel(const QString& name, const ChannelLimits& limits, QObject* parent)
    : QObject(parent), m_path(SocketPathFor(name)), m_limits(limits)
{
    m_acceptRetry.setSingleShot(true);
    m_acceptRetry.setInterval(kAcceptRetryMs);
    connect(&m_acceptRetry, &QTimer::timeout, this, &InstanceChannel::Accept);
    m_idleSweep.setInterval(std::max(1, m_limits.idleMs / 4));
    connect(&m_idleSweep, &QTimer::timeout, this, &InstanceChannel::DropSilentPeers);
}

InstanceChannel::~InstanceChannel()
{
    for (const auto& peer : m_peers) {
        peer->socket->disconnect(this);
        delete peer->socket;
    }
    m_peers.clear();
    if (m_listenFd < 0)
        return;
    m_acceptNotifier.reset();
    ::close(m_listenFd);
    // A later instance may have replaced a socket file removed by hand; that one stays.
    struct stat info{};
    const QByteArray path = QFile::encodeName(m_path);
    if (::lstat(path.constData(), &info) == 0 && info.st_dev == m_socketDevice && info.st_ino == m_socketInode)
        ::unlink(path.constData());
}

InstanceChannel::ListenResult InstanceChannel::Listen(Handler handler)
{
    m_handler = std::move(handler);
    sockaddr_un address{};
    if (!FillAddress(m_path, address)) {
        m_error = QStringLiteral("the socket path is too long");
        return ListenResult::Failed;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Two starts at the same moment must not both remove the socket and listen. Qt reads a lock file it finds
    // there: a FIFO in its place would hold the start for good, so anything but a regular file is refused.
    if (QString refused = LockFileRefusal(m_path + QStringLiteral(".lock")); !refused.isEmpty()) {
        m_error = refused;
        return ListenResult::Failed;
    }
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.lock();
    const QByteArray path = QFile::encodeName(m_path);
    switch (ProbeListener(address)) {
    case ProbeResult::Answered:
        return ListenResult::OtherInstance;
    case ProbeResult::Stale:
        // Left behind by an instance that ended without removing it.
        ::unlink(path.constData());
        break;
    case ProbeResult::Missing:
        break;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    struct stat info{};
    // Nobody can connect before listen(), so the mode is set in between.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::lstat(path.constData(), &info) != 0
        || ::listen(fd, SOMAXCONN) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0) {
            ::close(fd);
            if (info.st_ino != 0)
                ::unlink(path.constData());
        }
        return ListenResult::Failed;
    }
    m_listenFd = fd;
    m_socketDevice = static_cast<quint64>(info.st_dev);
    m_socketInode = static_cast<quint64>(info.st_ino);
    m_acceptNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_acceptNotifier.get(), &QSocketNotifier::activated, this, &InstanceChannel::Accept);
    return ListenResult::Listening;
}

int InstanceChannel::ConnectionCount() const
{
    return static_cast<int>(std::count_if(m_peers.begin(), m_peers.end(), [](const auto& peer) { return !peer->closed; }));
}

void InstanceChannel::Accept()
{
    // Beyond the limit connections wait in the kernel's listen queue, which costs this process nothing.
    while (ConnectionCount() < m_limits.maxConnections) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            Adopt(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // Out of descriptors or memory: the socket stays, and accepting resumes a little later.
            m_acceptNotifier->setEnabled(false);
            m_acceptRetry.start();
            return;
        }
        break;
    }
    UpdateAccepting();
}

void InstanceChannel::UpdateAccepting()
{
    // Out of descriptors, the retry timer turns accepting on again.
    if (m_acceptNotifier && !m_acceptRetry.isActive())
        m_acceptNotifier->setEnabled(ConnectionCount() < m_limits.maxConnections);
}

bool InstanceChannel::ConnectionsWaiting() const
{
    pollfd listener{m_listenFd, POLLIN, 0};
    return m_listenFd >= 0 && ::poll(&listener, 1, 0) > 0 && (listener.revents & POLLIN) != 0;
}

void InstanceChannel::Adopt(int fd)
{
    if (!PeerIsSameUser(fd)) {
        ::close(fd);
        emit rejected(QStringLiteral("a connection from another user"));
        return;
    }
    auto peer = std::make_unique<Peer>(m_limits.maxPayload);
    peer->socket = new QLocalSocket(this);
    if (!peer->socket->setSocketDescriptor(fd)) {
        ::close(fd);
        delete peer->socket;
        return;
    }
    peer->socket->setReadBufferSize(kReadAhead);
    peer->silentFor.start();
    Peer* raw = peer.get();
    m_peers.push_back(std::move(peer));
    connect(raw->socket, &QLocalSocket::readyRead, this, [this, raw] { Serve(raw); });
    connect(raw->socket, &QLocalSocket::disconnected, this, [this, raw] { Close(raw, QString()); });
    if (!m_idleSweep.isActive())
        m_idleSweep.start();
    // Bytes may have come with the connection.
    if (raw->socket->bytesAvailable() > 0)
        Serve(raw);
}

void InstanceChannel::Serve(Peer* peer)
{
    // A record of this peer is in its handler, further down the stack; that pass reads on when it returns.
    if (peer->busy)
        return;
    peer->busy = true;
    // Every complete record is handled and answered before more is read, so a connection is only ever
    // dropped while it holds no more than an unfinished record: what Send relies on to send again.
    for (;;) {
        ChannelRecord record;
        const RecordReader::Status status = peer->reader.Next(record);
        if (status == RecordReader::Status::Malformed) {
            Close(peer, QStringLiteral("record longer than %1 bytes").arg(m_limits.maxPayload));
            break;
        }
        if (status == RecordReader::Status::Record) {
            // The handler may run a nested event loop (a message box) in which the peer goes away.
            const int answer = m_handler ? m_handler(record) : 0;
            if (peer->closed)
                break;
            QByteArray bytes(4, '\0');
            qToLittleEndian<qint32>(answer, bytes.data());
            peer->socket->write(bytes);
            peer->socket->flush();
            continue;
        }
        if (BufferedBytes() > m_limits.maxBuffered) {
            Close(peer, QStringLiteral("more than %1 bytes waiting").arg(m_limits.maxBuffered));
            break;
        }
        if (peer->closed || peer->socket->bytesAvailable() <= 0)
            break;
        peer->reader.Append(peer->socket->readAll());
        peer->silentFor.restart();
    }
    peer->busy = false;
    peer->silentFor.restart();
    if (peer->closed)
        Remove(peer);
}

void InstanceChannel::Close(Peer* peer, const QString& reason)
{
    if (peer->closed)
        return;
    peer->closed = true;
    peer->socket->disconnect(this);
    peer->socket->abort();
    if (!reason.isEmpty())
        emit rejected(reason);
    if (!peer->busy)
        Remove(peer);
    else
        UpdateAccepting();
}

void InstanceChannel::Remove(Peer* peer)
{
    const auto it = std::find_if(m_peers.begin(), m_peers.end(), [peer](const auto& p) { return p.get() == peer; });
    if (it == m_peers.end())
        return;
    // This may run inside one of the socket's own signals.
    peer->socket->deleteLater();
    m_peers.erase(it);
    if (m_peers.empty())
        m_idleSweep.stop();
    UpdateAccepting();
}

void InstanceChannel::DropSilentPeers()
{
    // With connections waiting to be served, one sweep of silence is enough to make room.
    const bool crowded = ConnectionCount() >= m_limits.maxConnections && ConnectionsWaiting();
    const qint64 limitMs = crowded ? m_idleSweep.interval() : m_limits.idleMs;
    std::vector<Peer*> silent;
    for (const auto& peer : m_peers) {
        if (peer->busy || peer->closed)
            continue;
        // Bytes that came while this thread was busy elsewhere are no silence.
        int unread = 0;
        if (peer->socket->bytesAvailable() > 0
            || (::ioctl(static_cast<int>(peer->socket->socketDescriptor()), FIONREAD, &unread) == 0 && unread > 0)) {
            peer->silentFor.restart();
            continue;
        }
        if (peer->silentFor.hasExpired(limitMs))
            silent.push_back(peer.get());
    }
    for (Peer* peer : silent)
        Close(peer, QStringLiteral("nothing sent for %1 ms").arg(limitMs));
}

qsizetype InstanceChannel::BufferedBytes() const
{
    qsizetype total = 0;
    for (const auto& peer : m_peers)
        total += peer->reader.Buffered();
    return total;
}

bool InstanceChannel::Send(const QString& socketPath, const QList<ChannelRecord>& records, int retries,
                           QList<int>* answers)
{
    // The receiver answers a record only once its handler has taken it, and drops a connection only
    // while it holds no more than an unfinished record of it (or when the instance ends). So after a
    // drop the answered records were taken once and the unanswered ones not at all: only those are
    // sent again, on a new connection, and no record is taken twice. A connection that stays open
    // without an answer is not sent again: the record may be in a handler that shows a box.
    sockaddr_un address{};
    if (!FillAddress(socketPath, address))
        return false;
    QList<int> received;
    for (int connection = 0; connection <= kResends; ++connection) {
        if (connection > 0)
            QThread::msleep(100);
        const int fd = ConnectWithRetries(address, retries);
        if (fd < 0)
            return false;
        // All at once, so that the receiver never waits for this sender between records.
        QByteArray bytes;
        for (qsizetype i = received.size(); i < records.size(); ++i)
            bytes += EncodeRecord(records[i]);
        const ExchangeResult result = Exchange(fd, bytes, records.size() - received.size(), received);
        ::close(fd);
        if (result == ExchangeResult::Answered) {
            if (answers)
                answers->append(received);
            return true;
        }
        if (result == ExchangeResult::TimedOut)
            return false;
    }
    return false;
}

} // namespace Platform
