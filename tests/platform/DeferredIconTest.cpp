// A deferred icon makes its look once, on first use, and copies share it.
#include "platform/DeferredIcon.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Counts calls of the maker function to show when a deferred icon is made. Copying and isNull()
// leave the count at 0; the first pixmap request, here through the copy, raises it to 1.
TEST(DeferredIcon, MadeOnceOnFirstUseAndSharedByCopies)
{
    int made = 0;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QIcon icon = DeferredIcon([&made, red] {
        ++made;
        return QIcon(red);
    });
    const QIcon copy = icon;
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(copy.pixmap(16, 16).toImage().pixel(4, 4), QColor(Qt::red).rgb());
    EXPECT_EQ(copy.availableSizes(), QList<QSize>{QSize(16, 16)});
    EXPECT_EQ(made, 1);
}

TEST(DeferredIcon, AskingWhetherItIsNullMakesNothingAndANullResultCountsOnceMade)
{
    int made = 0;
    const QIcon icon = DeferredIcon([&made] {
        ++made;
        return QIcon();
    });
    // Until it is made the icon reports not null, even though its maker will return a null one.
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(icon.pixmap(16, 16).isNull());
    EXPECT_TRUE(icon.isNull());
    EXPECT_EQ(made, 1);
}

} // namespace
