// The window library's push button; it can take the place of a dialog's existing button.
#pragma once

#include "platform/Win32xx/WndBase.h"

#include <QPushButton>

namespace Win32xx {

class CButton : public QPushButton, public CWndBase {
    Q_OBJECT
public:
    explicit CButton(QWidget* parent = nullptr);

    // Takes over the control with that id in the dialog: its text, id, state, place in the layout.
    // The control it replaces is deleted. False when the dialog has no push button with that id.
    bool AttachDlgItem(int id, QWidget* dialog);
    bool IsAttached() const { return m_attached; }

private:
    bool m_attached = false;
};

} // namespace Win32xx
