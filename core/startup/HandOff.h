// The records a second start sends to the first instance, and the first instance's receiving side.
#pragma once

#include "core/ids/MessageKinds.h"
#include "core/startup/CommandLine.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace HandOff {

// A file list larger than this is dropped.
constexpr qsizetype kMaxFileListBytes = 4 * 1024 * 1024;

// Line then column as two little-endian 32-bit integers: 8 bytes.
QByteArray EncodePosition(const CmdLinePos& pos);
// The paths in UTF-16LE, each followed by a zero character.
QByteArray EncodeFileList(const QStringList& files);

// Exactly 8 bytes, else nothing.
std::optional<CmdLinePos> DecodePosition(const QByteArray& payload);
// An even length within the limit, ending with a zero character, else nothing; empty paths are skipped.
std::optional<QStringList> DecodeFileList(const QByteArray& payload);

// The first instance's side: keeps the last position and opens each path of a file list at it,
// then shows the window. A record is taken at once and handled from the event loop afterwards, so the
// sender has its answer before any box that opening a file shows. Records taken before the main window
// can open files are kept and delivered in order once it can.
class Receiver {
public:
    using OpenFile = std::function<void(const QString& path, const CmdLinePos& pos)>;
    using Activate = std::function<void()>;
    // Held records beyond this many bytes are refused.
    static constexpr qsizetype kMaxHeldBytes = 4 * kMaxFileListBytes;

    // Without a window yet: well-formed records are held until Attach.
    Receiver() = default;
    Receiver(OpenFile open, Activate activate);
    // Gives the receiver its window and delivers the held records.
    void Attach(OpenFile open, Activate activate);

    // Takes one record, handled once the event loop runs; the answer is 1 for a record taken, 0 for one
    // dropped (and logged).
    int Receive(quint32 kind, const QByteArray& payload);
    // A first instance gives its own command line here, without the channel; handled at once when the
    // window exists.
    void Deliver(const CommandLine& commandLine);

private:
    void Handle(quint32 kind, const QByteArray& payload);
    // Handles the held records in order; a call while one is being handled (opening a file may run a
    // nested event loop) leaves the rest to the running one.
    void HandleHeld();

    OpenFile m_open;
    Activate m_activate;
    CmdLinePos m_pending;
    QList<std::pair<quint32, QByteArray>> m_held;
    qsizetype m_heldBytes = 0;
    bool m_handling = false;
    // The context of the queued handling: it goes with the receiver.
    QObject m_context;
};

} // namespace HandOff
