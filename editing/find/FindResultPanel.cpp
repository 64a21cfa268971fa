// The Find Result panel's number, caption, side and codes, and its docker.
#include "editing/find/FindResultPanel.h"

#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "editing/find/FindResultDocker.h"

// Describes the panel through one shared PanelInfo and builds its dockers on request. The hit
// callback is stored here first, since CreateDocker copies it into the view of each docker it
// makes.
FindResultPanel::FindResultPanel(CFindResultView::OpenHit openHit) : m_openHit(std::move(openHit)) {}

const PanelInfo& FindResultPanel::Info() const
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const PanelInfo info{PanelFindResult, "Find Result", CommandId::ShowFindResult, Qt::BottomDockWidgetArea,
                                {NotifyClearResults, NotifySearchEnded, NotifyAddResultText, NotifySetResultCodePage,
                                 NotifySearchFinished, NotifyAddMatch}};
    return info;
}

QDockWidget* FindResultPanel::CreateDocker()
{
    auto* docker = new CFindResultDocker(QStringLiteral("Find Result"), QStringLiteral("Find Result"), kTabIcon);
    docker->GetView().SetOpenHit(m_openHit);
    return docker;
}
