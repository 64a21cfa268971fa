// Every menu that lists the panels and bars lists the same ones, from the registry, each ticked while shown.
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "controls/MyToolBar.h"
#include "controls/docking/Docker.h"
#include "core/services/Registries.h"
#include "core/services/ServiceScope.h"
#include "frame/panels/PanelManager.h"
#include "frame/panels/PanelTable.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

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
    // The texts of a menu's items, "-" for a separator.
    static QStringList Texts(const QMenu& menu)
    {
        QStringList texts;
        for (QAction* action : menu.actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    // The items and texts of the menu a right click on the widget shows, which is then closed; empty when
    // none shows.
    static std::pair<std::vector<std::pair<int, bool>>, QStringList> RightClickMenu(QWidget* widget)
    {
        const QPoint at(5, 5);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &click);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return {};
        auto shown = std::make_pair(Items(*menu), Texts(*menu));
        menu->close();
        UiWait::Until([] { return QApplication::activePopupWidget() == nullptr; });
        return shown;
    }
};

TEST_F(PanelMenus, EveryPanelMenuListsThePanelsAndBarsTickedWhileShown)
{
    ServiceScope<IMainFrame> asFrame(*frame);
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
        QStringList expectedTexts = Texts(*windowPanels);
        expectedTexts << QStringLiteral("-");
        for (const QString& text : Texts(*viewShow).mid(0, Texts(*viewShow).indexOf(QStringLiteral("-"))))
            expectedTexts << text;
        EXPECT_EQ(Texts(*popup), expectedTexts) << "round " << round;
        EXPECT_TRUE(expectedTexts.contains(QStringLiteral("Browser Toolbar")));

        // A right click on the menu bar, on every shown panel's caption, docked and floating, and on every
        // shown toolbar of the window shows that list; a toolbar adds its own commands after it.
        EXPECT_EQ(RightClickMenu(frame->menuBar()), std::make_pair(expected, expectedTexts)) << "round " << round;
        int captions = 0;
        Win32xx::CDocker* floating = nullptr;
        for (auto* docker : frame->findChildren<Win32xx::CDocker*>()) {
            if (!docker->isVisible() || docker->titleBarWidget() == nullptr || !docker->titleBarWidget()->isVisible())
                continue;
            ++captions;
            floating = docker;
            EXPECT_EQ(RightClickMenu(docker->titleBarWidget()), std::make_pair(expected, expectedTexts))
                << docker->GetCaption().toStdString() << " round " << round;
        }
        EXPECT_GE(captions, 2);
        if (round == 1) {
            ASSERT_NE(floating, nullptr);
            floating->setFloating(true);
            ASSERT_TRUE(UiWait::Until([floating] {
                return floating->isWindow() && floating->isVisible() && floating->titleBarWidget()->isVisible();
            }));
            EXPECT_EQ(RightClickMenu(floating->titleBarWidget()), std::make_pair(expected, expectedTexts));
        }
        auto withToolbarCommands = std::make_pair(expected, expectedTexts);
        withToolbarCommands.first.emplace_back(CustomizeToolbar, false);
        withToolbarCommands.first.emplace_back(LockToolbar, frame->GetCommandAction(LockToolbar)->isChecked());
        withToolbarCommands.second << QStringLiteral("-") << frame->GetCommandAction(CustomizeToolbar)->text()
                                   << frame->GetCommandAction(LockToolbar)->text();
        int toolbars = 0;
        int disabledButtons = 0;
        for (auto* toolbar : frame->findChildren<CMyToolBar*>()) {
            if (toolbar->parentWidget() != frame.get() || !toolbar->isVisible())
                continue;
            ++toolbars;
            EXPECT_EQ(RightClickMenu(toolbar), withToolbarCommands)
                << toolbar->windowTitle().toStdString() << " round " << round;
            // A disabled button, which takes the click itself, shows the same menu.
            for (auto* button : toolbar->findChildren<QToolButton*>()) {
                if (button->isVisible() && !button->isEnabled()) {
                    ++disabledButtons;
                    EXPECT_EQ(RightClickMenu(button), withToolbarCommands)
                        << button->toolTip().toStdString() << " round " << round;
                    break;
                }
            }
        }
        EXPECT_GE(toolbars, round + 1);
        EXPECT_GE(disabledButtons, 1);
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
