// The empty docker of a panel not built yet.
#include "frame/panels/EmptyPanel.h"

#include "frame/panels/EmptyPanelDocker.h"

QDockWidget* EmptyPanel::CreateDocker()
{
    return new CEmptyPanelDocker(QString::fromUtf8(m_info.caption));
}
