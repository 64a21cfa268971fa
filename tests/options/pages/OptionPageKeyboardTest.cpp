// The Keyboard page: shortcut texts, list edits, the capture edit, and assigning with conflicts.
#include "options/pages/OptionPageKeyboard.h"

#include "core/settings/AppSettings.h"
#include "core/settings/ShortcutList.h"
#include "core/util/AppGlobals.h"
#include "options/pages/MyHotKey.h"
#include "platform/Win32xx/WndBase.h"
#include "tests/support/TestSupport.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace Accelerators;
using TestSupport::MessageCapture;

namespace {

// Adds FVIRTKEY, which marks the key as a virtual-key code. For letters and digits that code
// equals the character, so 'K' can be passed as it is.
AccelEntry Entry(quint8 flags, quint16 key, quint16 command)
{
    return AccelEntry{static_cast<quint8>(flags | FVIRTKEY), key, command};
}

// Puts the process-wide shortcut lists back after each test.
class ShortcutLists : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a test that stops early cannot leave its shortcuts to the
    // next one.
    void TearDown() override
    {
        CurrentList() = m_current;
        DefaultList() = m_defaults;
    }

private:
    // Both copies are made when the fixture is constructed, before the test body can change the
    // lists.
    std::vector<AccelEntry> m_current = CurrentList();
    std::vector<AccelEntry> m_defaults = DefaultList();
};

} // namespace

TEST(ShortcutText, EveryKeyNameAndModifierSetRoundTrips)
{
    ASSERT_EQ(KeyNames().size(), 91u);
    // The first row is left out. The other 90 rows with 8 modifier sets and 2 text forms make 1440
    // round trips.
    for (const KeyName& row : KeyNames().subspan(1)) {
        for (quint8 mods = 0; mods < 8; ++mods) {
            AccelEntry entry;
            // The three low bits of mods switch Alt, Ctrl and Shift, so 5 means Alt and Shift.
            // FVIRTKEY is not set, because the parser returns the modifiers alone and the entries
            // are compared whole.
            entry.flags = static_cast<quint8>(((mods & 1) ? FALT : 0) | ((mods & 2) ? FCONTROL : 0) | ((mods & 4) ? FSHIFT : 0));
            entry.key = row.key;
            for (const bool compact : {false, true}) {
                const QString text = FormatShortcutText(entry, compact);
                EXPECT_EQ(ParseShortcutText(text), entry) << text.toStdString();
            }
        }
    }
}

TEST(ShortcutText, ReadsTheSpacedAndCompactForms)
{
    // unknown is the key name that was not recognised. The modifiers before it are still returned,
    // and the key is 0. The main minus (189) and the keypad minus (109) have different names, so
    // they must not be mixed up.
    struct Case { const char* text; quint8 flags; quint16 key; const char* unknown; };
    const Case cases[] = {
        {"None", 0, 0, ""},
        {"Ctrl + Page up", FCONTROL, 33, ""},
        {"Ctrl + Numpad 0", FCONTROL, 96, ""},
        {"Alt+Shift+End", FALT | FSHIFT, 35, ""},
        {"Ctrl + -", FCONTROL, 189, ""},
        {"Ctrl + Num -", FCONTROL, 109, ""},
        {"Ctrl + k", FCONTROL, 0, "k"},  // names match with case
        {"Shift + Pause", FSHIFT, 0, "Pause"},
    };
    for (const Case& c : cases) {
        QString unknown;
        const AccelEntry entry = ParseShortcutText(QString::fromLatin1(c.text), &unknown);
        EXPECT_EQ(entry.flags, c.flags) << c.text;
        EXPECT_EQ(entry.key, c.key) << c.text;
        EXPECT_EQ(unknown, QString::fromLatin1(c.unknown)) << c.text;
    }
    // The text lists Alt, Ctrl and Shift in that fixed order, whatever the order in the
    // expression. The FVIRTKEY that Entry adds leaves no trace in it.
    EXPECT_EQ(FormatShortcutText(Entry(FCONTROL | FALT | FSHIFT, 'K', 1), false), QStringLiteral("Alt + Ctrl + Shift + K"));
    EXPECT_EQ(FormatShortcutText(Entry(FCONTROL, 'F', 1), true), QStringLiteral("Ctrl+F"));
}

TEST(ShortcutText, SetAndRemoveKeepOneEntryPerCommand)
{
    const std::vector<AccelEntry> start = {Entry(FCONTROL, 'A', 1), Entry(FCONTROL, 'B', 2)};
    struct Case { const char* what; AccelEntry set; std::vector<AccelEntry> expected; };
    const Case cases[] = {
        {"overwrite in place", Entry(FALT, 'X', 1), {Entry(FALT, 'X', 1), Entry(FCONTROL, 'B', 2)}},
        {"append", Entry(0, 'F', 3), {start[0], start[1], Entry(0, 'F', 3)}},
        {"empty removes", AccelEntry{0, 0, 1}, {start[1]}},
        {"empty for a command without one", AccelEntry{0, 0, 3}, start},
    };
    for (const Case& c : cases) {
        std::vector<AccelEntry> list = start;
        // Entries are matched by command, not by key. Command 1 keeps its place in the list when
        // its key changes, an unlisted command goes to the end, and key 0 removes the entry, or
        // does nothing when there is none.
        SetShortcut(list, c.set);
        EXPECT_EQ(list, c.expected) << c.what;
    }
    std::vector<AccelEntry> list = start;
    RemoveShortcut(list, 2);
    // Command 7 has no entry, so this call must leave the list alone.
    RemoveShortcut(list, 7);
    EXPECT_EQ(list, std::vector<AccelEntry>{start[0]});
}

TEST(MyHotKey, ShowsTheKeysPressed)
{
    // A plain K leaves "before" in place, since a letter without modifiers is ignored, while
    // Backspace clears to None. Shifted symbols are shown by their base key: an exclamation mark
    // reads as Shift + 1 and an opening brace as [. A modifier on its own shows the unfinished
    // text "Ctrl + ".
    struct Case { Qt::Key key; Qt::KeyboardModifiers mods; const char* text; };
    const Case cases[] = {
        {Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl + Shift + K"},
        {Qt::Key_K, Qt::NoModifier, "before"},
        {Qt::Key_Backspace, Qt::NoModifier, "None"},
        {Qt::Key_F5, Qt::NoModifier, "F5"},
        {Qt::Key_Home, Qt::NoModifier, "Home"},
        {Qt::Key_Exclam, Qt::ShiftModifier, "Shift + 1"},
        {Qt::Key_BraceLeft, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl + Shift + ["},
        {Qt::Key_Control, Qt::ControlModifier, "Ctrl + "},
        {Qt::Key_Tab, Qt::ControlModifier, "Ctrl + Tab"},
    };
    for (const Case& c : cases) {
        // A new edit for each case, filled with a marker text, tells an ignored key from one that
        // sets the text.
        CMyHotKey edit;
        edit.setText(QStringLiteral("before"));
        QTest::keyClick(&edit, c.key, c.mods);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.text)) << c.text;
    }
}

TEST_F(ShortcutLists, AssigningATakenKeyAsksAndOkStoresTheWholeList)
{
    AppSettings settings;
    SettingsScope scope(settings);
    QMainWindow window;
    QMenu* edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    // The command number travels as the action's data, which is how a menu entry is tied to a
    // shortcut entry.
    const auto add = [&](QMenu* menu, const char* text, int id) { menu->addAction(QString::fromLatin1(text))->setData(id); };
    add(edit, "&Find...", 40105);
    add(edit, "&Replace...", 40126);
    QMenu* sub = edit->addMenu(QStringLiteral("&More"));
    add(sub, "Go &To Line...", 40119);
    add(sub, "Recent", 70);  // recent files never listed
    // The page takes its commands from the main window's menus, so the handle must be set before
    // Build. The old handle goes back at the end, because window lives only as long as this test.
    QWidget* previousMain = std::exchange(MainWindowHandle, &window);
    // Go To Line gets no default on purpose; the later call to Default for it needs a command
    // without one.
    DefaultList() = {Entry(FCONTROL, 'F', 40105), Entry(FCONTROL, 'H', 40126)};
    CurrentList() = DefaultList();

    COptionPageKeyboard page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    auto* subMenus = qobject_cast<QTreeWidget*>(Win32xx::FindDlgItem(widget.get(), COptionPageKeyboard::kSubMenusId));
    auto* hotKey = qobject_cast<CMyHotKey*>(Win32xx::FindDlgItem(widget.get(), COptionPageKeyboard::kHotKeyId));
    // Find, Replace and Go To Line. The nested menu is flattened into the same list, and neither
    // the menu title nor the recent file gets a row.
    ASSERT_EQ(subMenus->topLevelItemCount(), 3);
    EXPECT_EQ(subMenus->topLevelItem(2)->text(0), QStringLiteral("Go To Line..."));
    // Build selects the first command, so its key is shown at once.
    EXPECT_EQ(hotKey->text(), QStringLiteral("Ctrl + F"));

    // Replace takes Ctrl+F: the question names Find; No keeps both and shows Replace's key again.
    subMenus->setCurrentItem(subMenus->topLevelItem(1));
    hotKey->setText(QStringLiteral("Ctrl + F"));
    {
        MessageCapture capture(Platform::IdNo);
        page.Assign();
        ASSERT_EQ(capture.Messages().size(), 1u);
        EXPECT_TRUE(capture.Texts().front().contains(QStringLiteral("\"Find...\"")));
    }
    EXPECT_EQ(CurrentList(), DefaultList());
    EXPECT_EQ(hotKey->text(), QStringLiteral("Ctrl + H"));
    EXPECT_FALSE(page.HasChanges());
    hotKey->setText(QStringLiteral("Ctrl + F"));
    {
        MessageCapture capture(Platform::IdYes);
        page.Assign();
    }
    // Yes takes Ctrl+F away from Find, and Replace's own Ctrl+H is overwritten, so two entries
    // become one.
    EXPECT_EQ(CurrentList(), (std::vector<AccelEntry>{Entry(FCONTROL, 'F', 40126)}));

    // The same key again for the same command asks nothing; Default puts back its default.
    page.Assign();
    page.Default();
    // Default acts on the selected command only: Replace is back on Ctrl+H, but Find stays without
    // a key.
    EXPECT_EQ(CurrentList(), (std::vector<AccelEntry>{Entry(FCONTROL, 'H', 40126)}));
    subMenus->setCurrentItem(subMenus->topLevelItem(2));
    page.Default();  // no default and none now: nothing changes
    EXPECT_EQ(CurrentList().size(), 1u);

    page.Apply();
    EXPECT_EQ(settings.keyboardText, FormatKeyboardText(CurrentList()));
    // Unlike Default, this puts back the list for all commands. The stored text is parsed again
    // and compared with the defaults, which include Find's Ctrl+F.
    page.ResetAll();
    page.Apply();
    EXPECT_EQ(ParseKeyboardText(settings.keyboardText, {}), DefaultList());
    MainWindowHandle = previousMain;
}
