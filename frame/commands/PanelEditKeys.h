// The keys of the commands that act where the keyboard is (Cut, Copy, Paste, Select All, Undo, Redo, the
// caret and line commands) and of every command that changes the document's text (comments, case, indent,
// Format commands and the rest, whatever key the user gives them) stay with a panel that has the keyboard
// focus: its list, tree or field does what it does with them (the File Explorer cuts, copies and pastes
// files, a field edits its text) or nothing. A hidden document never gets them; the same commands chosen
// from a menu act as before. Alt with a character is the exception: no field or list has a use for it, so it
// reaches its command wherever the focus is.
#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

class PanelEditKeys : public QObject {
public:
    // Whether the key is the shortcut of such a command.
    using KeyTest = std::function<bool(const QKeyEvent&)>;

    // Watches the whole application; lives as long as the parent.
    PanelEditKeys(QObject* parent, KeyTest isFocusedCommandKey);

    // Whether the widget belongs to a panel and is not a text view (a panel's text view is itself a command
    // target).
    static bool IsPanelWidget(const QObject* widget);
    // Whether the key is Alt (perhaps with Shift) and a character: the key of a menu or a command, never a
    // field's, so it is not kept in the panel.
    static bool IsMenuKey(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyTest m_isFocusedCommandKey;
};
