// The records a second start sends to the first instance, and the first instance's receiving side.
#pragma once

#include "core/ids/MessageKinds.h"
#include "core/startup/CommandLine.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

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
// then shows the window.
class Receiver {
public:
    using OpenFile = std::function<void(const QString& path, const CmdLinePos& pos)>;
    using Activate = std::function<void()>;
    Receiver(OpenFile open, Activate activate);

    // Handles one record; the answer is 1 for a record taken, 0 for one dropped (and logged).
    int Receive(quint32 kind, const QByteArray& payload);
    // A first instance gives its own command line here, without the channel.
    void Deliver(const CommandLine& commandLine);

private:
    OpenFile m_open;
    Activate m_activate;
    CmdLinePos m_pending;
};

} // namespace HandOff
