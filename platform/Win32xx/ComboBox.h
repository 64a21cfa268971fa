// The window library's combo box.
#pragma once

#include "platform/Win32xx/WndBase.h"

#include <QComboBox>

namespace Win32xx {

class CComboBox : public QComboBox, public CWndBase {
    Q_OBJECT
public:
    explicit CComboBox(QWidget* parent = nullptr);

    // Puts the control into a parent (null keeps the current one) and runs OnAttach the first time.
    void Create(QWidget* parent = nullptr);
    bool IsWindow() const { return m_created; }

private:
    bool m_created = false;
};

} // namespace Win32xx
