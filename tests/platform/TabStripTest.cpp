// A crowded tab strip keeps enough of each name to tell the tabs apart (a remote one's site beside it),
// and scrolls.
#include "platform/Win32xx/Tab.h"

#include <QApplication>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(TabStrip, CrowdedTabsKeepTheirShortNamesWholeAndScroll)
{
    Win32xx::CTab tabs;
    tabs.resize(400, 200);
    // A remote document's tab names its site after the file name.
    const QStringList names = {QStringLiteral("unit.cpp"), QStringLiteral("unit.h"), QStringLiteral("util.cpp"),
                               QStringLiteral("readme.txt (site A)")};
    for (int round = 0; round < 6; ++round) {
        for (const QString& name : names)
            tabs.AddTabPage(nullptr, name, -1);
    }
    const QString longName = QStringLiteral("a_rather_long_module_name_for_testing.cpp");
    tabs.AddTabPage(nullptr, longName, -1);
    tabs.show();
    QApplication::processEvents();
    const QTabBar* bar = tabs.GetTabBar();
    const QFontMetrics metrics = bar->fontMetrics();
    for (int i = 0; i + 1 < bar->count(); ++i)
        EXPECT_GE(bar->tabRect(i).width(), metrics.horizontalAdvance(bar->tabText(i))) << i;
    // A long name keeps a readable part of itself.
    EXPECT_GE(bar->tabRect(bar->count() - 1).width(), metrics.horizontalAdvance(longName.left(16)));
    bool scrolls = false;
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
        scrolls = scrolls || arrow->isVisible();
    EXPECT_TRUE(scrolls);
}

} // namespace
