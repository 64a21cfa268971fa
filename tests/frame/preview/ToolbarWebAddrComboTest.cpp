// The browser toolbar's address box: Enter visits the typed address once and keeps it once in the
// history; an address chosen from the list is visited too.
#include "frame/preview/ToolbarWebAddrCombo.h"

#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(WebAddressBox, EnterVisitsOnceAndAChoiceVisitsToo)
{
    std::vector<QUrl> visited;
    CToolbarWebAddrCombo box([&visited](const QUrl& url) { visited.push_back(url); });
    const auto enter = [&box](const QString& text) {
        box.lineEdit()->setText(text);
        UiWait::SendKey(box.lineEdit(), Qt::Key_Return);
    };
    enter(QStringLiteral("example.org/a"));
    enter(QStringLiteral("example.org/a"));
    enter(QStringLiteral("/tmp/page.html"));
    enter(QStringLiteral("   "));
    ASSERT_EQ(visited.size(), 3u);
    EXPECT_EQ(visited[0], QUrl(QStringLiteral("http://example.org/a")));
    EXPECT_EQ(visited[2], QUrl::fromLocalFile(QStringLiteral("/tmp/page.html")));
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(0), QStringLiteral("/tmp/page.html"));
    emit box.activated(1);
    ASSERT_EQ(visited.size(), 4u);
    EXPECT_EQ(visited[3], QUrl(QStringLiteral("http://example.org/a")));
}

} // namespace
