// The popup-menu builder: item order, separators, sub-menus, return mode and shared command states.
#include "controls/ContextMenu.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "tests/support/UiWait.h"

#include <QAction>
#include <gtest/gtest.h>
#include <map>

namespace {

struct Shape {
    QString text;
    int id;
    QStringList sub; // texts of a sub-menu's items
};

// Reads the top level in display order and goes one level down, for texts only. Ids come from each
// action's data, and an action without a number there reads as 0.
std::vector<Shape> ShapeOf(QMenu* menu)
{
    std::vector<Shape> shape;
    for (QAction* a : menu->actions()) {
        Shape s{a->isSeparator() ? QStringLiteral("-") : a->text(), a->data().toInt(), {}};
        if (a->menu() != nullptr) {
            for (QAction* sub : a->menu()->actions())
                s.sub << sub->text();
        }
        shape.push_back(s);
    }
    return shape;
}

ContextMenuItem Item(int id, const QString& text, bool intoSub = false)
{
    ContextMenuItem item;
    item.id = id;
    item.text = text;
    item.intoSubMenu = intoSub;
    return item;
}

} // namespace

TEST(ContextMenu, BuildsItemsSeparatorsAndOneLevelSubMenus)
{
    CContextMenu menu;
    // The menu exists only once something has been appended.
    EXPECT_EQ(menu.GetHandle(), nullptr);
    menu.AppendItem(Item(100, "First"));
    // Id 0 makes a separator and its text is dropped; this is the "-" at index 2 below.
    menu.AppendItem(Item(0, "ignored"));
    // Id -1 opens a sub-menu, and the items marked intoSubMenu that follow go into the latest one
    // opened.
    menu.AppendItem(Item(-1, "Tools"));
    menu.AppendItem(Item(101, "In tools", true));
    menu.AppendItem(Item(102, "Also in tools", true));
    menu.AppendItem(Item(-1, "More"));
    menu.AppendItem(Item(103, "In more", true));
    menu.AppendItem(Item(104, "Last"));
    // Id -2 adds nothing, which the count of seven entries below confirms.
    menu.AppendItem(Item(-2, "nothing"));
    // Inserted by command: before "Last".
    ContextMenuItem before = Item(105, "Before last");
    // With byCommand set, position is the id of the item to insert before, not an index.
    before.position = 104;
    before.byCommand = true;
    menu.AppendItem(before);
    // Inserted by index: at the top.
    ContextMenuItem top = Item(106, "Top");
    top.position = 0;
    menu.AppendItem(top);

    ASSERT_NE(menu.GetHandle(), nullptr);
    const std::vector<Shape> shape = ShapeOf(menu.GetHandle());
    ASSERT_EQ(shape.size(), 7u);
    EXPECT_EQ(shape[0].text, "Top");
    EXPECT_EQ(shape[1].id, 100);
    EXPECT_EQ(shape[2].text, "-");
    EXPECT_EQ(shape[3].text, "Tools");
    EXPECT_EQ(shape[3].sub, QStringList({"In tools", "Also in tools"}));
    EXPECT_EQ(shape[4].text, "More");
    EXPECT_EQ(shape[4].sub, QStringList({"In more"}));
    EXPECT_EQ(shape[5].text, "Before last");
    EXPECT_EQ(shape[6].text, "Last");

    // Ids are found inside sub-menus as well: 101 is the first item of "Tools".
    menu.EnableItem(101, false);
    menu.CheckItem(103, true);
    // Index 3 is "Tools", after "Top", "First" and the separator.
    QMenu* tools = menu.GetHandle()->actions().at(3)->menu();
    EXPECT_FALSE(tools->actions().at(0)->isEnabled());
    menu.Destroy();
    EXPECT_EQ(menu.GetHandle(), nullptr);
}

TEST(ContextMenu, ReturnModeGivesTheChosenIdAndTexts)
{
    CContextMenu menu;
    // Dismissed: 0 and no text.
    menu.AppendItem(Item(200, "Open"));
    // Must be arranged before TrackPopup, which blocks until the popup is closed.
    UiWait::OnPopup([](QMenu* popup) { UiWait::SendKey(popup, Qt::Key_Escape); });
    EXPECT_EQ(menu.TrackPopup(QPoint(50, 50), true), 0);
    EXPECT_TRUE(menu.GetSelectedText().isEmpty());
    // Tracking discards the menu, so the next AppendItem starts an empty one. That is why index 1
    // below is "Save" and not a leftover.
    EXPECT_EQ(menu.GetHandle(), nullptr);

    // Chosen: the id, the whole text and the caption before the tab.
    menu.AppendItem(Item(200, "Open"));
    menu.AppendItem(Item(201, "Save\tCtrl+S"));
    UiWait::OnPopup([](QMenu* popup) {
        popup->setActiveAction(popup->actions().at(1));
        UiWait::SendKey(popup, Qt::Key_Return);
    });
    EXPECT_EQ(menu.TrackPopup(QPoint(50, 50), true), 201);
    EXPECT_EQ(menu.GetSelectedText(), "Save\tCtrl+S");
    EXPECT_EQ(menu.GetSelectedCaption(), "Save");
    EXPECT_EQ(menu.GetHandle(), nullptr);
}

TEST(ContextMenu, FollowsTheMainWindowsCommandsAndRoutesPlainChoices)
{
    QAction disabledCommand;
    disabledCommand.setEnabled(false);
    QAction checkedCommand;
    checkedCommand.setCheckable(true);
    checkedCommand.setChecked(true);
    // Counts the state updates and records the routed commands. Ids without an action give null,
    // as 302 does, and such an item stays usable.
    struct CommandFrame : NullMainFrame {
        std::map<int, QAction*> actions;
        int updates = 0;
        std::vector<int> routed;
        void UpdateCommandStates() override { ++updates; }
        QAction* GetCommandAction(int id) override { return actions.count(id) != 0 ? actions.at(id) : nullptr; }
        void SendCommand(int id) override { routed.push_back(id); }
    } frame;
    frame.actions = {{300, &disabledCommand}, {301, &checkedCommand}};
    ServiceScope<IMainFrame> installed(frame);

    CContextMenu& menu = SharedContextMenu();
    menu.AppendItem(Item(300, "Cut"));
    menu.AppendItem(Item(301, "Word Wrap"));
    menu.AppendItem(Item(302, "Other"));
    bool cutEnabled = true;
    bool wrapChecked = false;
    // The states are read while the popup is open, because the menu is gone once TrackPopup
    // returns.
    UiWait::OnPopup([&](QMenu* popup) {
        cutEnabled = popup->actions().at(0)->isEnabled();
        wrapChecked = popup->actions().at(1)->isChecked();
        popup->setActiveAction(popup->actions().at(2));
        UiWait::SendKey(popup, Qt::Key_Return);
    });
    // With false the choice goes to the main frame through SendCommand, and the result only has to
    // be non-zero.
    EXPECT_NE(menu.TrackPopup(QPoint(10, 10), false), 0);
    // One popup asks for one refresh of the command states.
    EXPECT_EQ(frame.updates, 1);
    EXPECT_FALSE(cutEnabled);
    EXPECT_TRUE(wrapChecked);
    EXPECT_EQ(frame.routed, std::vector<int>({302}));
}

// A menu that numbers its own items (projects, favourites, history) is not greyed by a main-window command
// of the same number and names no icon for it; the next menu follows the main window again.
TEST(ContextMenu, AMenuNumberingItsOwnItemsIgnoresTheMainWindowsNamesakes)
{
    QAction disabledCommand;
    disabledCommand.setEnabled(false);
    struct CommandFrame : NullMainFrame {
        QAction* action = nullptr;
        std::vector<int> icons;
        // Id 1 is also the number of the menu's own item, so the disabled action would grey it if
        // the menu looked it up.
        QAction* GetCommandAction(int id) override { return id == 1 ? action : nullptr; }
        void AddMenuIconFromResource(int id, int) override { icons.push_back(id); }
    } frame;
    frame.action = &disabledCommand;
    ServiceScope<IMainFrame> installed(frame);

    CContextMenu& menu = SharedContextMenu();
    std::vector<bool> enabled;
    // The order matters: the second pass does not call NumberItemsLocally, so it shows that the
    // setting lasts for one menu only.
    for (const bool ownNumbers : {true, false}) {
        if (ownNumbers)
            menu.NumberItemsLocally();
        ContextMenuItem item = Item(1, "New Project...");
        item.icon = 317;
        menu.AppendItem(item);
        UiWait::OnPopup([&enabled](QMenu* popup) {
            enabled.push_back(popup->actions().at(0)->isEnabled());
            UiWait::SendKey(popup, Qt::Key_Escape);
        });
        menu.TrackPopup(QPoint(10, 10), true);
    }
    EXPECT_EQ(enabled, (std::vector<bool>{true, false}));
    // Two menus were shown but only one icon was requested, by the second, which follows the main
    // window.
    EXPECT_EQ(frame.icons, std::vector<int>({1}));
}
