// The command pictures, the main toolbar built from the "Toolbar" setting, its drop-downs, tips and bars.
#include "frame/toolbars/MainToolBars.h"

#include "controls/MyToolBar.h"
#include "core/ids/CommandIds.h"
#include "core/settings/AppSettings.h"
#include "frame/commands/CommandActions.h"
#include "frame/commands/CommandTable.h"
#include "frame/toolbars/CommandImages.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace CommandId;

TEST(CommandImages, EveryPictureAndButtonNamesACommand)
{
    const std::span<const int> images = CommandImageTable();
    EXPECT_EQ(CommandImageStrip().size(), static_cast<qsizetype>(images.size()));
    for (std::size_t i = 1; i < images.size(); ++i) {
        EXPECT_NE(FindCommandInfo(images[i]), nullptr) << images[i];
        EXPECT_FALSE(CommandIcon(images[i]).isNull()) << images[i];
    }
    for (int id : MainToolBars::DefaultToolbar()) {
        if (id != 0) {
            EXPECT_GE(CommandImageIndex(id), 1) << id;
        }
    }
    EXPECT_TRUE(CommandIcon(FileSummary).isNull());
}

TEST(CommandImages, TheShippedSettingsHoldTheDefaultToolbar)
{
    TestSupport::TempAppFolder folder;
    QFile::copy(QStringLiteral(QUILLDEX_SOURCE_DIR "/data/config.xml"), folder.FilePath(QStringLiteral("config.xml")));
    AppSettings settings;
    ASSERT_TRUE(settings.LoadConfig());
    const std::vector<int> ids = MainToolBars::ParseToolbarText(settings.toolbarText);
    const std::span<const int> defaults = MainToolBars::DefaultToolbar();
    EXPECT_EQ(ids, std::vector<int>(defaults.begin(), defaults.end()));
}

TEST(CommandImages, TipsComeFromTheMenuCaption)
{
    struct Case {
        QString caption;
        QString help;
        QString tip;
    };
    const Case cases[] = {
        {QStringLiteral("Save &As..."), QString(), QStringLiteral("Save As...")},
        {QStringLiteral("&Copy\tCtrl+C"), QString(), QStringLiteral("Copy")},
        {QStringLiteral("Fish && &Chips"), QString(), QStringLiteral("Fish & Chips")},
        {QString(), QStringLiteral("Converts numbers"), QStringLiteral("Converts numbers")},
        {QString(79, u'x'), QString(), QString(79, u'x')},
        {QString(80, u'x'), QStringLiteral("help"), QString()},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolTipText(c.caption, c.help), c.tip) << qPrintable(c.caption);
    EXPECT_TRUE(IsInMainMenu(Save));
    EXPECT_FALSE(IsInMainMenu(NumberConverter));
}

class Toolbars : public ::testing::Test {
protected:
    Toolbars() : actions([this](int id) { triggered.push_back(id); }, [](int) { return true; }, &window),
                 bars(&window, actions)
    {
    }
    QToolButton* Button(int id)
    {
        return qobject_cast<QToolButton*>(bars.GetToolBar(MainToolBars::MainBar)->widgetForAction(actions.Action(id)));
    }

    QMainWindow window;
    std::vector<int> triggered;
    CommandActions actions;
    MainToolBars bars;
};

TEST_F(Toolbars, TheSettingChoosesTheButtons)
{
    EXPECT_EQ(MainToolBars::ParseToolbarText(QStringLiteral("40053;0;40128;40059")),
              (std::vector<int>{New, 0, QuickSearchBox, Save}));
    EXPECT_EQ(MainToolBars::ParseToolbarText(QStringLiteral(" 40054 ;x;;-3;70000;40046")),
              (std::vector<int>{Open, FileSummary}));

    bars.SetFindBoxFactory([](QWidget* parent) { return new QLineEdit(parent); });
    bars.SetupToolBar(QStringLiteral("40053;0;40128;40059;40046"));
    EXPECT_EQ(bars.MainToolbarIds(), (std::vector<int>{New, 0, QuickSearchBox, Save, FileSummary}));
    ASSERT_NE(bars.FindBox(), nullptr);
    EXPECT_EQ(bars.FindBox()->width(), MainToolBars::kFindBoxWidth);
    EXPECT_EQ(Button(New)->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(Button(Save)->popupMode(), QToolButton::DelayedPopup);
    EXPECT_FALSE(Button(Save)->icon().isNull());
    EXPECT_TRUE(Button(FileSummary)->icon().isNull());  // not in the picture table
    EXPECT_EQ(actions.Action(Save)->toolTip(), QStringLiteral("Save"));

    Button(Save)->click();
    EXPECT_EQ(triggered, std::vector<int>{Save});

    // An empty list keeps the bar; a new one replaces it, box and all.
    bars.FillMainToolbar({});
    EXPECT_EQ(bars.MainToolbarIds().size(), 5u);
    bars.FillMainToolbar({Open});
    EXPECT_EQ(bars.MainToolbarIds(), std::vector<int>{Open});
    EXPECT_EQ(bars.FindBox(), nullptr);
}

TEST_F(Toolbars, FoldButtonDropsDownTheFoldLevels)
{
    bars.FillMainToolbar({ToggleCurrentFold});
    QMenu* menu = Button(ToggleCurrentFold)->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    std::vector<int> ids;
    for (QAction* action : menu->actions())
        ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
    EXPECT_EQ(ids, (std::vector<int>{FoldNone, 0, FoldLevel1, FoldLevel2, FoldLevel3, FoldLevel4, FoldLevel5, FoldLevel6}));
    menu->actions().at(3)->trigger();
    EXPECT_EQ(triggered, std::vector<int>{FoldLevel2});
}

TEST_F(Toolbars, VisibilityAndLockFollowTheSettings)
{
    bars.FillMainToolbar({Open});
    bars.GetToolBar(MainToolBars::HtmlBar)->addAction(actions.Action(ShowHtmlToolbar));
    window.show();
    struct Case {
        bool showMain, showHtml, locked;
    };
    for (const Case& c : {Case{true, true, false}, Case{false, true, true}, Case{true, false, false}}) {
        bars.ApplyToolbarVisibility(c.showMain, c.showHtml, true, true, c.locked);
        EXPECT_EQ(bars.GetToolBar(MainToolBars::MainBar)->isVisible(), c.showMain);
        EXPECT_EQ(bars.GetToolBar(MainToolBars::HtmlBar)->isVisible(), c.showHtml);
        EXPECT_EQ(bars.GetToolBar(MainToolBars::HtmlBar)->isMovable(), !c.locked);
        EXPECT_FALSE(bars.GetToolBar(MainToolBars::MainBar)->isMovable());
        // A bar without buttons stays out of the way.
        EXPECT_FALSE(bars.GetToolBar(MainToolBars::BrowserBar)->isVisible());
    }
}

} // namespace
