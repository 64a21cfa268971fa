// The skins' colour records, and the bars drawn in them.
#include "frame/skins/FrameSkin.h"

#include "frame/skins/FlatThemeStyle.h"
#include "frame/statusbar/MyStatusBar.h"
#include "platform/Win32xx/WndBase.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

using Win32xx::ColorFromRef;

// A plain TEST, not AppliedSkin: it only asks SkinThemeFor for records and never applies a skin,
// so there is no system look to restore.
TEST(Skins, EachSkinGivesItsRecords)
{
    struct Case {
        int skin;
        bool themed;
        quint32 rebarBkgnd1, menuPressed1, toolbarHot1, statusBkgnd1;
    };
    // The last two rows are numbers without a skin of their own, 7 and -1. They must come out like
    // SkinSystem: not themed, with the compared colours zero.
    const Case cases[] = {
        {SkinBlue, true, 0xFFD3B1, 0xFFFAF0, 0xCCF5FF, 0xFFD3B1},
        {SkinGrey, true, 0xC8D0D4, 0xBEC4C8, 0xD2BDB6, 0xC8D0D4},
        {SkinOlive, true, 0xD7E5E5, 0xFBFEFE, 0xEED2C1, 0xD7E5E5},
        {SkinSystem, false, 0, 0, 0, 0},
        {7, false, 0, 0, 0, 0},
        {-1, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const SkinTheme theme = SkinThemeFor(c.skin, 0xF0F0F0);
        EXPECT_EQ(theme.themed, c.themed) << c.skin;
        EXPECT_EQ(theme.rebar.useThemes, c.themed) << c.skin;
        EXPECT_EQ(theme.rebar.bkgnd1, c.rebarBkgnd1) << c.skin;
        EXPECT_EQ(theme.menu.pressed1, c.menuPressed1) << c.skin;
        EXPECT_EQ(theme.toolbar.hot1, c.toolbarHot1) << c.skin;
        EXPECT_EQ(theme.status.bkgnd1, c.statusBkgnd1) << c.skin;
        // This one tells something about the unthemed rows: their second rebar colour must be the
        // 0xF0F0F0 passed in as the second argument. The table holds no value for themed rows, so
        // those are compared with themselves.
        EXPECT_EQ(theme.rebar.bkgnd2, c.themed ? theme.rebar.bkgnd2 : 0xF0F0F0u) << c.skin;
    }
    // Both calls pass 0 as the second argument, so the different answers come from the skin number
    // alone.
    EXPECT_FALSE(SkinThemeFor(SkinOlive, 0).IsDark());
    EXPECT_TRUE(SkinThemeFor(SkinDark, 0).IsDark());
}

// Restores the system look when a test ends.
class AppliedSkin : public ::testing::Test {
protected:
    // Style and palette belong to the QApplication, so a skin left applied would reach later tests
    // in the same process. The destructor also runs when an ASSERT ends a test early.
    ~AppliedSkin() override { FrameSkin::Apply(SkinSystem); }

    // grab() renders the widget without it being on screen, so the tests need not show their bars.
    static QColor PixelOf(QWidget& widget, QPoint at) { return widget.grab().toImage().pixelColor(at); }
};

TEST_F(AppliedSkin, BarsAreFilledWithTheSkinColours)
{
    // SkinDark has to stay last: the light text check after the loop reads the palette that the
    // last round leaves applied.
    for (int skin : {SkinBlue, SkinOlive, SkinDark}) {
        const SkinTheme& theme = FrameSkin::Apply(skin);
        // The cast gives null when the application's style is another class. The test stops then,
        // since the pixel checks below rely on that style's drawing.
        ASSERT_NE(qobject_cast<FlatThemeStyle*>(QApplication::style()), nullptr) << skin;
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), ColorFromRef(theme.rebar.bkgnd1)) << skin;

        QMenuBar bar;
        bar.addMenu(QStringLiteral("File"));
        bar.resize(300, 24);
        // The bar is 300 wide and holds one short menu title at its left, so x = 280 hits bare
        // background.
        EXPECT_EQ(PixelOf(bar, QPoint(280, 12)), ColorFromRef(theme.rebar.bkgnd1)) << skin;

        CMyStatusBar status;
        status.resize(1200, 24);
        EXPECT_EQ(PixelOf(status, QPoint(600, 12)), ColorFromRef(theme.status.bkgnd1)) << skin;
    }
    EXPECT_TRUE(QApplication::palette().color(QPalette::WindowText).lightness() > 128);  // dark skin: light text

    // Applied here as well as in the fixture's destructor, so that the return to the system look
    // can itself be checked.
    FrameSkin::Apply(SkinSystem);
    EXPECT_EQ(qobject_cast<FlatThemeStyle*>(QApplication::style()), nullptr);
    EXPECT_FALSE(FrameSkin::Current().themed);
}

// True when each channel of the colour lies between those of the two ends.
bool Between(const QColor& color, const QColor& a, const QColor& b)
{
    // The two ends may come in either order, as a gradient can run from light to dark or back, and
    // both ends count as inside.
    const auto within = [](int value, int x, int y) { return value >= std::min(x, y) && value <= std::max(x, y); };
    return within(color.red(), a.red(), b.red()) && within(color.green(), a.green(), b.green())
           && within(color.blue(), a.blue(), b.blue());
}

TEST_F(AppliedSkin, AnOpenDropDownShowsOnlyItsArrowPressed)
{
    const SkinTheme& theme = FrameSkin::Apply(SkinOlive);
    const ToolBarTheme& t = theme.toolbar;
    struct Case {
        const char* what;
        QStyle::State state;
        QStyle::SubControls active;
        bool buttonPressed;  // the left part; the arrow's background is pressed when either is
        bool arrowPressed;
    };
    // In the "menu open" row the mouse is not over the button and the state is sunken, yet the
    // left part must still have the hot colours, because only the arrow is the active sub-control.
    const Case cases[] = {
        {"hot", QStyle::State_MouseOver, QStyle::SC_None, false, false},
        {"menu open", QStyle::State_Sunken, QStyle::SC_ToolButtonMenu, false, true},
        {"button pressed", QStyle::State_Sunken | QStyle::State_MouseOver, QStyle::SC_ToolButton, true, true},
    };
    for (const Case& c : cases) {
        QStyleOptionToolButton option;
        option.rect = QRect(0, 0, 40, 24);
        option.state = QStyle::State_Enabled | QStyle::State_AutoRaise | c.state;
        option.activeSubControls = c.active;
        // Both parts are asked to be drawn, and activeSubControls above tells the style which of
        // them the state is about.
        option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        option.features = QStyleOptionToolButton::MenuButtonPopup;
        option.palette = QApplication::palette();
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // No widget is passed, so the style has to decide everything from the option filled in
        // above.
        QApplication::style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter);
        painter.end();
        // The background may be a gradient, so a pixel is held against the range between two theme
        // colours and not against one value.
        const auto expect = [&](QPoint at, bool pressed) {
            const QColor pixel = image.pixelColor(at);
            EXPECT_TRUE(pressed ? Between(pixel, ColorFromRef(t.pressed1), ColorFromRef(t.pressed2))
                                : Between(pixel, ColorFromRef(t.hot1), ColorFromRef(t.hot2)))
                << c.what << " at " << at.x() << ": " << pixel.name().toStdString();
        };
        // In the 40 pixel wide button x = 4 lies in the left part and x = 36 in the arrow's part
        // at the right end.
        expect(QPoint(4, 2), c.buttonPressed);
        expect(QPoint(36, 2), c.arrowPressed);
    }
}

// The largest difference in lightness between the reference and any pixel of the area.
double LargestContrast(const QImage& image, const QRect& area, const QColor& reference)
{
    // Lightness runs from 0 to 1. An area without pixels gives 0, which fails the callers'
    // EXPECT_GT checks.
    double largest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            largest = std::max(largest, static_cast<double>(std::abs(image.pixelColor(x, y).lightnessF() - reference.lightnessF())));
    }
    return largest;
}

TEST_F(AppliedSkin, CheckMarksAndDisabledItemsAreReadableInEverySkin)
{
    for (int skin : {SkinBlue, SkinGrey, SkinOlive, SkinDark, SkinSystem}) {
        SCOPED_TRACE(skin);
        const SkinTheme& theme = FrameSkin::Apply(skin);
        QMenu menu;
        QAction* checked = menu.addAction(QStringLiteral("Main Toolbar"));
        checked->setCheckable(true);
        checked->setChecked(true);
        QAction* disabled = menu.addAction(QStringLiteral("Paste Paste Paste"));
        disabled->setEnabled(false);
        // The menu is never shown, so it gets its final size here, before its rows are measured
        // and it is grabbed.
        menu.adjustSize();
        const QImage image = menu.grab().toImage();

        const QRect row = menu.actionGeometry(disabled);
        // Three pixels from the right end of the row, past the text, so this is the colour the
        // text has to stand out from.
        const QColor background = image.pixelColor(row.right() - 3, row.center().y());
        // Starts 30 pixels in, to the right of the check mark's column, so that only the text can
        // give the contrast.
        const QRect text(row.left() + 30, row.top() + 2, row.width() / 2, row.height() - 4);
        EXPECT_GT(LargestContrast(image, text, background), 0.3) << "disabled text too faint";

        // The system look brings its own check mark without the theme's colours, so only the
        // themed skins are held to this limit.
        if (theme.menu.useThemes) {
            // Inside the highlighted box, away from its outline.
            const QRect box = menu.actionGeometry(checked);
            const QRect inside(box.left() + 7, box.center().y() - 5, 10, 10);
            EXPECT_GT(LargestContrast(image, inside, ColorFromRef(theme.menu.hot2)), 0.4) << "check mark too faint";
        }
    }
}

} // namespace
