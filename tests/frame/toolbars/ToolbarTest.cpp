// The command pictures, the main toolbar built from the "Toolbar" setting, its drop-downs, tips and bars.
#include "frame/toolbars/MainToolBars.h"

#include "controls/MyToolBar.h"
#include "core/ids/CommandIds.h"
#include "core/ids/CommandTable.h"
#include "core/document/Document.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "frame/commands/CommandActions.h"
#include "frame/commands/CommandRouter.h"
#include "frame/commands/MainMenu.h"
#include "frame/toolbars/CommandImages.h"
#include "frame/toolbars/ExternalToolCommands.h"
#include "frame/toolbars/MenuIcons.h"
#include "panels/ExternalTools/ExternalToolRun.h"
#include "platform/ProcessStarter.h"
#include "platform/Win32xx/ImageStrip.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace CommandId;

// Checks the command pictures, the tool bars, the external tools' buttons and menu entries, and
// icons loaded from files. In the Toolbars fixture a triggered command only has its id recorded,
// so buttons and menu entries are judged by the ids they send. Where a command's effect matters,
// the test hands the id to a router itself and replaces the process starter with one that takes
// notes. Lists of ids use 0 for an entry that is no command, such as a separator.
TEST(CommandImages, EveryPictureAndButtonNamesACommand)
{
    const std::span<const int> images = CommandImageTable();
    EXPECT_EQ(CommandImageStrip()->Count(), static_cast<int>(images.size()));
    // The loop leaves out entry 0, in keeping with the check below that a default button's picture
    // index is at least 1.
    for (std::size_t i = 1; i < images.size(); ++i) {
        EXPECT_NE(FindCommandInfo(images[i]), nullptr) << images[i];
        EXPECT_FALSE(CommandIcon(images[i]).isNull()) << images[i];
    }
    for (int id : MainToolBars::DefaultToolbar()) {
        if (id != 0) {
            EXPECT_GE(CommandImageIndex(id), 1) << id;
        }
    }
    // A command without a picture gives a null icon, which callers can test for, rather than a
    // blank image.
    EXPECT_TRUE(CommandIcon(FileSummary).isNull());
    // The value converter's button has a picture of its own, outside the strip.
    EXPECT_LT(CommandImageIndex(NumberConverter), 0);
    EXPECT_FALSE(CommandIcon(NumberConverter).pixmap(16, 16).isNull());
}

TEST(CommandImages, TheShippedSettingsHoldTheDefaultToolbar)
{
    TestSupport::TempAppFolder folder;
    // LoadConfig() is given no path, so the shipped file has to be in the temporary application
    // folder before the settings are loaded.
    QFile::copy(QStringLiteral(QUILLDEX_SOURCE_DIR "/data/config.xml"), folder.FilePath(QStringLiteral("config.xml")));
    AppSettings settings;
    ASSERT_TRUE(settings.LoadConfig());
    const std::vector<int> ids = MainToolBars::ParseToolbarText(settings.toolbarText);
    const std::span<const int> defaults = MainToolBars::DefaultToolbar();
    // The default buttons are written down twice, in the program and in the shipped configuration.
    // Whoever changes one list has to change the other, order and zeros included.
    EXPECT_EQ(ids, std::vector<int>(defaults.begin(), defaults.end()));
}

TEST(CommandImages, TipsComeFromTheMenuCaption)
{
    struct Case {
        QString caption;
        QString help;
        QString tip;
    };
    // The shortcut after the tab is cut off, a single "&" disappears and "&&" becomes "&". The
    // help text steps in only for an empty caption. A caption of 79 characters is still used
    // whole, while one of 80 gives no tip at all, even when there is a help text.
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

// Bars and actions on a bare main window, without the program's frame. Members are built in the
// order of their declaration, and that order matters: the actions take the window and report to
// the recorded ids, and the bars take both the window and the actions.
class Toolbars : public ::testing::Test {
protected:
    // The first callback notes each triggered id instead of running anything; the second answers
    // true for every id.
    Toolbars() : actions([this](int id) { triggered.push_back(id); }, [](int) { return true; }, &window),
                 bars(&window, actions)
    {
    }
    QToolButton* Button(int id)
    {
        // The result is null when the command has no tool button on the main bar. The tests use it
        // unchecked, so they fill the bar with that id first.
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
    // Blanks around a number are accepted. The word, the empty field, the negative number and
    // 70000 are dropped without disturbing the ids beside them, so two of the six fields remain.
    EXPECT_EQ(MainToolBars::ParseToolbarText(QStringLiteral(" 40054 ;x;;-3;70000;40046")),
              (std::vector<int>{Open, FileSummary}));

    // The factory has to be set before the bar is filled, since the find box is created while the
    // buttons are laid out.
    bars.SetFindBoxFactory([](QWidget* parent) { return new QLineEdit(parent); });
    bars.SetupToolBar(QStringLiteral("40053;0;40128;40059;40046"));
    EXPECT_EQ(bars.MainToolbarIds(), (std::vector<int>{New, 0, QuickSearchBox, Save, FileSummary}));
    ASSERT_NE(bars.FindBox(), nullptr);
    EXPECT_EQ(bars.FindBox()->width(), MainToolBars::kFindBoxWidth);
    // New has a separate arrow for its drop-down, while Save is an ordinary button with Qt's
    // default popup mode.
    EXPECT_EQ(Button(New)->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(Button(Save)->popupMode(), QToolButton::DelayedPopup);
    EXPECT_FALSE(Button(Save)->icon().isNull());
    EXPECT_TRUE(Button(FileSummary)->icon().isNull());  // not in the picture table
    EXPECT_EQ(actions.Action(Save)->toolTip(), QStringLiteral("Save"));

    Button(Save)->click();
    EXPECT_EQ(triggered, std::vector<int>{Save});

    // An empty list keeps the bar; a new one replaces it, box and all.
    bars.FillMainToolbar({});
    // Five entries, because the 0 and the find box count as well as the three buttons.
    EXPECT_EQ(bars.MainToolbarIds().size(), 5u);
    bars.FillMainToolbar({Open});
    EXPECT_EQ(bars.MainToolbarIds(), std::vector<int>{Open});
    // The find box goes away with the old buttons, so a pointer to it must not be kept across a
    // refill; ask FindBox() again.
    EXPECT_EQ(bars.FindBox(), nullptr);
}

// A fresh configuration (no "Toolbar" text, or one without a single id) shows the default buttons.
TEST_F(Toolbars, ASettingWithoutIdsGivesTheDefaultButtons)
{
    const std::span<const int> defaults = MainToolBars::DefaultToolbar();
    for (const QString& text : {QString(), QStringLiteral(" "), QStringLiteral("x;;-3")}) {
        // Starting each pass from a bar with only Open proves that SetupToolBar() itself brought
        // the defaults in, not the pass before. It also differs from FillMainToolbar(), where an
        // empty list leaves the bar as it is.
        bars.FillMainToolbar({Open});
        bars.SetupToolBar(text);
        EXPECT_EQ(bars.MainToolbarIds(), std::vector<int>(defaults.begin(), defaults.end())) << qPrintable(text);
    }
}

// A main window started on a configuration without a "Toolbar" text shows the default buttons.
class FreshMainWindow : public EmptyFrameTest {};

TEST_F(FreshMainWindow, ShowsTheDefaultToolbarButtons)
{
    // The case is only meaningful while the fixture's settings hold no toolbar text, so this is
    // checked first.
    ASSERT_TRUE(settings.toolbarText.isEmpty());
    const std::span<const int> defaults = MainToolBars::DefaultToolbar();
    EXPECT_EQ(frame->ToolBars().MainToolbarIds(), std::vector<int>(defaults.begin(), defaults.end()));
    // Qt reports a child widget as visible only once its window is shown.
    frame->show();
    EXPECT_TRUE(frame->ToolBars().GetToolBar(MainToolBars::MainBar)->isVisible());
}

TEST_F(Toolbars, FoldButtonDropsDownTheFoldLevels)
{
    bars.FillMainToolbar({ToggleCurrentFold});
    QMenu* menu = Button(ToggleCurrentFold)->menu();
    ASSERT_NE(menu, nullptr);
    // The menu is never opened here, so the signal is sent by hand; a menu that fills itself just
    // before opening would otherwise be read empty.
    emit menu->aboutToShow();
    std::vector<int> ids;
    for (QAction* action : menu->actions())
        ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
    EXPECT_EQ(ids, (std::vector<int>{FoldNone, 0, FoldLevel1, FoldLevel2, FoldLevel3, FoldLevel4, FoldLevel5, FoldLevel6}));
    // Position 3 counts the separator: FoldNone is 0, the separator 1, FoldLevel1 2 and FoldLevel2
    // 3.
    menu->actions().at(3)->trigger();
    EXPECT_EQ(triggered, std::vector<int>{FoldLevel2});
}

// Fills in the fields these tests use. An id of 0 stands for a tool that has not been given a
// command number yet.
ExternalTool MakeTool(int id, const char* title, const char* folderPattern, const char* program, const char* parameter,
                      const QString& icon)
{
    ExternalTool made;
    made.id = id;
    made.title = QString::fromUtf8(title);
    made.initDir = QString::fromUtf8(folderPattern);
    made.cmdLine = QString::fromUtf8(program);
    made.parameter = QString::fromUtf8(parameter);
    made.icon = icon;
    return made;
}

QString RedIconFile(const TestSupport::TempAppFolder& folder)
{
    QImage red(16, 16, QImage::Format_ARGB32);
    // One solid colour, so that a single pixel from the middle is enough to recognise the icon
    // later.
    red.fill(Qt::red);
    const QString path = folder.FilePath(QStringLiteral("red.png"));
    EXPECT_TRUE(red.save(path));
    return path;
}

TEST_F(Toolbars, ExternalToolButtonsStartTheirTools)
{
    TestSupport::TempAppFolder folder;
    const QString redIcon = RedIconFile(folder);
    AppSettings settings;
    settings.externalTools = {MakeTool(50320, "Line count", "", "wc", "-l %f", QString()),
                              MakeTool(0, "Not numbered yet", "", "true", "", QString()),
                              MakeTool(50319, "Red", "%d", "/bin/echo", "%w", redIcon)};
    // The tool list is passed neither to the router nor to the command views, so the settings have
    // to be in place before a tool's command is routed.
    SettingsScope installed(settings);
    bars.SetupExternalToolsToolbar(settings.externalTools);
    CMyToolBar* bar = bars.GetToolBar(MainToolBars::ExternalToolsBar);
    std::vector<int> ids;
    for (QAction* action : bar->actions())
        ids.push_back(action->data().toInt());
    // The buttons keep the order of the list, not of the ids, and the tool with id 0 gets none.
    EXPECT_EQ(ids, (std::vector<int>{50320, 50319}));
    EXPECT_EQ(actions.Action(50320)->toolTip(), QStringLiteral("Line count"));
    EXPECT_FALSE(actions.Action(50320)->icon().isNull());  // the program's own icon
    EXPECT_EQ(actions.Action(50319)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

    // A button's command starts its tool with the active document's values.
    CDocument doc(DocSaved, folder.FilePath(QStringLiteral("my file.txt")), true);
    CTextEditView view;
    view.Create();
    view.SetDocument(&doc);
    doc.SetTextView(0, &view);
    view.SetText(QStringLiteral("alpha beta"));
    // Position 7 is the "e" of "beta", which begins at 6, so "%w" has to find the whole word
    // around the caret.
    view.GotoPos(7);
    CommandRouter router;
    RegisterExternalToolCommands(router, CommandViews{{}, [&view] { return &view; }, [&doc] { return &doc; }, {}});
    QStringList started;
    // Instead of starting a process, each call appends its program, arguments and folder to one
    // flat list and reports success.
    const ProcessStarter previous = SetProcessStarter([&started](const QString& program, const QStringList& arguments,
                                                                 const QString& folderName) {
        started << program << arguments << folderName;
        return true;
    });
    // The click only records the id; the tool is started by the Route() call that follows.
    qobject_cast<QToolButton*>(bar->widgetForAction(actions.Action(50319)))->click();
    ASSERT_EQ(triggered, std::vector<int>{50319});
    router.Route(static_cast<unsigned>(triggered.back()));
    router.Route(50320);
    router.Route(50318);  // no tool: nothing starts
    SetProcessStarter(previous);
    // Each start adds program, arguments and folder in turn. "%d" gives the document's folder with
    // a closing slash, "%f" the full path, and the blank in "my file.txt" does not split that path
    // into two arguments. The second tool has no folder pattern, so its folder is empty.
    EXPECT_EQ(started, (QStringList{"/bin/echo", "beta", folder.Path() + "/", "wc", "-l",
                                    folder.FilePath(QStringLiteral("my file.txt")), QString()}));
}

TEST_F(Toolbars, TheToolsMenuEndsWithTheToolsAndGivesNewOnesTheHighestFreeIds)
{
    TestSupport::TempAppFolder folder;
    QMenuBar bar;
    actions.BuildMenuBar(&bar, MainMenuLayout());
    MenuIcons icons(actions);
    // Lists what follows the ExternalTools entry in the Tools menu, with 0 for a separator.
    const auto toolItems = [&bar] {
        std::vector<int> ids;
        for (QAction* item : bar.actions()) {
            if (item->text() != QStringLiteral("&Tools"))
                continue;
            bool after = false;
            for (QAction* entry : item->menu()->actions()) {
                if (after)
                    ids.push_back(entry->isSeparator() ? 0 : entry->data().toInt());
                // Set only after the entry has been looked at, so ExternalTools itself is not part
                // of the list.
                after = after || entry->data().toInt() == ExternalTools;
            }
        }
        return ids;
    };
    std::vector<ExternalTool> tools{MakeTool(0, "A", "", "a", "", QString()), MakeTool(50320, "B", "", "b", "", QString()),
                                    MakeTool(0, "C", "", "c", "", RedIconFile(folder))};
    BuildToolsMenu(bar, actions, icons, tools);
    // 50320 is already taken by B, so A gets 50319 and C the next one down, 50318. The menu still
    // follows the order of the list.
    EXPECT_EQ(toolItems(), (std::vector<int>{0, 50319, 50320, 50318}));
    // The new ids are written back into the caller's list, so they have to be taken from there
    // afterwards.
    EXPECT_EQ(tools[0].id, 50319);
    EXPECT_EQ(tools[2].id, 50318);
    EXPECT_EQ(actions.Action(50318)->text(), QStringLiteral("C"));
    EXPECT_EQ(actions.Action(50318)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

    // Built again, the old items go first; with no tools no separator is left behind.
    tools.resize(1);
    BuildToolsMenu(bar, actions, icons, tools);
    // A keeps the 50319 it was given, although 50320 is free again now that B is gone; only tools
    // with id 0 are numbered.
    EXPECT_EQ(toolItems(), (std::vector<int>{0, 50319}));
    tools.clear();
    BuildToolsMenu(bar, actions, icons, tools);
    EXPECT_EQ(toolItems(), std::vector<int>{});
}

TEST_F(Toolbars, VisibilityAndLockFollowTheSettings)
{
    bars.FillMainToolbar({Open});
    // A bar without buttons stays hidden whatever the flags say, so this one needs a button before
    // its flag can be tested.
    bars.GetToolBar(MainToolBars::HtmlBar)->addAction(actions.Action(ShowHtmlToolbar));
    window.show();
    struct Case {
        bool showMain, showHtml, locked;
    };
    // The lock changes between passes to show that it governs the HTML bar, while the main bar
    // cannot be moved in either state.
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

namespace {

QImage IconImage(const QIcon& icon, QIcon::Mode mode = QIcon::Normal)
{
    // Images compare equal only in the same format, so all are brought to one. An icon without a
    // picture gives a null image, and two null images are equal, which the rows expecting no
    // picture rely on.
    return icon.pixmap(16, 16, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(MenuIconsTest, AnIconFileTakesTheCommandsPlaceUntilItIsRemoved)
{
    TestSupport::TempAppFolder folder;
    const auto write = [&folder](const char* name, QColor color) {
        // The file type follows from the name's ending, so the same helper writes both the .ico
        // and the .png file.
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = folder.FilePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path));
        return path;
    };
    const QString red = write("red.ico", Qt::red);
    const QString blue = write("blue.png", Qt::blue);
    const QString junk = folder.FilePath(QStringLiteral("junk.ico"));
    TestSupport::WriteFile(junk, "not a picture");

    CommandActions actions([](int) {}, [](int) { return true; });
    // Open gets its picture up front, because the last step removes an icon that was never added
    // and expects to find the command's own picture still there.
    DecorateCommandAction(actions.Action(Open));
    MenuIcons icons(actions);
    struct Step {
        const char* what;
        int id;
        QString file;      // empty: remove the icon
        int result;
        QColor centre;     // invalid: the command's own picture (or none)
    };
    // The steps build on one another and must stay in this order: the junk and the missing file
    // are expected to leave the blue icon set by the step before them.
    const Step steps[] = {
        {"a tool's icon file", 50301, red, 1, Qt::red},
        {"another file replaces it", 50301, blue, 1, Qt::blue},
        {"a file with no picture changes nothing", 50301, junk, 0, Qt::blue},
        {"a missing file changes nothing", 50301, folder.FilePath(QStringLiteral("none.ico")), 0, Qt::blue},
        {"removed: no picture again", 50301, QString(), 1, QColor()},
        {"a command with its own picture", Save, red, 1, Qt::red},
        {"removed: its own picture again", Save, QString(), 1, QColor()},
        {"removing what was never added", Open, QString(), 1, QColor()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Both calls answer 1 for success and 0 for a file that gave no picture; removing succeeds
        // even when there was nothing to remove.
        const int result = step.file.isEmpty() ? icons.RemoveMenuIcon(step.id) : icons.AddMenuIconFromFile(step.id, step.file);
        EXPECT_EQ(result, step.result);
        const QIcon icon = actions.Action(step.id)->icon();
        if (step.centre.isValid()) {
            EXPECT_EQ(IconImage(icon).pixelColor(8, 8), step.centre);
            EXPECT_NE(IconImage(icon, QIcon::Disabled), IconImage(icon));  // a greyed copy for disabled items
        } else {
            // For 50301 both sides are null images, since that command has no picture of its own.
            EXPECT_EQ(IconImage(icon), IconImage(CommandIcon(step.id)));
        }
    }
    // Icon files change the action only; what CommandIcon() returns for a command is the same as
    // before.
    EXPECT_TRUE(CommandIcon(50301).isNull());
    EXPECT_FALSE(CommandIcon(Save).isNull());
}

} // namespace
