// The panels shown when the window closes are shown again, in the same groups, when it starts next.
#include "controls/docking/Docker.h"
#include "controls/docking/MyDocker.h"
#include "core/ids/PanelIds.h"
#include "core/services/ServiceScope.h"
#include "frame/panels/PanelManager.h"
#include "frame/panels/PanelTable.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QTest>

#include <functional>
#include <set>
#include <vector>

namespace {

class PanelLayoutRestart : public EmptyFrameTest {
public:
    PanelManager& Panels() { return frame->Panels(); }
    // Closes the panel's tab as its caption's close button does.
    void CloseTab(int id)
    {
        PanelManager& panels = frame->Panels();
        panels.ShowPanel(id);
        panels.DockAncestor(panels.GetDockerByID(id))->CloseActivePanel();
    }
    // The panels of every group, in tab order, and whether each group shows.
    std::vector<std::pair<std::vector<int>, bool>> ShownGroups()
    {
        std::vector<std::pair<std::vector<int>, bool>> groups;
        PanelManager& panels = frame->Panels();
        for (const std::vector<int>& group : panels.PanelGroups()) {
            CMyDocker* head = panels.DockAncestor(panels.GetDockerByID(group.front()));
            groups.emplace_back(group, head != nullptr && head->isVisible());
        }
        return groups;
    }
    void Restart()
    {
        ASSERT_TRUE(frame->close());
        frame.reset();  // one main window at a time
        frame = std::make_unique<CMainFrame>();
        frame->SetRegistryPath(folder.FilePath(QStringLiteral("registry.ini")));
        frame->SetNewUntitledAtStart(false);
        frame->OnInitialUpdate();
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
             CMyDocker* group = test.Panels().DockAncestor(test.Panels().GetDockerByID(PanelFileList));
             group->setFloating(true);
             ASSERT_TRUE(UiWait::Until([group] { return group->isFloating() && group->isVisible(); }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->Panels().ResetPanelLayout();
        c.arrange(*this);
        const auto atExit = ShownGroups();
        const std::set<int> panelsAtExit = Panels().ExistingPanels();
        Restart();
        EXPECT_EQ(ShownGroups(), atExit);
        EXPECT_EQ(Panels().ExistingPanels(), panelsAtExit);
        bool bottomShown = false;
        for (const auto& [group, shown] : atExit)
            bottomShown = bottomShown || (shown && PanelSide(group.front()) == Qt::BottomDockWidgetArea);
        EXPECT_TRUE(bottomShown);
    }
}

} // namespace
