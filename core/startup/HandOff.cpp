// Encoding, checking and handling of the hand-off records.
#include "core/startup/HandOff.h"

#include "core/util/Log.h"

#include <QtEndian>

namespace HandOff {

QByteArray EncodePosition(const CmdLinePos& pos)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian<qint32>(pos.line, bytes.data());
    qToLittleEndian<qint32>(pos.column, bytes.data() + 4);
    return bytes;
}

QByteArray EncodeFileList(const QStringList& files)
{
    QByteArray bytes;
    for (const QString& path : files) {
        for (const QChar c : path) {
            char unit[2];
            qToLittleEndian<quint16>(c.unicode(), unit);
            bytes.append(unit, 2);
        }
        bytes.append(2, '\0');
    }
    return bytes;
}

std::optional<CmdLinePos> DecodePosition(const QByteArray& payload)
{
    if (payload.size() != 8)
        return std::nullopt;
    return CmdLinePos{qFromLittleEndian<qint32>(payload.constData()),
                      qFromLittleEndian<qint32>(payload.constData() + 4)};
}

std::optional<QStringList> DecodeFileList(const QByteArray& payload)
{
    if (payload.isEmpty() || payload.size() % 2 != 0 || payload.size() > kMaxFileListBytes)
        return std::nullopt;
    if (qFromLittleEndian<quint16>(payload.constData() + payload.size() - 2) != 0)
        return std::nullopt;
    QStringList files;
    QString path;
    for (qsizetype i = 0; i < payload.size(); i += 2) {
        const char16_t unit = qFromLittleEndian<quint16>(payload.constData() + i);
        if (unit != 0) {
            path.append(QChar(unit));
        } else if (!path.isEmpty()) {
            files << path;
            path.clear();
        }
    }
    return files;
}

Receiver::Receiver(OpenFile open, Activate activate) : m_open(std::move(open)), m_activate(std::move(activate)) {}

int Receiver::Receive(quint32 kind, const QByteArray& payload)
{
    switch (kind) {
    case KindPosition:
        if (const auto pos = DecodePosition(payload)) {
            m_pending = *pos;
            return 1;
        }
        break;
    case KindFileList:
        if (const auto files = DecodeFileList(payload)) {
            for (const QString& path : *files)
                m_open(path, m_pending);
            m_activate();
            return 1;
        }
        break;
    case KindActivate:
        if (payload.isEmpty()) {
            m_activate();
            return 1;
        }
        break;
    default:
        break;
    }
    LogW(2, "Dropped a malformed hand-off record: kind %u, %lld bytes", kind, qint64{payload.size()});
    return 0;
}

void Receiver::Deliver(const CommandLine& commandLine)
{
    if (commandLine.files.isEmpty())
        return;
    Receive(KindPosition, EncodePosition(commandLine.pos));
    Receive(KindFileList, EncodeFileList(commandLine.files));
}

} // namespace HandOff
