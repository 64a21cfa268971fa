// The program's single-line edit: reports Enter and text changes to its parent and keeps the
// selection it had when it lost the focus, so that text chosen from a menu lands there later.
#pragma once

#include "platform/Win32xx/Edit.h"

class CMyEditCtrl : public Win32xx::CEdit {
    Q_OBJECT
public:
    // Command codes the control sends to its parent (with its control id).
    static constexpr int kEnterPressed = 0x659;
    static constexpr int kTextChanged = 0x658;

    explicit CMyEditCtrl(QWidget* parent = nullptr);

    // Replaces the saved selection with the text; returns the new caret position. A length of 0
    // means the text's own length. The saved selection itself is not moved.
    int InsertText(const QString& text, int length = 0);
    void GetSavedSelection(int& start, int& end) const;
    // While silent, setting the text programmatically reports no change.
    void SetSilent(bool silent) { m_silent = silent; }
    // With want-return, a dialog around the control does not take the Enter key.
    void SetWantReturn(bool wantReturn) { m_wantReturn = wantReturn; }

signals:
    // Every command the control sends to its parent, in order.
    void Command(int code);

protected:
    // Sends a command to the parent: the signal, and the parent's OnCommand when it has the hooks.
    void SendCommand(int code);

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_silent = false;
    bool m_wantReturn = false;
    int m_savedStart = 0;
    int m_savedEnd = 0;
};
