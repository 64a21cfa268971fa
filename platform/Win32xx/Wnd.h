// The window library's plain window: a QWidget with the window hooks.
#pragma once

#include "platform/Win32xx/WndBase.h"

#include <QWidget>

namespace Win32xx {

class CWnd : public QWidget, public CWndBase {
    Q_OBJECT
public:
    explicit CWnd(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Puts the window into a parent and runs OnAttach and OnInitialUpdate the first time.
    void Create(QWidget* parent);
    bool IsWindow() const { return m_created; }
    QWidget* GetDlgItem(int id) const { return FindDlgItem(this, id); }

private:
    bool m_created = false;
};

} // namespace Win32xx
