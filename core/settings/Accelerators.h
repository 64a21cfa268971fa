// Keyboard shortcuts as the "Keyboard" setting stores them: accelerator entries with Windows key codes,
// their hot-key words, the text of the setting, and the Qt key sequences they stand for.
#pragma once

#include <QKeySequence>
#include <QString>

#include <optional>
#include <vector>

namespace Accelerators {

// Flag bits of an entry.
enum Flag : quint8 { FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };
// Modifier bits of a hot-key word; its low byte is the key code.
enum HotKeyBit : quint16 { HotKeyShift = 0x100, HotKeyControl = 0x200, HotKeyAlt = 0x400 };

struct AccelEntry {
    quint8 flags = 0;
    quint16 key = 0;      // Windows virtual-key code
    quint16 command = 0;
    bool operator==(const AccelEntry&) const = default;
};

quint16 AccelToHotKeyWord(const AccelEntry& entry);
AccelEntry HotKeyWordToAccel(quint16 word, quint16 command);

// The setting's text: each entry as the decimal (hot-key word << 16) | command, joined by ";". An empty
// text (or one of empty fields only) gives the defaults; a field that is not a number reads as 0.
std::vector<AccelEntry> ParseKeyboardText(const QString& text, const std::vector<AccelEntry>& defaults);
QString FormatKeyboardText(const std::vector<AccelEntry>& entries);

// The key sequence of an entry; empty when its key has no counterpart.
QKeySequence KeySequenceOf(const AccelEntry& entry);
// The entry of a single-chord key sequence; none for a key the Windows codes do not cover.
std::optional<AccelEntry> AccelFromKeySequence(const QKeySequence& keys, quint16 command);

// The process-wide lists: the defaults of the command table and the shortcuts in force.
std::vector<AccelEntry>& DefaultList();
std::vector<AccelEntry>& CurrentList();

} // namespace Accelerators
