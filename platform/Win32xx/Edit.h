// The window library's single-line edit control.
#pragma once

#include "platform/Win32xx/WndBase.h"

#include <QLineEdit>

namespace Win32xx {

class CEdit : public QLineEdit, public CWndBase {
    Q_OBJECT
public:
    explicit CEdit(QWidget* parent = nullptr);

    // Puts the control into a parent (null keeps the current one) and runs OnAttach the first time.
    void Create(QWidget* parent = nullptr);
    bool IsWindow() const { return m_created; }

private:
    bool m_created = false;
};

} // namespace Win32xx
