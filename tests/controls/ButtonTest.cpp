// Buttons: the arrow triangle's corners and where an arrow button shows its menu.
#include "controls/ColorButton.h"
#include "controls/IconButton.h"

#include <gtest/gtest.h>

// Tests button geometry by calling it directly and button looks by reading pixels. The arrow tests
// check a static polygon function and the menu anchor of a button placed on a host. The colour and
// flat tests grab the widget into an image, so they check what is drawn and not only what is
// stored.
TEST(Buttons, ArrowCornersFollowTheDirection)
{
    // A 20 x 10 rectangle at (0, 0): up/down boxes (7,4)-(13,7), left/right boxes (9,2)-(12,8).
    const QRect r(0, 0, 20, 10);
    // Polygons compare point by point, so corner order counts too: both ends of the base, then the
    // tip.
    EXPECT_EQ(CArrowButton::ArrowPolygon(r, CArrowButton::Down), QPolygon({{7, 4}, {13, 4}, {10, 7}}));
    EXPECT_EQ(CArrowButton::ArrowPolygon(r, CArrowButton::Up), QPolygon({{7, 7}, {13, 7}, {10, 4}}));
    EXPECT_EQ(CArrowButton::ArrowPolygon(r, CArrowButton::Left), QPolygon({{12, 2}, {12, 8}, {9, 5}}));
    EXPECT_EQ(CArrowButton::ArrowPolygon(r, CArrowButton::Right), QPolygon({{9, 2}, {9, 8}, {12, 5}}));
}

TEST(Buttons, MenusOpenBelowADownArrowBesideARightArrowAndAtTheCornerOtherwise)
{
    QWidget host;
    host.move(100, 100);
    CArrowButton button(CArrowButton::Down, &host);
    button.setGeometry(10, 20, 30, 24);
    // Taken from the button itself, so the expected anchors hold wherever the host window ends up.
    const QPoint origin = button.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(button.MenuAnchor(), origin + QPoint(0, 24));
    button.SetDirection(CArrowButton::Right);
    EXPECT_EQ(button.MenuAnchor(), origin + QPoint(30, 0));
    for (int direction : {CArrowButton::Up, CArrowButton::Left}) {
        button.SetDirection(direction);
        EXPECT_EQ(button.MenuAnchor(), origin);
    }
}

namespace {
bool HasColor(const QImage& image, QRgb color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, leaving only red, green and blue to compare.
            if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF))
                return true;
        }
    }
    return false;
}
} // namespace

TEST(Buttons, ADisabledColourButtonShowsNoSwatch)
{
    CColorButton button;
    button.resize(60, 24);
    // Red sits in the low byte here, while qRgb puts it in the high one.
    button.SetColor(0x0000FF); // red
    EXPECT_TRUE(HasColor(button.grab().toImage(), qRgb(255, 0, 0)));
    button.setEnabled(false);
    // The colour is still set; only the enabled state has changed.
    EXPECT_FALSE(HasColor(button.grab().toImage(), qRgb(255, 0, 0)));
}

TEST(Buttons, AFlatButtonIsOneFlatFaceEvenWhenFocused)
{
    QWidget host;
    CIconButton button(&host);
    button.resize(60, 24);
    button.SetFlat(true);
    host.show();
    button.setFocus();
    const QImage image = button.grab().toImage();
    const QRgb face = qRgb(0xD2, 0xD2, 0xD2);
    // Without text or icon every pixel is the flat face: no bevel and no focus frame.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, face & 0xFFFFFF) << x << "," << y;
    }
}
