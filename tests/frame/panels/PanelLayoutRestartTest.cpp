// The panels shown when the window closes are shown again, in the same groups, when it starts next.
#include "controls/docking/DockContainer.h"
#include "controls/docking/Docker.h"
#include "controls/docking/MyDocker.h"
#include "core/ids/PanelIds.h"
#include "core/services/ServiceScope.h"
#include "frame/panels/PanelManager.h"
#include "frame/panels/PanelTable.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QDockWidget>
#include <QTest>

#include <functional>
#include <ostream>
#include <set>
#include <vector>

namespace {

// Whether a floating panel group was last shown while its main window was not: a window manager stacks it
// under the main window when that one maps.
class FloatingShownBeforeMain : public QObject {
public:
    // Installed on qApp, the filter sees the events of every object in the UI thread, so no dock
    // has to be known beforehand. The main window is kept by reference and must outlive this
    // object.
    explicit FloatingShownBeforeMain(const QWidget& main) : m_main(main) { qApp->installEventFilter(this); }
    ~FloatingShownBeforeMain() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const auto* dock = event->type() == QEvent::Show ? qobject_cast<QDockWidget*>(object) : nullptr;
        // Each show of a floating group overwrites the result, so the last one counts: shown once
        // before the main window and again after it leaves found at false.
        if (dock != nullptr && dock->isFloating())
            found = !m_main.isVisible();
        // False passes the event on to its receiver; the filter only watches.
        return false;
    }
    bool found = false;

private:
    const QWidget& m_main;
};

class PanelLayoutRestart : public EmptyFrameTest {
public:
    // Public, like the helpers below, because the cases reach the fixture through a
    // PanelLayoutRestart reference, and a TEST_F class may not use protected members that way.
    PanelManager& Panels() { return frame->Panels(); }
    // Closes the panel's tab as its caption's close button does.
    void CloseTab(int id)
    {
        PanelManager& panels = frame->Panels();
        // CloseActivePanel closes whichever tab is active, so the panel is brought to the front
        // first.
        panels.ShowPanel(id);
        panels.DockAncestor(panels.GetDockerByID(id))->CloseActivePanel();
    }
    // The panels of every group, in tab order, the panel whose tab it shows, and whether the group shows.
    struct Group {
        std::vector<int> panels;
        // 0 when the group has no active container.
        int shownTab;
        bool shown;
        bool operator==(const Group&) const = default;
        // GoogleTest finds this by argument-dependent lookup and prints a readable group when a
        // comparison fails.
        friend void PrintTo(const Group& group, std::ostream* out)
        {
            *out << "{" << testing::PrintToString(group.panels) << " showing " << group.shownTab
                 << (group.shown ? ", shown}" : ", hidden}");
        }
    };
    // The snapshot holds ids and flags but no pointers, so one taken before Restart can still be
    // compared after the old window is destroyed.
    std::vector<Group> ShownGroups()
    {
        std::vector<Group> groups;
        PanelManager& panels = frame->Panels();
        for (const std::vector<int>& group : panels.PanelGroups()) {
            CMyDocker* head = panels.DockAncestor(panels.GetDockerByID(group.front()));
            const Win32xx::CDockContainer* active =
                head != nullptr && head->GetContainer() != nullptr ? head->GetContainer()->GetActiveContainer() : nullptr;
            // In the default bottom group {12, 11, 5, 13} with Find Result in front, this gives
            // 12.
            const int shownTab =
                active != nullptr ? PanelManager::PanelIdOf(qobject_cast<CMyDocker*>(active->GetDocker())) : 0;
            groups.push_back({group, shownTab, head != nullptr && head->isVisible()});
        }
        return groups;
    }
    // Shows the last tab of every group.
    void ShowLastTabs()
    {
        // From the default groups {1, 3, 2, 4, 6, 14} and {12, 11, 5, 13} this shows 14 and 13, so
        // a restart that fell back to the first tabs would be noticed.
        for (const std::vector<int>& group : Panels().PanelGroups())
            Panels().ShowPanel(group.back());
    }
    void Restart()
    {
        ASSERT_TRUE(frame->close());
        frame.reset();  // one main window at a time
        frame = std::make_unique<CMainFrame>();
        // The path has to be set before OnInitialUpdate, which brings the saved layout back.
        frame->SetRegistryPath(folder.FilePath(QStringLiteral("registry.ini")));
        frame->SetNewUntitledAtStart(false);
        // Made after the new window and before OnInitialUpdate, it sees every show during the
        // start. As a local it is gone when Restart returns, while the window it refers to still
        // exists.
        const FloatingShownBeforeMain order(*frame);
        frame->OnInitialUpdate();
        EXPECT_FALSE(order.found);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
};

TEST_F(PanelLayoutRestart, ThePanelsShownAtExitShowAfterARestart)
{
    struct Case {
        const char* name;
        std::function<void(PanelLayoutRestart&)> arrange;
    };
    const Case cases[] = {
        {"the default layout", [](PanelLayoutRestart&) {}},
        {"a tab of the bottom group closed", [](PanelLayoutRestart& test) { test.CloseTab(PanelFtpTaskList); }},
        {"the bottom group closed, then Bookmark List, Output and Find Result shown",
         [](PanelLayoutRestart& test) {
             test.CloseTab(PanelFindResult);
             for (const int id : {PanelBookmarkList, PanelOutput, PanelFindResult})
                 test.Panels().ShowPanel(id);
         }},
        {"the Find Result tab closed from the bottom group",
         [](PanelLayoutRestart& test) {
             test.CloseTab(PanelFtpTaskList);
             test.CloseTab(PanelBookmarkList);
             test.CloseTab(PanelOutput);
             test.Panels().ShowPanel(PanelBookmarkList);
             test.Panels().ShowPanel(PanelOutput);
         }},
        {"the left group floating",
         [](PanelLayoutRestart& test) {
             // The docker that heads the group is floated, not a single tab, so the whole group
             // leaves the window together.
             CMyDocker* group = test.Panels().DockAncestor(test.Panels().GetDockerByID(PanelFileList));
             group->setFloating(true);
             ASSERT_TRUE(UiWait::Until([group] { return group->isFloating() && group->isVisible(); }));
         }},
        {"a later tab shown in every group", [](PanelLayoutRestart& test) { test.ShowLastTabs(); }},
        {"a later tab of the floating left group shown",
         [](PanelLayoutRestart& test) {
             CMyDocker* group = test.Panels().DockAncestor(test.Panels().GetDockerByID(PanelFileList));
             group->setFloating(true);
             ASSERT_TRUE(UiWait::Until([group] { return group->isFloating() && group->isVisible(); }));
             test.ShowLastTabs();
         }},
        {"Find Result's tab named by a search",
         [](PanelLayoutRestart& test) {
             // As a search names it: its result count in the tab.
             test.Panels().GetDockerByID(PanelFindResult)->GetContainer()->SetTabText(
                 QStringLiteral("Search Result: 1 matches in 1 files"));
         }},
        {"the bottom group cut to Output alone",
         [](PanelLayoutRestart& test) {
             // Find Result heads the default bottom group and closing it takes the other tabs
             // along, so ShowPanel then starts a group with Output as its only tab.
             test.CloseTab(PanelFindResult);
             test.Panels().ShowPanel(PanelOutput);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        // From the second case on, the window is the one the previous Restart made, with that
        // case's layout; the reset gives each case the same start.
        frame->Panels().ResetPanelLayout();
        c.arrange(*this);
        const auto atExit = ShownGroups();
        // Compared as well as the groups, so that a panel which exists without being listed in a
        // group is not missed.
        const std::set<int> panelsAtExit = Panels().ExistingPanels();
        Restart();
        EXPECT_EQ(ShownGroups(), atExit);
        EXPECT_EQ(Panels().ExistingPanels(), panelsAtExit);
        // Two equal snapshots could both have a hidden bottom group. This asks for at least one
        // bottom group that was really on screen at exit.
        bool bottomShown = false;
        for (const Group& group : atExit)
            bottomShown = bottomShown || (group.shown && PanelSide(group.panels.front()) == Qt::BottomDockWidgetArea);
        EXPECT_TRUE(bottomShown);
    }
}

} // namespace
