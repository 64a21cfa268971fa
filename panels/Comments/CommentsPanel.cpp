// The Comments panel's number, caption and side, and its docker.
#include "panels/Comments/CommentsPanel.h"

#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "panels/Comments/CommentsDocker.h"

const PanelInfo& CommentsPanel::Info() const
{
    static const PanelInfo info{PanelComments, "Comments", CommandId::ShowComments, Qt::BottomDockWidgetArea, {}};
    return info;
}

QDockWidget* CommentsPanel::CreateDocker()
{
    return new CCommentsDocker;
}
