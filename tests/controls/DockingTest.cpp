// Tabs and docking panels: the single-panel strip, tabified panels with their captions, right clicks,
// toolbar drop-downs, toolbar menus and tooltips.
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "tests/support/ThemedFrame.h"
#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "controls/MyToolTip.h"
#include "core/ids/CommandIds.h"
#include "core/util/AppGlobals.h"
#include "tests/support/UiWait.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Two different ids, so the recorded lists show which of the two buttons a command came from.
constexpr int kDropDownCommand = 41000;
constexpr int kPlainCommand = 41001;

// A dock page with a label as its view, an optional toolbar, and a record of the commands that
// reach it. The label is a member, so it lives as long as the page.
class TestContainer : public CMyDockContainer {
public:
    // The caption is the title plus " Panel", so "Output" gives "Output Panel", and a check can
    // tell the tab's text from the docker's caption.
    TestContainer(const QString& title, bool withToolbar) : m_withToolbar(withToolbar)
    {
        SetTabText(title);
        SetDockCaption(title + QStringLiteral(" Panel"));
        SetTabIcon(41);
        SetView(&m_view);
        m_view.setText(title);
    }
    std::vector<int> commands;

protected:
    // Only the first button gets the drop-down style. The second is the counterpart that must not
    // behave like one. Without a toolbar, no button is added.
    void SetupToolBar() override
    {
        if (!m_withToolbar)
            return;
        GetToolBar().AddButton(kDropDownCommand);
        GetToolBar().SetButtonStyle(kDropDownCommand, Win32xx::BTNS_DROPDOWN);
        GetToolBar().AddButton(kPlainCommand);
    }
    // Keeps the id and drops the second argument. The order and number of entries are what the
    // tests compare.
    bool OnCommand(int id, int) override
    {
        commands.push_back(id);
        return true;
    }

private:
    bool m_withToolbar;
    QLabel m_view;
};

// A docker that holds its own page and records the notifications sent to it. The list is declared
// before the page, so it is destroyed after it.
class TestDocker : public CMyDocker {
public:
    TestDocker(const QString& title, bool withToolbar = false) : m_container(title, withToolbar)
    {
        SetView(m_container);
    }
    TestContainer& Container() { return m_container; }
    std::vector<std::pair<int, QObject*>> notes;

    // Copies the two fields the tests need, so nothing depends on how long the header lives.
    intptr_t OnNotify(quintptr, Win32xx::NotifyHeader* header) override
    {
        notes.emplace_back(header->code, header->hwndFrom);
        return 0;
    }

private:
    TestContainer m_container;
};

// Presses and releases a button at a point in the target's own coordinates. sendEvent delivers
// directly, so the handlers have run when this returns and no event loop is needed. The release
// carries NoButton as its held buttons, because by then none is down.
void Click(QWidget* target, QPoint pos, Qt::MouseButton button)
{
    const QPointF global = target->mapToGlobal(QPointF(pos));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), global, button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

} // namespace

// The first docker's page acts as the group: the second docker's page is added to it, so the tab
// checks go through the first one's container throughout.
TEST(Docking, ASinglePanelShowsNoStripAndASecondTabifiedOneShowsBoth)
{
    QMainWindow main;
    main.setCentralWidget(new QLabel(QStringLiteral("document")));
    main.resize(800, 600);
    // Locals are destroyed in reverse order, so both dockers go before the window they are docked
    // in. A Qt parent that went first would delete its children, and these stand on the stack.
    TestDocker files(QStringLiteral("File List"));
    TestDocker output(QStringLiteral("Output"));
    files.DockIn(&main, Qt::LeftDockWidgetArea, 250);
    main.show();
    TestContainer& group = files.Container();
    EXPECT_EQ(group.GetItemCount(), 1);
    // isHidden asks about the strip itself; isVisible would also depend on its parents being
    // shown.
    EXPECT_TRUE(group.GetTabBar()->isHidden());
    EXPECT_TRUE(group.GetItemRect(0).isEmpty());
    EXPECT_EQ(files.GetCaption(), "File List Panel");
    EXPECT_TRUE(files.IsDocked());

    // The newly added page takes index 1 and becomes current, so the caption of the docker around
    // it changes from "File List Panel" to "Output Panel".
    output.DockAsTab(&files);
    EXPECT_EQ(group.GetItemCount(), 2);
    EXPECT_FALSE(group.GetTabBar()->isHidden());
    EXPECT_EQ(group.GetTabText(0), "File List");
    EXPECT_EQ(group.GetTabText(1), "Output");
    EXPECT_EQ(group.GetCurSel(), 1);
    EXPECT_EQ(group.GetActiveContainer(), &output.Container());
    EXPECT_EQ(files.GetCaption(), "Output Panel");
    // The second docker's own window is hidden while its page shows in the group, yet it still
    // counts as docked.
    EXPECT_TRUE(output.isHidden());
    EXPECT_TRUE(output.IsDocked());
    EXPECT_FALSE(group.GetTabBar()->isMovable());
    EXPECT_EQ(group.GetImageList().size(), 2);

    // A right click on a tab selects it; outside every tab nothing changes.
    QTabBar* bar = group.GetTabBar();
    Click(bar, bar->tabRect(0).center(), Qt::RightButton);
    EXPECT_EQ(group.GetCurSel(), 0);
    EXPECT_EQ(files.GetCaption(), "File List Panel");
    // This point is two pixels inside the right edge. It lies beyond both tabs as long as the bar
    // is wider than they are together.
    Click(bar, QPoint(bar->width() - 2, bar->height() / 2), Qt::RightButton);
    EXPECT_EQ(group.GetCurSel(), 0);

    // Closing the active panel takes it out of the group: a single panel again, no strip.
    group.SelectPage(1);
    // The right click left page 0 current, so page 1 had to be selected first; otherwise this
    // would close the file list.
    files.CloseActivePanel();
    EXPECT_EQ(group.GetItemCount(), 1);
    EXPECT_TRUE(group.GetTabBar()->isHidden());
    // The closed panel's container is a group of its own again, holding just itself.
    EXPECT_EQ(output.Container().GetItemCount(), 1);
}

// The arrow and the button proper take separate routes: the arrow notifies the docker, the action
// sends its command to the container.
TEST(Docking, ToolbarDropDownReachesTheDockerWithoutSourceAndCommandsReachTheContainer)
{
    QMainWindow main;
    TestDocker panel(QStringLiteral("Project"), true);
    panel.DockIn(&main, Qt::LeftDockWidgetArea, 250);
    main.show();
    CMyToolBar& toolBar = panel.Container().GetToolBar();
    auto* button = qobject_cast<QToolButton*>(toolBar.GetButtonWidget(kDropDownCommand));
    ASSERT_NE(button, nullptr);
    // The place of the arrow depends on the style, so it is asked for instead of assumed.
    // MenuButtonPopup is what makes the style split the button into a command part and an arrow
    // part.
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    const QRect arrow = button->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button);
    ASSERT_FALSE(arrow.isEmpty());
    Click(button, arrow.center(), Qt::LeftButton);
    ASSERT_EQ(panel.notes.size(), 1u);
    EXPECT_EQ(panel.notes[0].first, Win32xx::TBN_DROPDOWN);
    // With hwndFrom null, a docker's handler cannot learn from it which control was pressed.
    EXPECT_EQ(panel.notes[0].second, nullptr);

    // Exactly one entry afterwards also shows that the click on the arrow had sent no command.
    toolBar.GetAction(kDropDownCommand)->trigger();
    EXPECT_EQ(panel.Container().commands, std::vector<int>({kDropDownCommand}));

    // A button without an arrow takes a click anywhere on it as its command, never as a drop-down.
    auto* plain = qobject_cast<QToolButton*>(toolBar.GetButtonWidget(kPlainCommand));
    ASSERT_NE(plain, nullptr);
    panel.Container().commands.clear();
    const int y = plain->height() / 2;
    // Left edge, middle and right edge: the last is where an arrow would be. Three clicks must
    // give three commands, and the notification count must stay at the one from before.
    for (const int x : {1, plain->width() / 2, plain->width() - 2})
        Click(plain, QPoint(x, y), Qt::LeftButton);
    EXPECT_EQ(panel.Container().commands, std::vector<int>(3, kPlainCommand));
    EXPECT_EQ(panel.notes.size(), 1u);
}

// The main window's panels-and-bars menu, where it was asked for and whether with the toolbar commands.
class MenuRecordingFrame : public NullMainFrame {
public:
    // Records the request and opens nothing, so no menu is left waiting for input.
    void ShowPanelsAndBarsMenu(const QPoint& globalPos, bool withToolbarCommands) override
    {
        asked.emplace_back(globalPos, withToolbarCommands);
    }
    std::vector<std::pair<QPoint, bool>> asked;
};

// A right click on a main-window toolbar or on a panel's caption, docked or floating, shows the window's one
// menu of panels and bars (the toolbar's with its own commands); a panel's toolbar shows none.
TEST(Docking, ToolbarsAndCaptionsOfferTheWindowsPanelsAndBarsMenu)
{
    // Declared before the scope that installs it, so it is still there when the scope ends.
    MenuRecordingFrame frame;
    ServiceScope<IMainFrame> installed(frame);
    QMainWindow main;
    // This global points at a window on the stack, so it is set back to null before the test
    // returns.
    MainWindowHandle = &main;
    auto* mainBar = new CMyToolBar(&main);
    main.addToolBar(mainBar);
    TestDocker panel(QStringLiteral("Project"), true);
    panel.DockIn(&main, Qt::LeftDockWidgetArea, 250);
    main.show();

    // Returns the global point of the click for comparison with what the frame was told. It is
    // worked out at the time of the click, since floating the panel can move its caption.
    const auto rightClick = [](QWidget* widget) {
        const QPoint at(5, 5);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &click);
        return widget->mapToGlobal(at);
    };
    const QPoint onMainBar = rightClick(mainBar);
    const QPoint onCaption = rightClick(&panel.GetDockClient());
    panel.setFloating(true);
    const QPoint onFloatingCaption = rightClick(&panel.GetDockClient());
    // The panel's toolbar is clicked last and must add nothing, which is why three entries are
    // expected after four clicks.
    rightClick(&panel.Container().GetToolBar());
    EXPECT_EQ(frame.asked, (std::vector<std::pair<QPoint, bool>>{
                               {onMainBar, true}, {onCaption, false}, {onFloatingCaption, false}}));
    // QMainWindow has a context menu of its own for docks and toolbars; if it opened, it would be
    // the active popup here.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    MainWindowHandle = nullptr;
}

// Putting a control over a button needs that button's id on the bar. With an unknown id, the call
// must leave both the bar and the control alone.
TEST(Docking, ToolbarControlsStandOverTheirButtons)
{
    CMyToolBar bar;
    bar.AddButton(100);
    bar.AddButton(0);
    bar.AddButton(101);
    QLabel combo(QStringLiteral("combo"));
    const qsizetype before = bar.actions().size();
    bar.AddControl(&combo, 999, 120);
    EXPECT_EQ(bar.actions().size(), before);
    EXPECT_EQ(combo.parentWidget(), nullptr);
    bar.AddControl(&combo, 101, 120);
    EXPECT_EQ(combo.parentWidget(), &bar);
    EXPECT_EQ(combo.width(), 120);
    // The control takes the button's place, so the button's action is hidden but still found by
    // its id.
    EXPECT_FALSE(bar.GetAction(101)->isVisible());
}

// Tools added before Create are held back and applied by it. The second text for the same widget
// is accepted with true, but the first one stays.
TEST(Docking, TooltipKeepsItsToolsUntilItsWindowExists)
{
    QWidget a;
    QWidget b;
    CMyToolTip tip;
    EXPECT_TRUE(tip.AddTool(&a, QStringLiteral("first")));
    EXPECT_TRUE(tip.AddTool(&a, QStringLiteral("second")));
    tip.AddTool(&b, QStringLiteral("other"));
    EXPECT_TRUE(a.toolTip().isEmpty()); // no tooltip window yet
    tip.Create();
    EXPECT_EQ(a.toolTip(), "first");
    EXPECT_EQ(b.toolTip(), "other");
    tip.DelTool(&b);
    EXPECT_TRUE(b.toolTip().isEmpty());
}

// With no tab there is neither strip nor page, so the middle pixel must be the palette's button
// colour and a hit test finds nothing.
TEST(Tabs, ATabControlWithoutTabsPaintsPlainButtonFace)
{
    CMyTab tab;
    tab.resize(120, 60);
    tab.SetOwnerDraw(true);
    const QImage image = tab.grab().toImage();
    EXPECT_EQ(image.pixelColor(60, 30), tab.palette().color(QPalette::Button));
    EXPECT_EQ(tab.HitTest(QPoint(10, 10)), -1);
}

TEST(Tabs, ThemedContainersPaintTheStripOnlyWhileItHoldsTwoPanels)
{
    RebarTheme theme;
    theme.useThemes = true;
    // Theme colours keep red in the low byte: 0x0000C0 must come out as QColor(0xC0, 0, 0), and
    // 0x00C000 as pure green.
    theme.bkgnd2 = 0x0000C0; // red strip
    theme.band2 = 0x00C000;  // green page area
    ThemedFrame frame(theme);
    ServiceScope<IMainFrame> installed(frame);
    TestContainer first(QStringLiteral("One"), false);
    TestContainer second(QStringLiteral("Two"), false);
    first.resize(300, 200);
    first.Create();
    // The test itself does not switch owner drawing on for this container; with themes in use it
    // is on after Create.
    EXPECT_TRUE(first.IsOwnerDraw());
    QImage image = first.grab().toImage();
    EXPECT_EQ(image.pixelColor(250, 2), QColor(0, 0xC0, 0)); // no strip: all page colour
    first.AddContainer(&second);
    image = first.grab().toImage();
    EXPECT_EQ(image.pixelColor(295, 2), QColor(0xC0, 0, 0)); // the strip beside the tabs
    const QRect selected = first.GetItemRect(first.GetCurSel());
    // QRect::bottom() is the last row inside the tab, so one more is the first row below it. Page
    // colour there means that no line divides the tab from its page.
    EXPECT_EQ(image.pixelColor(selected.center().x(), selected.bottom() + 1), QColor(0, 0xC0, 0)); // opens into the page

    // Many tabs in a narrow strip: the scroll arrows take the theme's painting until owner drawing ends.
    CMyTab tab;
    tab.resize(120, 80);
    for (int i = 0; i < 12; ++i)
        tab.AddTabPage(new QLabel(QStringLiteral("page")), QStringLiteral("Tab number %1").arg(i));
    tab.SetOwnerDraw(true);
    tab.show();
    // grab() paints at once, so the arrows' property can be read without waiting for a paint
    // event.
    tab.grab();
    const QList<QToolButton*> arrows = tab.GetScrollButtons();
    // Stops the test here if all tabs fitted, because first() must not be called on an empty list.
    ASSERT_FALSE(arrows.isEmpty());
    EXPECT_TRUE(arrows.first()->property("qdArrowPainted").toBool());
    tab.SetOwnerDraw(false);
    EXPECT_FALSE(arrows.first()->property("qdArrowPainted").toBool());
}
