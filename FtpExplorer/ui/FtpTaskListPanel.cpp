// The FTP Task List panel's number, caption, side and codes, and its docker.
#include "FtpExplorer/ui/FtpTaskListPanel.h"

#include "FtpExplorer/ui/FtpSession.h"
#include "FtpExplorer/ui/FtpTaskListDocker.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"

const PanelInfo& FtpTaskListPanel::Info() const
{
    static const PanelInfo info{PanelFtpTaskList, "FTP Task List", CommandId::ShowFtpTaskList, Qt::BottomDockWidgetArea,
                                {NotifyRefreshTaskList}};
    return info;
}

QDockWidget* FtpTaskListPanel::CreateDocker()
{
    return new CFTPTaskListDocker(FtpSessionState());
}
