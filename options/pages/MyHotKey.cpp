// The key-capture edit.
#include "options/pages/MyHotKey.h"

#include "core/ids/MessageKinds.h"
#include "core/settings/ShortcutList.h"
#include "core/util/Log.h"

#include <QKeyEvent>

using namespace Accelerators;

namespace {

// Turns key presses into shortcut text and, when asked, that text back into a hot-key word. Key
// events are caught in event and passed straight to keyPressEvent, which builds an accelerator
// entry from the modifiers and the unshifted key and shows it. The edit's text is the only state,
// so GetHotKey parses whatever is shown at that moment.
constexpr std::pair<int, int> kShifted[] = {
    {Qt::Key_Exclam, Qt::Key_1},       {Qt::Key_At, Qt::Key_2},          {Qt::Key_NumberSign, Qt::Key_3},
    {Qt::Key_Dollar, Qt::Key_4},       {Qt::Key_Percent, Qt::Key_5},     {Qt::Key_AsciiCircum, Qt::Key_6},
    {Qt::Key_Ampersand, Qt::Key_7},    {Qt::Key_Asterisk, Qt::Key_8},    {Qt::Key_ParenLeft, Qt::Key_9},
    {Qt::Key_ParenRight, Qt::Key_0},   {Qt::Key_Underscore, Qt::Key_Minus}, {Qt::Key_Plus, Qt::Key_Equal},
    {Qt::Key_BraceLeft, Qt::Key_BracketLeft}, {Qt::Key_BraceRight, Qt::Key_BracketRight},
    {Qt::Key_Colon, Qt::Key_Semicolon}, {Qt::Key_QuoteDbl, Qt::Key_Apostrophe}, {Qt::Key_Less, Qt::Key_Comma},
    {Qt::Key_Greater, Qt::Key_Period}, {Qt::Key_Question, Qt::Key_Slash}, {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft},
    {Qt::Key_Bar, Qt::Key_Backslash},  {Qt::Key_Backtab, Qt::Key_Tab},
};

} // namespace

CMyHotKey::CMyHotKey(QWidget* parent) : QLineEdit(parent) {}

int CMyHotKey::UnshiftedKey(int qtKey)
{
    for (const auto& [shifted, plain] : kShifted) {
        if (shifted == qtKey)
            return plain;
    }
    return qtKey;
}

quint16 CMyHotKey::GetHotKey() const
{
    QString unknown;
    const AccelEntry entry = ParseShortcutText(text(), &unknown);
    // "None" also parses to key 0 but is a valid choice, so it raises no message.
    if (entry.key == 0 && text() != QLatin1String("None"))
        ShowMessage(MessageError, "Cannot recognize hot key: %ls", qUtf16Printable(unknown));
    return AccelToHotKeyWord(entry);
}

bool CMyHotKey::event(QEvent* event)
{
    // Every key comes here first: no shortcut, mnemonic or focus move takes it.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress to this edit
        // instead of triggering a shortcut.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // Called directly because QWidget::event would use Tab and Backtab to move the focus
        // before keyPressEvent saw them.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QLineEdit::event(event);
}

void CMyHotKey::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers held = event->modifiers();
    AccelEntry entry;
    if (held.testFlag(Qt::ControlModifier))
        entry.flags |= FCONTROL;
    if (held.testFlag(Qt::ShiftModifier))
        entry.flags |= FSHIFT;
    if (held.testFlag(Qt::AltModifier))
        entry.flags |= FALT;
    // Ctrl+Shift+1 can arrive as Key_Exclam; it becomes Key_1 here, and Shift is already in the
    // flags.
    const int key = UnshiftedKey(event->key());
    const Qt::KeyboardModifiers keypad = held & Qt::KeypadModifier;
    const std::optional<AccelEntry> pressed = AccelFromKeySequence(QKeySequence(QKeyCombination(keypad, static_cast<Qt::Key>(key))), 0);
    if (pressed)
        entry.key = pressed->key;
    if (entry.flags != 0) {
        QString text = FormatShortcutText(entry, false);
        if (!pressed && entry.key == 0)
            text.chop(4);  // a lone modifier shows "Ctrl + ", without the name of key 0
        setText(text);
    } else if (key == Qt::Key_Backspace) {
        // With no modifier held, Backspace clears the shortcut, F1 to F12, Home and End stand
        // alone, and other keys leave the text as it was.
        setText(QStringLiteral("None"));
    } else if ((key >= Qt::Key_F1 && key <= Qt::Key_F12) || key == Qt::Key_Home || key == Qt::Key_End) {
        setText(FormatShortcutText(entry, false));
    }
    event->accept();
}
