// The main window's tooltip for dialog controls.
#include "controls/MyToolTip.h"

#include <QWidget>

bool CMyToolTip::AddTool(QWidget* window, const QString& text)
{
    if (window == nullptr)
        return true;
    auto [it, inserted] = m_tools.try_emplace(window, QPointer<QWidget>(window), text);
    if (!inserted && it->second.first == nullptr)
        it->second = {QPointer<QWidget>(window), text}; // the old window is gone; this is a new one
    AddToolWnd(window, it->second.second);
    return true;
}

void CMyToolTip::DelTool(QWidget* window)
{
    m_tools.erase(window);
    DelToolWnd(window);
}

void CMyToolTip::OnAttach()
{
    for (auto it = m_tools.begin(); it != m_tools.end();) {
        if (it->second.first == nullptr) {
            it = m_tools.erase(it);
            continue;
        }
        AddToolWnd(it->second.first, it->second.second);
        ++it;
    }
}
