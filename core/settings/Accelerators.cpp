// Windows key codes to Qt keys and back, and the "Keyboard" setting's text.
#include "core/settings/Accelerators.h"

#include <QStringList>

namespace Accelerators {

namespace {

// The keypad flag tells apart keys that share a Qt code: 109 and 189 are both Key_Minus, but only
// 109 is on the keypad.
struct KeyPair {
    quint16 vk;
    int qtKey;
    bool keypad;
};

// Letters, digits and the function keys are ranges; everything else is listed.
constexpr KeyPair kKeys[] = {
    {8, Qt::Key_Backspace, false},    {9, Qt::Key_Tab, false},          {13, Qt::Key_Return, false},
    {27, Qt::Key_Escape, false},      {32, Qt::Key_Space, false},       {33, Qt::Key_PageUp, false},
    {34, Qt::Key_PageDown, false},    {35, Qt::Key_End, false},         {36, Qt::Key_Home, false},
    {37, Qt::Key_Left, false},        {38, Qt::Key_Up, false},          {39, Qt::Key_Right, false},
    {40, Qt::Key_Down, false},        {45, Qt::Key_Insert, false},      {46, Qt::Key_Delete, false},
    {106, Qt::Key_Asterisk, true},    {107, Qt::Key_Plus, true},        {109, Qt::Key_Minus, true},
    {110, Qt::Key_Period, true},      {111, Qt::Key_Slash, true},       {186, Qt::Key_Semicolon, false},
    {187, Qt::Key_Equal, false},      {188, Qt::Key_Comma, false},      {189, Qt::Key_Minus, false},
    {190, Qt::Key_Period, false},     {191, Qt::Key_Slash, false},      {192, Qt::Key_QuoteLeft, false},
    {219, Qt::Key_BracketLeft, false}, {220, Qt::Key_Backslash, false}, {221, Qt::Key_BracketRight, false},
    {222, Qt::Key_Apostrophe, false}, {226, Qt::Key_Less, false},
};

// Tries the ranges first and then the table; a code found in neither gives no value.
std::optional<KeyPair> QtKeyOf(quint16 vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return KeyPair{vk, vk, false};  // Qt's codes for these are their ASCII codes
    // Keypad digits become the ordinary digit codes with the keypad flag set: 98 gives Key_2.
    if (vk >= 96 && vk <= 105)
        return KeyPair{vk, Qt::Key_0 + (vk - 96), true};
    // F1 to F12 are consecutive in both numberings: 116 is 4 past 112 and gives Key_F5.
    if (vk >= 112 && vk <= 123)
        return KeyPair{vk, Qt::Key_F1 + (vk - 112), false};
    for (const KeyPair& pair : kKeys) {
        if (pair.vk == vk)
            return pair;
    }
    return std::nullopt;
}

// The reverse of QtKeyOf. The keypad flag is part of the question, since the Qt code alone can
// stand for two keys.
std::optional<quint16> VirtualKeyOf(int qtKey, bool keypad)
{
    // Must come before the plain digits, whose test ignores the keypad flag: keypad 5 gives 101
    // here but would give 53 there.
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<quint16>(96 + (qtKey - Qt::Key_0));
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<quint16>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return static_cast<quint16>(112 + (qtKey - Qt::Key_F1));
    if (qtKey == Qt::Key_Enter)
        qtKey = Qt::Key_Return;
    // Qt reports Shift+Tab as Key_Backtab, which the table does not list. The Shift itself stays
    // in the chord's modifiers, where AccelFromKeySequence picks it up.
    if (qtKey == Qt::Key_Backtab)
        qtKey = Qt::Key_Tab;
    // Both the code and the flag must match: Key_Minus gives 109 with the keypad flag and 189
    // without it.
    for (const KeyPair& pair : kKeys) {
        if (pair.qtKey == qtKey && pair.keypad == keypad)
            return pair.vk;
    }
    return std::nullopt;
}

} // namespace

// Shifting right by 2 drops FVIRTKEY and turns Shift, Control and Alt into 1, 2 and 4, which the
// left shift moves to 0x100, 0x200 and 0x400. Ctrl+S has flags 0x09 and key 0x53: 9 >> 2 is 2, so
// the word is 0x253.
quint16 AccelToHotKeyWord(const AccelEntry& entry)
{
    return static_cast<quint16>((((entry.flags >> 2) << 8) & 0x7FF) | (entry.key & 0xFF));
}

AccelEntry HotKeyWordToAccel(quint16 word, quint16 command)
{
    AccelEntry entry;
    // The word has no bit for FVIRTKEY, so it is set for every entry; the key is always taken as a
    // virtual-key code.
    entry.flags = FVIRTKEY;
    if ((word & HotKeyAlt) != 0)
        entry.flags |= FALT;
    if ((word & HotKeyControl) != 0)
        entry.flags |= FCONTROL;
    if ((word & HotKeyShift) != 0)
        entry.flags |= FSHIFT;
    entry.key = word & 0xFF;
    entry.command = command;
    return entry;
}

std::vector<AccelEntry> ParseKeyboardText(const QString& text, const std::vector<AccelEntry>& defaults)
{
    const QStringList fields = text.split(u';', Qt::SkipEmptyParts);
    if (fields.isEmpty())
        return defaults;
    std::vector<AccelEntry> entries;
    for (const QString& field : fields) {
        bool ok = false;
        // Fails for a number above 4294967295 as well as for text that is no number.
        const quint32 value = field.trimmed().toUInt(&ok);
        const quint32 n = ok ? value : 0;
        // The upper half is the hot-key word and the lower half the command: 38994020 is 0x253 <<
        // 16 plus 100, so Ctrl+S for command 100. A field read as 0 still adds an entry, with key
        // 0 and command 0, so the other entries keep their positions.
        entries.push_back(HotKeyWordToAccel(static_cast<quint16>(n >> 16), static_cast<quint16>(n & 0xFFFF)));
    }
    return entries;
}

// An empty list gives an empty text, which ParseKeyboardText reads back as the defaults and not as
// a list without shortcuts.
QString FormatKeyboardText(const std::vector<AccelEntry>& entries)
{
    QStringList fields;
    for (const AccelEntry& entry : entries)
        fields << QString::number((quint32(AccelToHotKeyWord(entry)) << 16) | entry.command);
    return fields.join(u';');
}

QKeySequence KeySequenceOf(const AccelEntry& entry)
{
    const std::optional<KeyPair> pair = QtKeyOf(entry.key);
    if (!pair)
        return {};
    Qt::KeyboardModifiers modifiers;
    // Keeps keypad keys distinct in the sequence, so that AccelFromKeySequence can find the same
    // virtual key again.
    modifiers.setFlag(Qt::KeypadModifier, pair->keypad);
    modifiers.setFlag(Qt::ShiftModifier, (entry.flags & FSHIFT) != 0);
    modifiers.setFlag(Qt::ControlModifier, (entry.flags & FCONTROL) != 0);
    modifiers.setFlag(Qt::AltModifier, (entry.flags & FALT) != 0);
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(pair->qtKey)));
}

std::optional<AccelEntry> AccelFromKeySequence(const QKeySequence& keys, quint16 command)
{
    // An entry has room for one key with its modifiers, so an empty sequence or one such as
    // "Ctrl+K, Ctrl+C" has none.
    if (keys.count() != 1)
        return std::nullopt;
    const QKeyCombination chord = keys[0];
    const Qt::KeyboardModifiers modifiers = chord.keyboardModifiers();
    const std::optional<quint16> vk = VirtualKeyOf(chord.key(), modifiers.testFlag(Qt::KeypadModifier));
    if (!vk)
        return std::nullopt;
    AccelEntry entry;
    entry.flags = FVIRTKEY;
    if (modifiers.testFlag(Qt::ShiftModifier))
        entry.flags |= FSHIFT;
    if (modifiers.testFlag(Qt::ControlModifier))
        entry.flags |= FCONTROL;
    if (modifiers.testFlag(Qt::AltModifier))
        entry.flags |= FALT;
    entry.key = *vk;
    entry.command = command;
    return entry;
}

// Starts empty and is filled through the returned reference; a caller that changes it changes it
// for the whole process.
std::vector<AccelEntry>& DefaultList()
{
    static std::vector<AccelEntry> list;
    return list;
}

// A list of its own, so changing a shortcut in force leaves the defaults intact.
std::vector<AccelEntry>& CurrentList()
{
    static std::vector<AccelEntry> list;
    return list;
}

} // namespace Accelerators
