// An empty panel with its caption and tab text.
#include "frame/panels/EmptyPanelDocker.h"

CEmptyPanelDocker::CEmptyPanelDocker(const QString& caption, int tabIcon)
{
    m_container.SetTabText(caption);
    m_container.SetDockCaption(caption);
    m_container.SetTabIcon(tabIcon);
    m_container.SetView(&m_page);
    SetView(m_container);
    Create();
}
