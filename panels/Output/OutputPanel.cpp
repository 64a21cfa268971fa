// The Output panel's number, caption, side and codes, and its docker.
#include "panels/Output/OutputPanel.h"

#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "panels/Output/OutputDocker.h"
#include "panels/Output/OutputSink.h"

// Describes the panel through one static record built on first use, makes a new docker on each
// request, and has Defer tell the sink to hold lines until a view attaches.
const PanelInfo& OutputPanel::Info() const
{
    static const PanelInfo info{PanelOutput, "Output", CommandId::ShowOutput, Qt::BottomDockWidgetArea,
                                {NotifyApplyViewSettings, NotifyAppendLog}};
    return info;
}

QDockWidget* OutputPanel::CreateDocker()
{
    return new COutputDocker;
}

void OutputPanel::Defer()
{
    OutputSink::Instance().HoldUntilAttached();
}
