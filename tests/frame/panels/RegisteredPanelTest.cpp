// A panel registered from outside the frame: the main window makes it from the registry, places it on the
// registered side and in the default layout at the place it is given, and routes to it exactly the codes
// it hears.
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/Registries.h"
#include "frame/panels/EmptyPanelDocker.h"
#include "frame/panels/PanelManager.h"
#include "frame/panels/PanelTable.h"
#include "tests/frame/EmptyFrameTest.h"

#include <vector>

namespace {

class RecordingPanel : public IPanel {
public:
    class Docker : public CEmptyPanelDocker {
    public:
        explicit Docker(RecordingPanel& panel) : CEmptyPanelDocker(QStringLiteral("Recorder")), m_panel(panel) {}
        void OnPanelNotify(const PanelNotification& record) override { m_panel.heard.push_back(record.code); }

    private:
        RecordingPanel& m_panel;
    };

    const PanelInfo& Info() const override { return m_info; }
    QDockWidget* CreateDocker() override
    {
        ++made;
        return new Docker(*this);
    }

    std::vector<int> heard;
    int made = 0;

private:
    // In place of the Comments panel, on the other side, hearing the Output panel's code and one of the
    // file list's.
    PanelInfo m_info{PanelComments, "Recorder", 0, Qt::LeftDockWidgetArea, {NotifyAppendLog, NotifyFileOpened}};
};

class RegisteredPanel : public EmptyFrameTest {
protected:
    RecordingPanel recorder;
    Registration<IPanel> registered{Registries::Panels(), recorder};
};

TEST_F(RegisteredPanel, IsMadeAndNotifiedByTheMainWindow)
{
    PanelManager& panels = frame->Panels();
    panels.NotifyPanels(NotifyAppendLog, 0, 0);  // not made yet: nothing
    EXPECT_EQ(recorder.made, 0);
    panels.ShowPanel(PanelComments);
    CMyDocker* docker = panels.GetDockerByID(PanelComments);
    ASSERT_NE(dynamic_cast<RecordingPanel::Docker*>(docker), nullptr);
    EXPECT_EQ(recorder.made, 1);
    EXPECT_EQ(frame->dockWidgetArea(panels.DockAncestor(docker)), Qt::LeftDockWidgetArea);

    recorder.heard.clear();
    for (int code = kFirstNotificationCode; code <= kLastNotificationCode; ++code)
        panels.NotifyPanels(code, 0, 0);
    EXPECT_EQ(recorder.heard, (std::vector<int>{NotifyFileOpened, NotifyAppendLog}));
}

TEST_F(RegisteredPanel, TakesTheDefaultPlaceItIsGiven)
{
    PanelManager& panels = frame->Panels();
    panels.ResetPanelLayout();  // no place: not part of the default layout
    EXPECT_EQ(recorder.made, 0);
    EXPECT_EQ(panels.GetDockerByID(PanelComments), nullptr);

    // A tab taken already: after the panels registered before it.
    recorder.SetDefaultPlace({1});
    const std::vector<std::vector<int>> expected = {
        {PanelFileList, PanelFunctionList, PanelComments, PanelFileExplorer, PanelFtpExplorer, PanelProject,
         PanelTextClip},
        {PanelFindResult, PanelOutput, PanelFtpTaskList, PanelBookmarkList}};
    EXPECT_EQ(DefaultPanelGroups(), expected);
    panels.ResetPanelLayout();
    EXPECT_EQ(recorder.made, 0);  // a tab not shown: made when first shown
    CMyDocker* docker = panels.GetDockerByID(PanelComments);
    ASSERT_NE(docker, nullptr);
    EXPECT_EQ(panels.DockAncestor(docker), panels.GetDockerByID(PanelFileList));
    EXPECT_EQ(panels.PanelGroups(), expected);
    panels.ShowPanel(PanelComments);
    EXPECT_EQ(recorder.made, 1);
    EXPECT_EQ(panels.DockAncestor(panels.GetDockerByID(PanelComments)), panels.GetDockerByID(PanelFileList));
    EXPECT_EQ(panels.PanelGroups(), expected);
}

} // namespace
