// The keys of the commands that act on a document's text, caret or selection (every command that changes a
// document's text or acts on a view, the saved macros included, whatever key the user gives them) reach a
// document only while one of its views, text or hex, has the keyboard focus. With any other widget focused
// (a panel's list, tree or field, a toolbar's box, the floating Find window, a dialog that stays open, a tab
// strip, a button) the key goes to that widget, which does what it does with it (Shift+Tab moves back a
// field, Ctrl+Backspace deletes a word of the field, the File Explorer cuts and pastes files) or nothing. In
// the text view of a panel or a field, the commands that act on the focused text view (clipboard, undo,
// caret and line keys) act there. Alt with a character is no key of a field or list (a field would type the
// bare character), nor a key with Ctrl, Alt or Meta a button's (Ctrl+Space would press it): when it belongs to such
// a command it does nothing there. The same commands chosen from a menu act as before.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QKeyEvent;
class QKeySequence;
class QShortcutEvent;
class QWidget;

class DocumentKeys : public QObject {
public:
    // Where the commands of a key may act: anywhere (no such command has the key), in the text view with the
    // focus, or only in a document's view.
    enum class Reach : unsigned char { Anywhere, FocusedText, DocumentView };
    // The reach of the commands that have the key; the strictest wins.
    using KeyReach = std::function<Reach(const QKeySequence&)>;

    // Watches the whole application; lives as long as the parent.
    DocumentKeys(QObject* parent, KeyReach reach);

    // Whether the widget is a document's text or hex view (or a part of one).
    static bool IsDocumentView(const QWidget* widget);
    // The key as the shortcuts name it (Shift+Tab arrives as Backtab).
    static QKeySequence SequenceOf(const QKeyEvent& key);
    // Whether the key is Alt (perhaps with Shift) and a character: the key of a menu or a command, never a
    // field's.
    static bool IsAltCharacter(const QKeyEvent& key);

    // Whether the key, kept from a document, is no key of the widget either and does nothing there: Alt with a
    // character, and a key with Ctrl, Alt or Meta on a button (Ctrl+Space would press it).
    static bool OnlyACommandsKey(const QWidget* widget, const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether a command of the keys may fire with the widget focused.
    bool Fires(const QWidget* focused, const QKeySequence& keys) const;
    // A shortcut the keyboard matched in another form than the key's own (Ctrl+Shift+1 arrives as
    // Ctrl+Shift+!): a command that may not fire gives the key to the focused widget instead.
    bool HoldShortcut(QObject* receiver, const QShortcutEvent& shortcut);

    KeyReach m_reach;
    // The Alt key whose command was kept from a field: its press is dropped too, so the field types nothing.
    int m_droppedKey = 0;
    // The last key offered to the shortcuts, as a key press of the focused widget.
    std::unique_ptr<QKeyEvent> m_offered;
    QPointer<QWidget> m_offeredTo;
};
