// The command table, the main menu built from it and the shared actions.
#include "frame/commands/CommandActions.h"
#include "frame/commands/KeyPreTranslator.h"
#include "frame/commands/MainMenu.h"

#include "core/ids/CommandIds.h"
#include "core/ids/CommandTable.h"
#include "core/settings/Accelerators.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <gtest/gtest.h>

#include <set>

namespace {

using namespace CommandId;

// Flattens the layout depth first, so the ids come out in the order a user reads the menus. It
// appends to whatever the list already holds. Submenu titles and separators add nothing, which
// leaves just the nodes that stand for a command.
void CollectMenuIds(const std::vector<MenuNode>& nodes, std::vector<int>& ids)
{
    for (const MenuNode& node : nodes) {
        if (node.IsSubMenu())
            CollectMenuIds(node.children, ids);
        else if (!node.IsSeparator())
            ids.push_back(node.id);
    }
}

// The title must match exactly, ampersand included: "&File" finds the menu, "File" does not. No
// match gives null, so callers assert on the result before they use it.
QMenu* MenuTitled(QMenuBar& bar, const QString& title)
{
    for (QAction* action : bar.actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// Separators turn into "|", so one list comparison checks the grouping of the items as well as
// their order.
QStringList TextsOf(const QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

TEST(CommandTable, EveryMenuItemHasOneEntryAndAppearsOnce)
{
    std::vector<int> ids;
    CollectMenuIds(MainMenuLayout(), ids);
    std::set<int> seen;
    for (int id : ids) {
        EXPECT_NE(FindCommandInfo(id), nullptr) << id;
        EXPECT_TRUE(seen.insert(id).second) << id << " stands twice in the menu";
    }
    // Every table entry is a known command, so a mistyped id shows here.
    std::set<int> known(std::begin(kFrameIds), std::end(kFrameIds));
    // Of the recent files range just the first id is allowed, so a table row for a later id in
    // that range fails below.
    known.insert(CommandRanges::RecentFiles.first);
    for (const CommandInfo& info : CommandTable())
        EXPECT_TRUE(known.contains(info.id)) << info.id << " " << info.caption;
}

TEST(CommandTable, ImagesAndShortcutsNameKnownCommands)
{
    // Indices count from 0, so 99 pictures end at 98, which is the index expected of HelpHome.
    EXPECT_EQ(CommandImageTable().size(), 99u);
    EXPECT_EQ(CommandImageIndex(New), 1);
    EXPECT_EQ(CommandImageIndex(HelpHome), 98);
    EXPECT_EQ(CommandImageIndex(1), -1);  // the place-holder names no command
    EXPECT_EQ(CommandImageIndex(FileSummary), -1);
    EXPECT_EQ(DefaultShortcuts().size(), 62u);
    for (const DefaultShortcut& entry : DefaultShortcuts()) {
        EXPECT_NE(FindCommandInfo(entry.id), nullptr) << entry.keys;
        const QKeySequence keys(QString::fromLatin1(entry.keys), QKeySequence::PortableText);
        // A count of 1 rules out both an empty text, which counts 0, and a chord of several
        // presses such as "Ctrl+K, Ctrl+C", which counts 2. A key name that Qt cannot read shows
        // up as Key_unknown in the next check.
        EXPECT_EQ(keys.count(), 1) << entry.keys;
        EXPECT_NE(keys[0].key(), Qt::Key_unknown) << entry.keys;
    }
    // Two commands carry Ctrl+N, so the keys themselves cannot be required to be unique. What must
    // differ is each key's place in the lookup order, which the next test checks.
    EXPECT_STREQ(DefaultShortcutOf(NextCandidate), "Ctrl+N");
    EXPECT_STREQ(DefaultShortcutOf(New), "Ctrl+N");
    EXPECT_EQ(DefaultShortcutOf(Exit), nullptr);
}

TEST(CommandTable, NoIdTwiceAndEveryMenuCommandsRowIsComplete)
{
    std::set<int> ids;
    std::set<int> images;
    std::set<int> keyOrders;
    for (const CommandInfo& row : CommandTable()) {
        EXPECT_TRUE(ids.insert(row.id).second) << row.id << " has two rows";
        // A negative index means the row has no picture. Many rows may have none, so they stay out
        // of the check for duplicates.
        if (row.image >= 0) {
            EXPECT_TRUE(images.insert(row.image).second) << row.caption << " shares picture " << row.image;
            EXPECT_GE(row.image, 1) << row.caption << ": the first picture names no command";
        }
        // A key has its place in the lookup order, and no place stands without a key.
        EXPECT_EQ(row.shortcut.keys == nullptr, row.shortcut.order < 0) << row.caption;
        if (row.shortcut.keys == nullptr)
            continue;
        EXPECT_TRUE(keyOrders.insert(row.shortcut.order).second) << row.caption << " shares its key's place";
        const QKeySequence keys(QString::fromLatin1(row.shortcut.keys), QKeySequence::PortableText);
        EXPECT_TRUE(Accelerators::AccelFromKeySequence(keys, static_cast<quint16>(row.id)).has_value())
            << row.caption << " " << row.shortcut.keys << " has no accelerator entry";
    }
    // The places make one list without gaps.
    ASSERT_FALSE(keyOrders.empty());
    // The places are distinct and not negative, so they are gapless exactly when the highest one
    // plus 1 equals their number. Places 0, 1, 2 give 3 for 3 keys, while 0, 1, 3 give 4 for 3
    // keys and fail. The assertion above keeps rbegin from being read on an empty set.
    EXPECT_EQ(*keyOrders.rbegin() + 1, static_cast<int>(keyOrders.size()));

    std::vector<int> menuIds;
    CollectMenuIds(MainMenuLayout(), menuIds);
    for (int id : menuIds) {
        const CommandInfo* row = FindCommandInfo(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_NE(row->caption, nullptr) << id;
        // A caption of nothing but ampersands and blanks would show as an empty item, so both are
        // stripped before the test. A null caption becomes an empty string here and fails as well,
        // without a crash.
        EXPECT_FALSE(QString::fromUtf8(row->caption).remove(u'&').trimmed().isEmpty()) << id;
    }
}

// Stands in for the frame: one callback logs the ids that are triggered, the other answers from a
// plain set which commands have a handler. Both callbacks capture this and use the two containers,
// which are therefore declared before the actions. The menu bar is filled in the constructor body,
// once all members exist.
struct MenuFixture {
    std::set<int> routable = {New, Save, Undo, CommandRanges::RecentFiles.first};
    std::vector<int> triggered;
    CommandActions actions{[this](int id) { triggered.push_back(id); },
                           [this](int id) { return routable.contains(id); }};
    QMenuBar bar;

    MenuFixture() { actions.BuildMenuBar(&bar, MainMenuLayout()); }
};

TEST(MainMenu, ShowsTheSubmenusInOrder)
{
    MenuFixture f;
    QStringList titles;
    for (QAction* action : f.bar.actions())
        titles << action->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Search", "&Bookmark", "&View", "F&ormat", "&Tools", "&Macro",
                                   "&Window", "&Help"}));
    QMenu* file = MenuTitled(f.bar, "&File");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(TextsOf(file),
              QStringList({"&New", "&Open...", "Re&load", "|", "&Close", "Cl&ose All", "&Close All but This", "|",
                           "&Save", "Save &As...", "Sav&e All", "|", "Export As HTML File...", "Print...", "|",
                           "Recent Files", "|", "Open All Recent Files", "Empty Recent File List", "|", "E&xit"}));
    QMenu* window = MenuTitled(f.bar, "&Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextsOf(window).last(), "Lock Panel Layout");
    EXPECT_TRUE(TextsOf(window).contains("Panels"));
}

TEST(MainMenu, ActionsAreSharedAndOnlyRoutableCommandsAreEnabled)
{
    MenuFixture f;
    QAction* save = f.actions.Find(Save);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save, f.actions.Action(Save));
    EXPECT_EQ(save->data().toInt(), Save);
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(f.actions.Find(Undo)->isEnabled());  // grayed at start although it has a handler
    EXPECT_FALSE(f.actions.Find(Exit)->isEnabled());  // no handler yet

    save->trigger();
    f.actions.Find(Exit)->trigger();  // disabled: nothing
    // Exactly one entry proves two things: Save ran once, and triggering the disabled Exit added
    // nothing.
    EXPECT_EQ(f.triggered, std::vector<int>{Save});

    CommandStates states;
    states.enabled = {{Undo, true}, {Save, false}, {Close, true}};
    states.checked = {{FullScreen, true}};
    // An action ends up enabled when the states ask for it and a handler exists. Undo meets both
    // conditions, Save is asked off although it is routable, and Close is asked on but is missing
    // from the routable set.
    f.actions.Apply(states);
    EXPECT_TRUE(f.actions.Find(Undo)->isEnabled());
    EXPECT_FALSE(f.actions.Find(Save)->isEnabled());
    EXPECT_FALSE(f.actions.Find(Close)->isEnabled());  // still no handler
    EXPECT_TRUE(f.actions.Find(New)->isEnabled());     // untouched by the states
    EXPECT_TRUE(f.actions.Find(FullScreen)->isChecked());
}

TEST(KeyPreTranslator, CtrlTabInsideTheWindowSwitchesTabs)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    QWidget otherWindow;
    auto* otherEdit = new QLineEdit(&otherWindow);
    int switches = 0;
    KeyPreTranslator translator(&window, [&switches] { ++switches; });

    const auto press = [](QWidget* target, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Tab, modifiers);
        // sendEvent delivers before it returns, so the event can live on the stack and the counter
        // can be read right after each press. The windows need not be shown or focused.
        QApplication::sendEvent(target, &event);
    };
    press(edit, Qt::ControlModifier);
    EXPECT_EQ(switches, 1);
    press(edit, Qt::NoModifier);
    press(edit, Qt::ControlModifier | Qt::ShiftModifier);
    press(otherEdit, Qt::ControlModifier);
    // The count stays at 1 because each of the three presses misses one condition: the first has
    // no Ctrl, the second adds Shift, and the third goes to a widget in another window.
    EXPECT_EQ(switches, 1);
}

} // namespace
