// The per-user local socket through which a second start hands its records to the running instance.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QLocalSocket;
class QSocketNotifier;

namespace Platform {

struct ChannelRecord {
    quint32 kind = 0;
    QByteArray payload;
};

// On the wire a record is its kind and its payload length (little-endian 32-bit each), then the payload.
// The receiver answers each record with a little-endian 32-bit value once its handler has taken it.
QByteArray EncodeRecord(const ChannelRecord& record);

// Cuts records out of a byte stream; a length above the limit makes the stream malformed.
class RecordReader {
public:
    enum class Status { NeedMore, Record, Malformed };
    explicit RecordReader(qsizetype maxPayload) : m_maxPayload(maxPayload) {}
    void Append(const QByteArray& bytes) { m_buffer.append(bytes); }
    Status Next(ChannelRecord& record);
    qsizetype Buffered() const { return m_buffer.size(); }

private:
    qsizetype m_maxPayload;
    QByteArray m_buffer;
};

// What the listening side holds at most, so that peers cannot exhaust its descriptors or memory.
struct ChannelLimits {
    // Connections served at once; further ones wait in the listen queue until one ends. While some
    // wait, a served one that has been silent for a sweep (a quarter of idleMs) makes room.
    int maxConnections = 16;
    // The largest payload of one record: the largest file list a command line can give.
    qsizetype maxPayload = 4 * 1024 * 1024;
    // Bytes of unfinished records held for all connections together; a connection that passes it is closed.
    qsizetype maxBuffered = 8 * 1024 * 1024;
    // A served connection that sends nothing for this long while no handler runs for it is closed;
    // the time counts from when it is taken from the listen queue.
    int idleMs = 5000;
};

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<int(const ChannelRecord& record)>;
    enum class ListenResult { Listening, OtherInstance, Failed };

    // The socket lives in the user's private runtime folder under the given name.
    explicit InstanceChannel(const QString& name, const ChannelLimits& limits = ChannelLimits(),
                             QObject* parent = nullptr);
    ~InstanceChannel() override;
    QString SocketPath() const { return m_path; }
    static QString SocketPathFor(const QString& name);

    // Becomes the listening instance unless another one listens on the socket (also one too busy to
    // accept); a socket left behind by a crashed instance is removed. Records received later go to the
    // handler on this thread. The socket file stays while this object lives, and goes with it.
    ListenResult Listen(Handler handler);
    QString ErrorText() const { return m_error; }
    // Connections currently open.
    int ConnectionCount() const;

    // Connects to the listening instance, trying again every 100 ms up to retries times, sends the
    // records and waits for every answer. A connection dropped before every answer came is made again
    // for the unanswered records. False when no instance was found or it did not answer.
    static bool Send(const QString& socketPath, const QList<ChannelRecord>& records, int retries,
                     QList<int>* answers = nullptr);

signals:
    // A peer sent a stream that is not a sequence of records, runs as another user, stayed silent
    // or came over a limit; its connection is closed.
    void rejected(const QString& reason);

private:
    struct Peer;
    void Accept();
    void Adopt(int fd);
    void Serve(Peer* peer);
    void Close(Peer* peer, const QString& reason);
    void Remove(Peer* peer);
    void DropSilentPeers();
    void UpdateAccepting();
    bool ConnectionsWaiting() const;
    qsizetype BufferedBytes() const;

    QString m_path;
    ChannelLimits m_limits;
    Handler m_handler;
    QString m_error;
    int m_listenFd = -1;
    // The socket file this instance made; only that one is removed at the end.
    quint64 m_socketDevice = 0;
    quint64 m_socketInode = 0;
    std::unique_ptr<QSocketNotifier> m_acceptNotifier;
    QTimer m_acceptRetry;
    QTimer m_idleSweep;
    std::vector<std::unique_ptr<Peer>> m_peers;
};

} // namespace Platform
