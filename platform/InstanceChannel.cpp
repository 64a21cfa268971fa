// Local-socket server and client of the instance hand-off, with record framing.
#include "platform/InstanceChannel.h"

#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {
namespace {

constexpr qsizetype kHeaderSize = 8;
constexpr int kAnswerTimeoutMs = 60000;

// The peer runs as this process's user (the socket's folder and mode already keep others out).
bool PeerIsSameUser(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == ::getuid();
}

} // namespace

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

InstanceChannel::InstanceChannel(const QString& name, QObject* parent) : QObject(parent), m_path(SocketPathFor(name))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceChannel::OnNewConnection);
}

InstanceChannel::ListenResult InstanceChannel::Listen(Handler handler)
{
    m_handler = std::move(handler);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Two starts at the same moment must not both remove the socket and listen.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.lock();
    // Listening replaces an existing socket file, so ask first whether an instance answers on it.
    QLocalSocket probe;
    probe.connectToServer(m_path);
    if (probe.waitForConnected(1000)) {
        probe.abort();
        return ListenResult::OtherInstance;
    }
    // Nobody answers: a socket left behind by an instance that ended without closing it goes.
    QLocalServer::removeServer(m_path);
    return m_server.listen(m_path) ? ListenResult::Listening : ListenResult::Failed;
}

void InstanceChannel::OnNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        if (!PeerIsSameUser(*socket)) {
            emit rejected(QStringLiteral("a connection from another user"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto reader = std::make_shared<RecordReader>(kMaxPayload);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader]() {
            reader->Append(socket->readAll());
            ChannelRecord record;
            for (;;) {
                const RecordReader::Status status = reader->Next(record);
                if (status == RecordReader::Status::NeedMore)
                    return;
                if (status == RecordReader::Status::Malformed) {
                    emit rejected(QStringLiteral("record longer than %1 bytes").arg(kMaxPayload));
                    socket->abort();
                    return;
                }
                const int answer = m_handler ? m_handler(record) : 0;
                QByteArray bytes(4, '\0');
                qToLittleEndian<qint32>(answer, bytes.data());
                socket->write(bytes);
                socket->flush();
            }
        });
    }
}

bool InstanceChannel::Send(const QString& socketPath, const QList<ChannelRecord>& records, int retries,
                           QList<int>* answers)
{
    QLocalSocket socket;
    for (int attempt = 0;; ++attempt) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(100))
            break;
        if (attempt >= retries)
            return false;
        QThread::msleep(100);
    }
    for (const ChannelRecord& record : records) {
        socket.write(EncodeRecord(record));
        if (!socket.waitForBytesWritten(kAnswerTimeoutMs) && socket.bytesToWrite() > 0)
            return false;
        while (socket.bytesAvailable() < 4) {
            if (!socket.waitForReadyRead(kAnswerTimeoutMs))
                return false;
        }
        const QByteArray answer = socket.read(4);
        if (answers)
            answers->append(qFromLittleEndian<qint32>(answer.constData()));
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace Platform
