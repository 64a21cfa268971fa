// Every menu that lists the panels and bars lists the same ones, from the registry, each ticked while shown.
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/services/Registries.h"
#include "frame/panels/PanelManager.h"
#include "frame/panels/PanelTable.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace CommandId;

class PanelMenus : public EmptyFrameTest {
protected:
    // The submenu of that title, searched through the menu bar's menus.
    QMenu* SubMenu(const QString& title) const
    {
        for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>()) {
            if (menu->title() == title)
                return menu;
        }
        return nullptr;
    }
    // The command ids of a menu's items and whether each is ticked.
    static std::vector<std::pair<int, bool>> Items(const QMenu& menu)
    {
        std::vector<std::pair<int, bool>> items;
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator())
                items.emplace_back(action->data().toInt(), action->isChecked());
        }
        return items;
    }
};

TEST_F(PanelMenus, EveryPanelMenuListsThePanelsAndBarsTickedWhileShown)
{
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    PanelManager& panels = frame->Panels();
    QMenu* windowPanels = SubMenu(QStringLiteral("Panels"));
    QMenu* viewShow = SubMenu(QStringLiteral("Show"));
    ASSERT_NE(windowPanels, nullptr);
    ASSERT_NE(viewShow, nullptr);
    // The default layout, then more panels and the external toolbar shown.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            panels.ShowPanel(PanelFileList);
            panels.ShowPanel(PanelTextClip);
            Trigger(ShowExternalToolbar);
        }
        frame->UpdateCommandStates();
        const std::unique_ptr<QMenu> popup(frame->createPopupMenu());
        ASSERT_NE(popup, nullptr);
        const auto popupItems = Items(*popup);
        std::vector<std::pair<int, bool>> expected = Items(*windowPanels);
        // View > Show's bars, without its toolbar commands.
        for (const auto& item : Items(*viewShow)) {
            if (item.first != CustomizeToolbar && item.first != LockToolbar)
                expected.push_back(item);
        }
        EXPECT_EQ(popupItems, expected) << "round " << round;
        // A ticked item shows a tick: the menus' style draws a checked item's picture framed in its place.
        for (const QMenu* menu : {popup.get(), windowPanels, viewShow}) {
            for (const QAction* action : menu->actions()) {
                if (action->isCheckable()) {
                    EXPECT_TRUE(action->icon().isNull() || !action->isIconVisibleInMenu())
                        << action->text().toStdString();
                }
            }
        }
        // Each registered panel with a show command is listed, ticked exactly while it exists.
        for (const IPanel* panel : Registries::Panels().Items()) {
            const int command = panel->Info().showCommand;
            if (command == 0 || command == ShowFindResult)
                continue;
            const auto found = std::find_if(popupItems.begin(), popupItems.end(),
                                            [command](const auto& item) { return item.first == command; });
            ASSERT_NE(found, popupItems.end()) << panel->Info().caption;
            EXPECT_EQ(found->second, panels.GetDockerByID(panel->Info().id) != nullptr)
                << panel->Info().caption << " round " << round;
        }
    }
}

} // namespace
