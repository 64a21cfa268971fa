// The window library's plain window.
#include "platform/Win32xx/Wnd.h"

namespace Win32xx {

CWnd::CWnd(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void CWnd::Create(QWidget* parent)
{
    CreateOnce(this, *this, parent, m_created);
}

} // namespace Win32xx
