// The base of the program's dialogs: icon buttons for OK, Cancel and the third button, and the program icon.
#pragma once

#include "controls/IconButton.h"
#include "platform/Win32xx/Dialog.h"

class QBoxLayout;

class CMyDialog : public Win32xx::CDialog {
    Q_OBJECT
public:
    // The control id of the third button some dialogs have.
    static constexpr int kThirdButtonId = 1279;

    explicit CMyDialog(int resourceId, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    CIconButton& GetOkButton() { return m_okButton; }
    CIconButton& GetCancelButton() { return m_cancelButton; }
    CIconButton& GetThirdButton() { return m_thirdButton; }

    // Ends a dialog's layout with a separating line and the OK (default) and Cancel buttons on the right.
    static void AddOkCancelRow(QWidget* dialog, QBoxLayout* layout);

protected:
    void AddOkCancelRow(QBoxLayout* layout) { AddOkCancelRow(this, layout); }

private:
    CIconButton m_okButton;
    CIconButton m_cancelButton;
    CIconButton m_thirdButton;
};
