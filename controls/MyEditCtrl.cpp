// The program's single-line edit.
#include "controls/MyEditCtrl.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace {
bool IsReturnKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// A dialog takes the Enter key from the edit for its default button: the edit's window when that is a
// dialog, or a dialog page with a default button around it (a find page docked in a panel).
bool DialogTakesEnter(const QWidget& edit)
{
    if (qobject_cast<const QDialog*>(edit.window()) != nullptr)
        return true;
    for (const QWidget* up = edit.parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (qobject_cast<const QDialog*>(up) != nullptr) {
            const QList<QPushButton*> buttons = up->findChildren<QPushButton*>();
            return std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* b) { return b->isDefault(); });
        }
    }
    return false;
}
} // namespace

CMyEditCtrl::CMyEditCtrl(QWidget* parent) : CEdit(parent)
{
    // Qt reports typing, pasting and programmatic changes alike through textChanged, before
    // textEdited for the user's own edits; a silent control skips only the programmatic ones.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_silent)
            SendCommand(kTextChanged);
    });
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_silent)
            SendCommand(kTextChanged);
    });
}

void CMyEditCtrl::SendCommand(int code)
{
    if (parentWidget() == nullptr)
        return;
    emit Command(code);
    if (Win32xx::CWndBase* wnd = Win32xx::WndFromWidget(parentWidget()))
        wnd->OnCommand(Win32xx::GetDlgCtrlID(this) & 0xFFFF, code);
}

int CMyEditCtrl::InsertText(const QString& text, int length)
{
    const int savedLength = m_savedEnd - m_savedStart;
    setSelection(m_savedStart, savedLength);
    if (savedLength == 0)
        setCursorPosition(m_savedStart);
    insert(text);
    // Inserting programmatically reports its change even while silent.
    if (m_silent)
        SendCommand(kTextChanged);
    const int caret = m_savedStart + (length != 0 ? length : int(text.size()));
    setFocus();
    setCursorPosition(caret);
    return caret;
}

void CMyEditCtrl::GetSavedSelection(int& start, int& end) const
{
    start = m_savedStart;
    end = m_savedEnd;
}

void CMyEditCtrl::keyPressEvent(QKeyEvent* event)
{
    if (IsReturnKey(event)) {
        // Inside a dialog the Enter key belongs to the dialog (its default button).
        if (!m_wantReturn && DialogTakesEnter(*this)) {
            event->ignore();
            return;
        }
        if (parentWidget() != nullptr) {
            SendCommand(kEnterPressed);
            event->accept();
            return;
        }
    }
    CEdit::keyPressEvent(event);
}

void CMyEditCtrl::keyReleaseEvent(QKeyEvent* event)
{
    if (IsReturnKey(event)) {
        event->accept();
        return;
    }
    CEdit::keyReleaseEvent(event);
}

void CMyEditCtrl::focusOutEvent(QFocusEvent* event)
{
    if (hasSelectedText()) {
        m_savedStart = selectionStart();
        m_savedEnd = selectionEnd();
    } else {
        m_savedStart = m_savedEnd = cursorPosition();
    }
    CEdit::focusOutEvent(event);
}
