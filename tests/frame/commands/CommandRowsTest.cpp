// The command rows and what a real main window builds from them agree: every item of the menu bar has
// its row and shows its caption and help, no row is left where a user cannot reach it, and the Panels
// submenu lists the registered panels.
#include "frame/MainFrame.h"

#include "core/ids/CommandIds.h"
#include "core/ids/CommandTable.h"
#include "core/services/Registries.h"
#include "frame/commands/CommandRouter.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <map>
#include <set>

namespace {

using namespace CommandId;

// The command items of a menu and its submenus, by id, and the submenus by their titles.
void Walk(const QMenu& menu, std::map<int, const QAction*>& items, std::map<QString, const QMenu*>& menus, int& twice)
{
    for (const QAction* action : menu.actions()) {
        if (action->menu() != nullptr) {
            menus[action->text()] = action->menu();
            Walk(*action->menu(), items, menus, twice);
        } else if (!action->isSeparator()) {
            twice += items.contains(action->data().toInt()) ? 1 : 0;
            items[action->data().toInt()] = action;
        }
    }
}

class CommandRows : public EmptyFrameTest {
protected:
    void SetUp() override
    {
        EmptyFrameTest::SetUp();
        for (const QAction* top : frame->menuBar()->actions()) {
            if (top->menu() != nullptr)
                Walk(*top->menu(), items, menus, twice);
        }
    }

    std::map<int, const QAction*> items;
    std::map<QString, const QMenu*> menus;
    int twice = 0;
};

TEST_F(CommandRows, EveryMenuItemIsARowWithItsCaptionAndHelp)
{
    ASSERT_GT(items.size(), 150u);
    EXPECT_EQ(twice, 0);
    for (const auto& [id, action] : items) {
        // A numbered family's items (recent files, tools, macros) share their family's help instead.
        const bool inFamily = std::any_of(std::begin(CommandRanges::kRouted), std::end(CommandRanges::kRouted),
                                          [id](const CommandRange& range) { return range.Contains(id); });
        if (inFamily && FindCommandInfo(id) == nullptr) {
            ASSERT_NE(CommandHelpText(id), nullptr) << id;
            EXPECT_EQ(action->statusTip(), QString::fromUtf8(CommandHelpText(id))) << id;
            continue;
        }
        const CommandInfo* row = FindCommandInfo(id);
        ASSERT_NE(row, nullptr) << id << " " << action->text().toStdString() << " is an item without a row";
        EXPECT_EQ(action->text(), QString::fromUtf8(row->caption)) << id;
        if (row->help != nullptr) {
            EXPECT_EQ(action->statusTip(), QString::fromUtf8(row->help)) << id;
        }
    }
}

TEST_F(CommandRows, EveryRowIsReachable)
{
    // A row without a menu item is still a command a shortcut can run (the Keyboard page lists it), or
    // a control that the Toolbar page puts on the bar by its picture (the quick search box).
    for (const CommandInfo& row : CommandTable()) {
        if (items.contains(row.id))
            continue;
        EXPECT_TRUE(frame->Router().HasHandler(row.id) || (row.id == QuickSearchBox && row.image >= 0))
            << row.id << " " << row.caption << " has neither a menu item nor a handler";
    }
}

TEST_F(CommandRows, ThePanelsSubmenuListsTheRegisteredPanels)
{
    ASSERT_TRUE(menus.contains(QStringLiteral("Panels")));
    const QMenu* panels = menus.at(QStringLiteral("Panels"));
    QStringList texts;
    std::set<int> shown;
    for (const QAction* action : panels->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        shown.insert(action->data().toInt());
    }
    EXPECT_EQ(texts, QStringList({"File List", "Function List", "File Explorer", "FTP Explorer", "Project",
                                  "Text Clips", "|", "Output", "FTP Task List", "Bookmark List", "|", "Code Library",
                                  "Code Snippets", "Comments", "|", "New Find Result Window"}));
    // Every registered panel with a show command is there, but the find results, which open anew.
    for (const IPanel* panel : Registries::Panels().Items()) {
        const int command = panel->Info().showCommand;
        if (command != 0) {
            EXPECT_EQ(shown.contains(command), command != ShowFindResult) << panel->Info().caption;
            // The item names the panel as its tab does.
            for (const QAction* action : panels->actions()) {
                if (action->data().toInt() == command) {
                    EXPECT_EQ(action->text(), QString::fromUtf8(panel->Info().caption));
                }
            }
        }
    }
}

} // namespace
