// The per-user local socket through which a second start hands its records to the running instance.
#pragma once

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

namespace Platform {

struct ChannelRecord {
    quint32 kind = 0;
    QByteArray payload;
};

// On the wire a record is its kind and its payload length (little-endian 32-bit each), then the payload.
// The receiver answers each record with a little-endian 32-bit value.
QByteArray EncodeRecord(const ChannelRecord& record);

// Cuts records out of a byte stream; a length above the limit makes the stream malformed.
class RecordReader {
public:
    enum class Status { NeedMore, Record, Malformed };
    explicit RecordReader(qsizetype maxPayload) : m_maxPayload(maxPayload) {}
    void Append(const QByteArray& bytes) { m_buffer.append(bytes); }
    Status Next(ChannelRecord& record);

private:
    qsizetype m_maxPayload;
    QByteArray m_buffer;
};

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<int(const ChannelRecord& record)>;
    enum class ListenResult { Listening, OtherInstance, Failed };
    static constexpr qsizetype kMaxPayload = 8 * 1024 * 1024;

    // The socket lives in the user's private runtime folder under the given name.
    explicit InstanceChannel(const QString& name, QObject* parent = nullptr);
    QString SocketPath() const { return m_path; }
    static QString SocketPathFor(const QString& name);

    // Becomes the listening instance unless another one answers on the socket; a socket left behind
    // by a crashed instance is removed. Records received later go to the handler on this thread.
    ListenResult Listen(Handler handler);
    QString ErrorText() const { return m_server.errorString(); }

    // Connects to the listening instance, trying again every 100 ms up to retries times, sends the
    // records and waits for every answer. False when no instance was found or it did not answer.
    static bool Send(const QString& socketPath, const QList<ChannelRecord>& records, int retries,
                     QList<int>* answers = nullptr);

signals:
    // A peer sent a stream that is not a sequence of records, or runs as another user; its connection
    // is closed.
    void rejected(const QString& reason);

private:
    void OnNewConnection();

    QString m_path;
    QLocalServer m_server;
    Handler m_handler;
};

} // namespace Platform
