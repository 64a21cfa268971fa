// The panels' toolbar strips hold one drawn picture per button, and their tab and menu icons exist.
#include "platform/Win32xx/ImageStrip.h"
#include "platform/Win32xx/Resource.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kMask = qRgb(0xC0, 0xC0, 0xC0);

// At least a few pixels of the picture are drawn: a picture placed outside its strip cell is blank.
bool IsDrawn(const QImage& image)
{
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    return opaque >= 12;
}

TEST(PanelPictures, StripsHaveOneDrawnPicturePerButton)
{
    const struct {
        int bitmapId;
        int pictures;
    } strips[] = {{320, 2}, {1033, 5}, {1034, 4}, {1036, 7}, {1476, 1}};
    for (const auto& expected : strips) {
        Win32xx::ImageStrip strip(expected.bitmapId, 16, kMask);
        ASSERT_EQ(strip.Count(), expected.pictures) << expected.bitmapId;
        for (int index = 0; index < expected.pictures; ++index) {
            const QImage picture = strip.Picture(index).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_TRUE(IsDrawn(picture)) << expected.bitmapId << " picture " << index;
        }
    }
}

TEST(PanelPictures, TabAndMenuIconsAreDrawnAtEverySize)
{
    // Tabs and panel menus; the clip editor's and the code library's items; the explorer's and the favourites'
    // popup items; dialog banners and buttons; the Comments pad's and the File List's own pictures.
    for (int id : {109, 126, 129, 139, 144, 165, 176, 293, 317, 318, 319, 101, 115, 116, 117, 152, 158, 166, 296, 297,
                   298, 106, 112, 114, 122, 156, 157, 160, 162, 170, 286, 130, 167, 169, 186, 272, 273, 275, 276, 277,
                   279, 280, 281, 282, 284, 285, 287, 288, 294, 1448, 1449}) {
        const QIcon icon = Win32xx::LoadIconResource(id);
        ASSERT_FALSE(icon.isNull()) << id;
        for (int size : {16, 32})
            EXPECT_TRUE(IsDrawn(icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32))) << id << " at " << size;
    }
}

} // namespace
