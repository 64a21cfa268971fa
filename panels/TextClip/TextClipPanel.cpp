// The Text Clips panel's number, caption, side and codes, and its docker.
#include "panels/TextClip/TextClipPanel.h"

#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "panels/TextClip/TextClipDocker.h"

const PanelInfo& TextClipPanel::Info() const
{
    static const PanelInfo info{PanelTextClip, "Text Clips", CommandId::ShowTextClip, Qt::LeftDockWidgetArea,
                                {NotifyFileOpened, NotifyDocumentClosed, NotifyActiveDocumentChanged}};
    return info;
}

QDockWidget* TextClipPanel::CreateDocker()
{
    return new CTextClipDocker;
}
