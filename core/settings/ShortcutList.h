// The shortcut lists as the keyboard options edit them: entry lookups and changes, and the shortcut
// texts ("Ctrl + Shift + K" on the page, "Ctrl+Shift+K" in captions) over the key-name table.
#pragma once

#include "core/settings/Accelerators.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace Accelerators {

struct KeyName {
    const char* name;
    quint16 key;
};
// The 91 rows, "None" first.
std::span<const KeyName> KeyNames();

// The first entry of the list for the command.
std::optional<AccelEntry> FindShortcut(const std::vector<AccelEntry>& list, quint16 command);
// The compact text of the command's current shortcut; "" without one.
QString GetShortcutText(quint16 command);
// Overwrites the command's entry in place, removes it when the entry has neither flags nor key,
// or appends a new one that has either.
void SetShortcut(std::vector<AccelEntry>& list, const AccelEntry& entry);
void RemoveShortcut(std::vector<AccelEntry>& list, quint16 command);

// "Alt + ", "Ctrl + ", "Shift + " (compact: without spaces) for the flags present, then the key's name;
// a key without a name adds nothing.
QString FormatShortcutText(const AccelEntry& entry, bool compact);
// The entry a text stands for (command 0); "None" is the empty entry. A key name the table lacks
// gives key 0 and, when given, the name in unknownKey.
AccelEntry ParseShortcutText(const QString& text, QString* unknownKey = nullptr);

} // namespace Accelerators
