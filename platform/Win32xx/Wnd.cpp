// The window library's plain window.
#include "platform/Win32xx/Wnd.h"

namespace Win32xx {

CWnd::CWnd(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void CWnd::Create(QWidget* parent)
{
    if (parent != nullptr && parentWidget() != parent)
        setParent(parent);
    if (m_created)
        return;
    m_created = true;
    OnAttach();
    OnInitialUpdate();
}

} // namespace Win32xx
