// Panel captions, sides, the default layout and the notification routing, read from the panel registry.
#include "frame/panels/PanelTable.h"

#include "core/ids/PanelIds.h"
#include "core/services/Registries.h"

#include <algorithm>

// Answers the main window's layout and routing questions from the panel registry and keeps no
// state of its own. FindPanelInfo checks the id before it asks the registry, and PanelSide builds
// on its answer. DefaultPanelGroups walks the registered panels itself, while
// NotificationReceivers hands its code straight to the registry.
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

std::vector<std::vector<int>> DefaultPanelGroups()
{
    std::vector<const IPanel*> placed;
    for (const IPanel* panel : Registries::Panels().Items()) {
        if (panel->DefaultPlace().InDefaultLayout())
            placed.push_back(panel);
    }
    // Equal places keep their registration order.
    std::stable_sort(placed.begin(), placed.end(), [](const IPanel* a, const IPanel* b) {
        return a->DefaultPlace().tab < b->DefaultPlace().tab;
    });
    std::vector<std::vector<int>> groups;
    for (Qt::DockWidgetArea side : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea,
                                    Qt::BottomDockWidgetArea}) {
        std::vector<int> group;
        for (const IPanel* panel : placed) {
            // The sort by tab came before this split, so a side whose panels have tabs 2, 0 and 1
            // lists them as 0, 1, 2.
            if (panel->Info().side == side)
                group.push_back(panel->Info().id);
        }
        // A side without placed panels adds no group, so a group's index does not tell its side.
        if (!group.empty())
            groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<int> NotificationReceivers(int code)
{
    return Registries::PanelsHearing(code);
}
