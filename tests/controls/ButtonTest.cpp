// Buttons: the arrow triangle's corners and where an arrow button shows its menu.
#include "controls/ArrowButton.h"

#include <gtest/gtest.h>

TEST(Buttons, ArrowCornersFollowTheDirection)
{
    // A 20 x 10 rectangle at (0, 0): up/down boxes (7,4)-(13,7), left/right boxes (9,2)-(12,8).
    const QRect r(0, 0, 20, 10);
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
    const QPoint origin = button.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(button.MenuAnchor(), origin + QPoint(0, 24));
    button.SetDirection(CArrowButton::Right);
    EXPECT_EQ(button.MenuAnchor(), origin + QPoint(30, 0));
    for (int direction : {CArrowButton::Up, CArrowButton::Left}) {
        button.SetDirection(direction);
        EXPECT_EQ(button.MenuAnchor(), origin);
    }
}
