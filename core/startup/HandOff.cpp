// Encoding, checking and handling of the hand-off records.
#include "core/startup/HandOff.h"

#include "core/util/Log.h"

#include <QTimer>
#include <QtEndian>

namespace HandOff {

// Writes a start's position and file list as byte records and works through the records received.
// Receive checks a record and puts it at the end of m_held; HandleHeld, run from a timer, Attach
// or Deliver, takes the records out in order and passes each to Handle. A position record only
// sets m_pending, which a later file list reads, so the position has to come first.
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
    // The empty test must come before the next check, which reads the last two bytes.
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

namespace {

// Tries the full decoding and throws the result away. Handle relies on this when it dereferences
// DecodePosition without a test.
bool WellFormed(quint32 kind, const QByteArray& payload)
{
    switch (kind) {
    case KindPosition:
        return DecodePosition(payload).has_value();
    case KindFileList:
        return DecodeFileList(payload).has_value();
    case KindActivate:
        return payload.isEmpty();
    default:
        return false;
    }
}

} // namespace

Receiver::Receiver(OpenFile open, Activate activate) : m_open(std::move(open)), m_activate(std::move(activate)) {}

void Receiver::Attach(OpenFile open, Activate activate)
{
    m_open = std::move(open);
    m_activate = std::move(activate);
    HandleHeld();
}

int Receiver::Receive(quint32 kind, const QByteArray& payload)
{
    if (!WellFormed(kind, payload)) {
        LogW(2, "Dropped a malformed hand-off record: kind %u, %lld bytes", kind,
             qint64{payload.size()});
        return 0;
    }
    // The limit counts payload bytes alone, so an activate record, which carries none, still fits
    // when the list is full.
    if (m_heldBytes + payload.size() > kMaxHeldBytes) {
        LogW(2, "Dropped a hand-off record: %lld bytes already wait", qint64{m_heldBytes});
        return 0;
    }
    m_held.append({kind, payload});
    m_heldBytes += payload.size();
    // Without a window no timer is queued; Attach works through the list later.
    if (m_open)
        QTimer::singleShot(0, &m_context, [this] { HandleHeld(); });
    return 1;
}

void Receiver::HandleHeld()
{
    if (!m_open || m_handling)
        return;
    m_handling = true;
    while (!m_held.isEmpty()) {
        // Taken out before it is handled: a Receive called from a nested event loop finds the list
        // and the byte count already right, and this loop picks up what it adds.
        const auto [kind, payload] = m_held.takeFirst();
        m_heldBytes -= payload.size();
        Handle(kind, payload);
    }
    m_handling = false;
}

void Receiver::Handle(quint32 kind, const QByteArray& payload)
{
    switch (kind) {
    case KindPosition:
        m_pending = *DecodePosition(payload);
        break;
    case KindFileList: {
        const QStringList files = DecodeFileList(payload).value_or(QStringList());
        for (const QString& path : files)
            m_open(path, m_pending);
        m_activate();
        break;
    }
    case KindActivate:
        m_activate();
        break;
    default:
        break;
    }
}

void Receiver::Deliver(const CommandLine& commandLine)
{
    if (commandLine.files.isEmpty())
        return;
    // The position goes first because the files are opened at m_pending. With a window, the timers
    // these two calls queue later find the list already emptied.
    Receive(KindPosition, EncodePosition(commandLine.pos));
    Receive(KindFileList, EncodeFileList(commandLine.files));
    HandleHeld();
}

} // namespace HandOff
