// The window library's tooltip control over QWidget tooltips.
#include "platform/Win32xx/ToolTip.h"

#include <QWidget>

namespace Win32xx {

// Sets widget tooltips only between Create and Destroy; Destroy just clears the flag, so texts
// already set stay.
CToolTip::CToolTip(QObject* parent) : QObject(parent) {}

void CToolTip::Create()
{
    if (m_created)
        return;
    // Set before the hook, so OnAttach can already add tools.
    m_created = true;
    OnAttach();
}

void CToolTip::Destroy() { m_created = false; }

void CToolTip::AddToolWnd(QWidget* window, const QString& text)
{
    if (m_created && window != nullptr)
        window->setToolTip(text);
}

void CToolTip::DelToolWnd(QWidget* window)
{
    if (m_created && window != nullptr)
        window->setToolTip(QString());
}

} // namespace Win32xx
