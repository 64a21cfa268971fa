// Shortcut list operations and shortcut texts.
#include "core/settings/ShortcutList.h"

#include <algorithm>
#include <array>

namespace Accelerators {

namespace {

// Looks up and changes shortcut entries by command, and turns an entry into text and back.
// FormatShortcutText and ParseShortcutText walk the same two tables, the key names and the
// modifier prefixes, so a formatted text with a named key parses back to the same modifiers and
// key. The key names are built at compile time from runs of consecutive codes: 16 + 10 + 26 + 10 +
// 5 + 12 + 12 rows make the 91.
constexpr std::array<KeyName, 91> MakeKeyNames()
{
    std::array<KeyName, 91> rows{};
    size_t n = 0;
    for (const KeyName& row : {KeyName{"None", 0}, {"Backspace", 8}, {"Tab", 9}, {"Enter", 13}, {"Esc", 27},
                               {"Spacebar", 32}, {"Page up", 33}, {"Page down", 34}, {"End", 35}, {"Home", 36},
                               {"Left", 37}, {"Up", 38}, {"Right", 39}, {"Down", 40}, {"INS", 45}, {"DEL", 46}})
        rows[n++] = row;
    constexpr const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The code is the first of the run plus the position: "7" gets 48 + 7 = 55, and below "K" gets
    // 65 + 10 = 75 and "F5" gets 112 + 4 = 116.
    for (quint16 i = 0; i < 10; ++i)
        rows[n++] = {digits[i], static_cast<quint16>(48 + i)};
    constexpr const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                       "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (quint16 i = 0; i < 26; ++i)
        rows[n++] = {letters[i], static_cast<quint16>(65 + i)};
    constexpr const char* pad[] = {"Numpad 0", "Numpad 1", "Numpad 2", "Numpad 3", "Numpad 4",
                                   "Numpad 5", "Numpad 6", "Numpad 7", "Numpad 8", "Numpad 9"};
    for (quint16 i = 0; i < 10; ++i)
        rows[n++] = {pad[i], static_cast<quint16>(96 + i)};
    for (const KeyName& row : {KeyName{"Num *", 106}, {"Num +", 107}, {"Num -", 109}, {"Num .", 110}, {"Num /", 111}})
        rows[n++] = row;
    constexpr const char* functions[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    for (quint16 i = 0; i < 12; ++i)
        rows[n++] = {functions[i], static_cast<quint16>(112 + i)};
    for (const KeyName& row : {KeyName{"~", 192}, {"-", 189}, {"=", 187}, {"[", 219}, {"]", 221}, {";", 186},
                               {"'", 222}, {"\\", 220}, {",", 188}, {".", 190}, {"/", 191}, {"<>", 226}})
        rows[n++] = row;
    return rows;
}

// Being constexpr, the table fails to compile when it is given more rows than its size; a size too
// large would instead leave rows with a null name at the end.
constexpr std::array<KeyName, 91> kKeyNames = MakeKeyNames();

// The compact form must end in exactly one character after the modifier's name, since
// ParseShortcutText chops that one off to get the name.
struct Prefix {
    quint8 flag;
    const char* spaced;
    const char* compact;
};
// The order here is the order in the text, whatever order the flags were set in.
constexpr Prefix kPrefixes[] = {{FALT, "Alt + ", "Alt+"}, {FCONTROL, "Ctrl + ", "Ctrl+"}, {FSHIFT, "Shift + ", "Shift+"}};

} // namespace

std::span<const KeyName> KeyNames()
{
    return kKeyNames;
}

std::optional<AccelEntry> FindShortcut(const std::vector<AccelEntry>& list, quint16 command)
{
    const auto it = std::find_if(list.begin(), list.end(), [command](const AccelEntry& e) { return e.command == command; });
    if (it == list.end())
        return std::nullopt;
    return *it;
}

QString GetShortcutText(quint16 command)
{
    const std::optional<AccelEntry> entry = FindShortcut(CurrentList(), command);
    return entry ? FormatShortcutText(*entry, true) : QString();
}

void SetShortcut(std::vector<AccelEntry>& list, const AccelEntry& entry)
{
    const bool empty = entry.flags == 0 && entry.key == 0;
    const auto it = std::find_if(list.begin(), list.end(), [&](const AccelEntry& e) { return e.command == entry.command; });
    if (it == list.end()) {
        // Clearing a command that has no entry changes nothing.
        if (!empty)
            list.push_back(entry);
    } else if (empty) {
        list.erase(it);
    } else {
        *it = entry;
    }
}

void RemoveShortcut(std::vector<AccelEntry>& list, quint16 command)
{
    // Takes out every entry of the command, whereas SetShortcut touches just the first one it
    // finds.
    std::erase_if(list, [command](const AccelEntry& e) { return e.command == command; });
}

QString FormatShortcutText(const AccelEntry& entry, bool compact)
{
    QString text;
    // Ctrl and Shift with key 75 give "Ctrl + Shift + K", or "Ctrl+Shift+K" when compact.
    for (const Prefix& prefix : kPrefixes) {
        if ((entry.flags & prefix.flag) != 0)
            text += QString::fromLatin1(compact ? prefix.compact : prefix.spaced);
    }
    const auto row = std::find_if(kKeyNames.begin(), kKeyNames.end(), [&](const KeyName& k) { return k.key == entry.key; });
    if (row != kKeyNames.end())
        text += QString::fromLatin1(row->name);
    return text;
}

AccelEntry ParseShortcutText(const QString& text, QString* unknownKey)
{
    AccelEntry entry;
    if (text == QLatin1String("None"))
        return entry;
    QString rest = text;
    for (const Prefix& prefix : kPrefixes) {
        // "Ctrl+" becomes "Ctrl", which is looked for anywhere in the text, so the flag is found
        // with either spacing and in any position.
        const QString name = QString::fromLatin1(prefix.compact).chopped(1);
        if (text.contains(name))
            entry.flags = static_cast<quint8>(entry.flags | prefix.flag);
    }
    // The key follows the modifiers, spaced or compact.
    for (bool again = true; again;) {
        // Passes repeat until one strips nothing, which lets the modifiers come in any order:
        // "Shift+Ctrl+K" loses "Shift+" in the first pass and "Ctrl+" in the second, leaving "K".
        again = false;
        for (const Prefix& prefix : kPrefixes) {
            for (const char* form : {prefix.spaced, prefix.compact}) {
                if (rest.startsWith(QLatin1String(form))) {
                    rest = rest.mid(static_cast<qsizetype>(qstrlen(form)));
                    again = true;
                }
            }
        }
    }
    // The whole rest must match, case included, so "k" is unknown. The flags found above stay in
    // the entry even then.
    const auto row = std::find_if(kKeyNames.begin(), kKeyNames.end(),
                                  [&](const KeyName& k) { return rest == QLatin1String(k.name); });
    if (row != kKeyNames.end())
        entry.key = row->key;
    else if (unknownKey != nullptr)
        *unknownKey = rest;
    return entry;
}

} // namespace Accelerators
