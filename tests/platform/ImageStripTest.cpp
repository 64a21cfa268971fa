// Pictures drawn one at a time from a strip match the same pictures cut from the whole strip.
#include "platform/Win32xx/ImageStrip.h"

#include "platform/Win32xx/Resource.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr QRgb kMask = qRgb(0xC0, 0xC0, 0xC0);

TEST(ImageStrip, EachPictureMatchesTheWholeStripCut)
{
    // The command strip, a tool bar strip, the file-type strip and the tag-kind strips (all SVG).
    for (int id : {41, 238, 1032, 1037, 1071}) {
        const QList<QPixmap> whole = Win32xx::CutImageStrip(Win32xx::LoadBitmapResource(id), 16, kMask);
        Win32xx::ImageStrip strip(id, 16, kMask);
        ASSERT_GT(whole.size(), 2) << id;
        ASSERT_EQ(strip.Count(), whole.size()) << id;
        // First, a middle one, the last; asked twice to hit the kept copy.
        for (qsizetype index : {qsizetype(0), whole.size() / 2, whole.size() - 1, whole.size() / 2}) {
            const QImage expected = whole.at(index).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage drawn = strip.Picture(int(index)).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(drawn, expected) << id << " picture " << index;
        }
        EXPECT_TRUE(strip.Picture(-1).isNull()) << id;
        EXPECT_TRUE(strip.Picture(strip.Count()).isNull()) << id;
    }
}

TEST(ImageStrip, IconsAreNullOutsideTheStripAndGreyWhenDisabled)
{
    const auto strip = std::make_shared<Win32xx::ImageStrip>(41, 16, kMask);
    const auto missing = std::make_shared<Win32xx::ImageStrip>(99999, 16, kMask);
    EXPECT_EQ(missing->Count(), 0);
    EXPECT_TRUE(Win32xx::ImageStrip::Icon(missing, 0).isNull());
    EXPECT_TRUE(Win32xx::ImageStrip::Icon(strip, -1).isNull());
    EXPECT_TRUE(Win32xx::ImageStrip::Icon(strip, strip->Count()).isNull());

    const QIcon icon = Win32xx::ImageStrip::Icon(strip, 1);
    ASSERT_FALSE(icon.isNull());
    const QImage normal = icon.pixmap(16, 16).toImage();
    const QImage disabled = icon.pixmap(16, 16, QIcon::Disabled).toImage();
    EXPECT_EQ(normal.size(), QSize(16, 16));
    EXPECT_EQ(normal.convertToFormat(QImage::Format_ARGB32), strip->Picture(1).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_NE(disabled, normal);
}

} // namespace
