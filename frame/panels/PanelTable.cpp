// Panel captions, sides and the notification routing, read from the panel registry.
#include "frame/panels/PanelTable.h"

#include "core/ids/PanelIds.h"
#include "core/services/Registries.h"

const PanelInfo* FindPanelInfo(int id)
{
    const IPanel* panel = IsPanelId(id) ? Registries::Panels().Find(id) : nullptr;
    return panel != nullptr ? &panel->Info() : nullptr;
}

Qt::DockWidgetArea PanelSide(int id)
{
    const PanelInfo* info = FindPanelInfo(id);
    return info != nullptr ? info->side : Qt::BottomDockWidgetArea;
}

std::vector<int> NotificationReceivers(int code)
{
    return Registries::PanelsHearing(code);
}
