// Centring arithmetic, menu texts, dialog items, font lists and the clipboard.
#include "core/util/WindowHelpers.h"

#include "core/ids/CommandIds.h"
#include "platform/Clipboard.h"
#include "platform/Win32xx/WndBase.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Checks the window helpers on objects built in the test. Centring is pure arithmetic on sizes and
// rectangles, so it needs no window. The menu test builds one small menu and looks items up by
// command id, by position and by text; the last test uses a dialog, a font callback fed by hand
// and the clipboard.
TEST(WindowHelpers, CenterRectInBounds)
{
    struct Case { QSize size; QRect over; QRect bounds; QPoint result; };
    // The first case gives (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125; with odd sizes 149.5
    // and 124.5 come out as 150 and 125. In the third, centring gives 1750, 930, and the right and
    // bottom limits pull it back to 1920 - 200 = 1720 and 1080 - 200 = 880.
    const Case cases[] = {
        {{100, 50}, {0, 0, 400, 300}, {0, 0, 1920, 1080}, {150, 125}},
        {{101, 51}, {0, 0, 400, 300}, {0, 0, 1920, 1080}, {150, 125}},
        // Sticking out on the right and bottom: moved back inside.
        {{200, 200}, {1800, 1000, 100, 60}, {0, 0, 1920, 1080}, {1720, 880}},
        // Larger than the work area: the top-left corner wins.
        {{3000, 2000}, {0, 0, 400, 300}, {10, 20, 1920, 1080}, {10, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CenterRectInBounds(c.size, c.over, c.bounds), c.result);
}

TEST(WindowHelpers, MenuTexts)
{
    QMenu menu;
    QAction* save = menu.addAction(QStringLiteral("&Save\tCtrl+S"));
    // The command id is kept in the action's data, where the look-up by command finds it, also
    // inside submenus such as Tools.
    save->setData(40059);
    menu.addSeparator();
    QMenu* tools = menu.addMenu(QStringLiteral("&Tools"));
    tools->addAction(QStringLiteral("Run &Macro"))->setData(40200);
    menu.addAction(QStringLiteral("Help"));

    EXPECT_EQ(StripMenuText(QStringLiteral("&Save\tCtrl+S")), QStringLiteral("Save"));
    EXPECT_EQ(GetMenuItemTextClean(&menu, 40059, MenuLookup::ByCommand), QStringLiteral("Save"));
    EXPECT_EQ(GetMenuItemTextClean(&menu, 40200, MenuLookup::ByCommand), QStringLiteral("Run Macro"));
    // The separator was given no id and is found as 0; it has no text of its own, so a fixed name
    // is returned.
    EXPECT_EQ(GetMenuItemTextClean(&menu, 0, MenuLookup::ByCommand), QStringLiteral("Separator"));
    // This command is not in the menu at all, yet it has a fixed name, unlike the unknown 12345
    // below.
    EXPECT_EQ(GetMenuItemTextClean(&menu, CommandId::QuickSearchBox, MenuLookup::ByCommand), QStringLiteral("Quick Search ComboBox"));
    // Positions count from 0 and include the separator: Save, separator, Tools, Help.
    EXPECT_EQ(GetMenuItemTextClean(&menu, 2, MenuLookup::ByPosition), QStringLiteral("Tools"));
    EXPECT_EQ(GetMenuItemTextClean(&menu, 12345, MenuLookup::ByCommand), QString());
    EXPECT_EQ(FindSubMenuByText(&menu, QStringLiteral("Tools")), tools);
    // Help is a plain action without a submenu, so a matching text is not enough. The next check
    // shows that case matters.
    EXPECT_EQ(FindSubMenuByText(&menu, QStringLiteral("Help")), nullptr);
    EXPECT_EQ(FindSubMenuByText(&menu, QStringLiteral("tools")), nullptr);
    EXPECT_EQ(GetKeyNameCount(), 91);
}

TEST(WindowHelpers, DialogItemsFontsAndClipboard)
{
    QDialog dialog;
    auto* button = new QPushButton(&dialog);
    Win32xx::SetDlgCtrlID(button, 1001);
    EnableDlgItem(&dialog, 1001, false);
    EXPECT_FALSE(button->isEnabled());
    // No item has this id; the call must simply return.
    EnableDlgItem(&dialog, 9999, false);

    QStringList faces;
    // The context points to the list, so each accepted face is added to faces directly.
    FontEnumContext context{&faces, true, true};
    FontEnumProc(QStringLiteral("@Vertical"), false, true, context);
    FontEnumProc(QStringLiteral("Proportional"), false, false, context);
    FontEnumProc(QStringLiteral("Mono"), true, true, context);
    // The same face reported twice must be listed once.
    FontEnumProc(QStringLiteral("Mono"), true, true, context);
    context.includeTrueType = false;
    // This face passes the same flags as Mono and is left out only because includeTrueType has
    // been turned off.
    FontEnumProc(QStringLiteral("Scalable"), true, true, context);
    EXPECT_EQ(faces, QStringList{QStringLiteral("Mono")});

    EXPECT_FALSE(CopyTextToClipboard(QString()));
    // An assertion, since the next line reads what this call stored.
    ASSERT_TRUE(CopyTextToClipboard(QStringLiteral("/tmp/ä.txt")));
    EXPECT_EQ(Platform::ClipboardText(), QStringLiteral("/tmp/ä.txt"));
}

} // namespace
