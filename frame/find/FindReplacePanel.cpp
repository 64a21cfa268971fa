// The Find/Replace panel's number, caption and side (it has no command and hears no code), and its docker.
#include "frame/find/FindReplacePanel.h"

#include "core/ids/PanelIds.h"
#include "editing/find/FindReplaceDocker.h"

const PanelInfo& FindReplacePanel::Info() const
{
    static const PanelInfo info{PanelFindReplace, "Find/Replace", 0, Qt::BottomDockWidgetArea, {}};
    return info;
}

QDockWidget* FindReplacePanel::CreateDocker()
{
    return new CFindReplaceDocker;
}
