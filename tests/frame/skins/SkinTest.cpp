// The skins' colour records, and the bars drawn in them.
#include "frame/skins/FrameSkin.h"

#include "frame/skins/FlatThemeStyle.h"
#include "frame/statusbar/MyStatusBar.h"
#include "platform/Win32xx/WndBase.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

using Win32xx::ColorFromRef;

TEST(Skins, EachSkinGivesItsRecords)
{
    struct Case {
        int skin;
        bool themed;
        quint32 rebarBkgnd1, menuPressed1, toolbarHot1, statusBkgnd1;
    };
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
        EXPECT_EQ(theme.rebar.bkgnd2, c.themed ? theme.rebar.bkgnd2 : 0xF0F0F0u) << c.skin;
    }
    EXPECT_FALSE(SkinThemeFor(SkinOlive, 0).IsDark());
    EXPECT_TRUE(SkinThemeFor(SkinDark, 0).IsDark());
}

// Restores the system look when a test ends.
class AppliedSkin : public ::testing::Test {
protected:
    ~AppliedSkin() override { FrameSkin::Apply(SkinSystem); }

    static QColor PixelOf(QWidget& widget, QPoint at) { return widget.grab().toImage().pixelColor(at); }
};

TEST_F(AppliedSkin, BarsAreFilledWithTheSkinColours)
{
    for (int skin : {SkinBlue, SkinOlive, SkinDark}) {
        const SkinTheme& theme = FrameSkin::Apply(skin);
        ASSERT_NE(qobject_cast<FlatThemeStyle*>(QApplication::style()), nullptr) << skin;
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), ColorFromRef(theme.rebar.bkgnd1)) << skin;

        QMenuBar bar;
        bar.addMenu(QStringLiteral("File"));
        bar.resize(300, 24);
        EXPECT_EQ(PixelOf(bar, QPoint(280, 12)), ColorFromRef(theme.rebar.bkgnd1)) << skin;

        CMyStatusBar status;
        status.resize(1200, 24);
        EXPECT_EQ(PixelOf(status, QPoint(600, 12)), ColorFromRef(theme.status.bkgnd1)) << skin;
    }
    EXPECT_TRUE(QApplication::palette().color(QPalette::WindowText).lightness() > 128);  // dark skin: light text

    FrameSkin::Apply(SkinSystem);
    EXPECT_EQ(qobject_cast<FlatThemeStyle*>(QApplication::style()), nullptr);
    EXPECT_FALSE(FrameSkin::Current().themed);
}

} // namespace
