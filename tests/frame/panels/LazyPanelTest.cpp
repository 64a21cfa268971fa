// Panels in tabs that are not shown: a stand-in until the tab is first shown or a command asks, then the
// panel in the same place, showing the state of the moment.
#include "controls/docking/DockContainer.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/Registries.h"
#include "frame/panels/EmptyPanelDocker.h"
#include "frame/panels/PanelManager.h"
#include "panels/FileList/FileListDocker.h"
#include "panels/FileList/FileListModel.h"
#include "panels/Output/OutputDocker.h"
#include "panels/Output/OutputSink.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QMenu>

#include <vector>

namespace {

// Stands in for the Comments panel, given the second tab on the left.
class CountingPanel : public IPanel {
public:
    class Docker : public CEmptyPanelDocker {
    public:
        explicit Docker(CountingPanel& panel) : CEmptyPanelDocker(QStringLiteral("Counter")), m_panel(panel) {}
        void OnPanelNotify(const PanelNotification& record) override { m_panel.heard.push_back(record.code); }

    private:
        CountingPanel& m_panel;
    };

    CountingPanel() { SetDefaultPlace({1}); }
    const PanelInfo& Info() const override { return m_info; }
    QDockWidget* CreateDocker() override
    {
        ++made;
        return new Docker(*this);
    }
    int TabIcon() const override { return 144; }
    void Defer() override { ++deferred; }

    std::vector<int> heard;
    int made = 0;
    int deferred = 0;

private:
    PanelInfo m_info{PanelComments, "Counter", 0, Qt::LeftDockWidgetArea, {NotifyFileOpened}};
};

// Selects the panel's tab in its group, as a click on it would.
void SelectTab(PanelManager& panels, int id)
{
    Win32xx::CDockContainer* own = panels.GetDockerByID(id)->GetContainer();
    Win32xx::CDockContainer* group = panels.DockAncestor(panels.GetDockerByID(id))->GetContainer();
    group->SelectPage(static_cast<int>(group->GetAllContainers().indexOf(own)));
}

class LazyPanels : public EmptyFrameTest {
protected:
    QString WriteSample(const QString& name)
    {
        const QString path = folder.FilePath(name);
        TestSupport::WriteFile(path, "int x;\n");
        return path;
    }
};

TEST_F(LazyPanels, OnlyTheShownTabsAreMadeAtStartAndTheOthersHoldCaptionAndIcon)
{
    PanelManager& panels = frame->Panels();
    for (int id : {PanelFileList, PanelFindResult})
        EXPECT_NE(panels.GetMadeDocker(id), nullptr) << id;
    for (int id : {PanelFunctionList, PanelFileExplorer, PanelFtpExplorer, PanelProject, PanelTextClip, PanelOutput,
                   PanelFtpTaskList, PanelBookmarkList}) {
        EXPECT_EQ(panels.GetMadeDocker(id), nullptr) << id;
        ASSERT_NE(panels.GetDockerByID(id), nullptr) << id;  // the stand-in
    }
    const Win32xx::CDockContainer* functions = panels.GetDockerByID(PanelFunctionList)->GetContainer();
    EXPECT_EQ(functions->GetTabText(), QStringLiteral("Function List"));
    EXPECT_EQ(functions->GetDockCaption(), QStringLiteral("Function List"));
    EXPECT_EQ(functions->GetTabIcon(), Registries::Panels().Find(PanelFunctionList)->TabIcon());
    EXPECT_GE(functions->GetTabIcon(), 0);
    // Every panel counts as there for the View menu's check marks.
    EXPECT_EQ(panels.ExistingPanels().size(), 10u);
}

TEST_F(LazyPanels, ShowingTheTabMakesThePanelInItsPlaceAndItHearsFromThenOn)
{
    CountingPanel counter;
    const Registration<IPanel> registered{Registries::Panels(), counter};
    PanelManager& panels = frame->Panels();
    panels.ResetPanelLayout();
    const std::vector<std::vector<int>> layout = panels.PanelGroups();
    ASSERT_EQ(layout.at(0).at(2), PanelComments);
    EXPECT_EQ(counter.made, 0);
    EXPECT_EQ(counter.deferred, 1);
    EXPECT_EQ(panels.GetDockerByID(PanelComments)->GetContainer()->GetTabIcon(), 144);
    panels.NotifyPanels(NotifyFileOpened, 0, 0);  // a stand-in hears nothing and stays one
    EXPECT_TRUE(counter.heard.empty());
    EXPECT_EQ(counter.made, 0);

    SelectTab(panels, PanelComments);
    ASSERT_TRUE(UiWait::Until([&] { return counter.made == 1; }));
    CMyDocker* made = panels.GetMadeDocker(PanelComments);
    ASSERT_NE(dynamic_cast<CountingPanel::Docker*>(made), nullptr);
    EXPECT_EQ(panels.PanelGroups(), layout);  // same tab, same order
    const Win32xx::CDockContainer* group = panels.DockAncestor(made)->GetContainer();
    EXPECT_EQ(group->GetActiveContainer(), made->GetContainer());
    panels.NotifyPanels(NotifyFileOpened, 0, 0);
    EXPECT_EQ(counter.heard, std::vector<int>{NotifyFileOpened});

    // Selecting another tab and back makes nothing more; a command makes its panel at once.
    SelectTab(panels, PanelFileList);
    SelectTab(panels, PanelComments);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.made, 1);
    panels.ShowPanel(PanelTextClip);
    EXPECT_NE(panels.GetMadeDocker(PanelTextClip), nullptr);
    EXPECT_EQ(panels.PanelGroups(), layout);
}

TEST_F(LazyPanels, AMadePanelShowsWhatHappenedBeforeIt)
{
    // As in a fresh process: no Output view of an earlier test's window (a panel floated out of it
    // outlives it) takes the text, which waits for this window's Output panel.
    OutputSink::Instance().Attach(nullptr);
    OutputSink::Instance().HoldUntilAttached();
    PanelManager& panels = frame->Panels();
    ASSERT_TRUE(frame->OpenFile(WriteSample(QStringLiteral("first.cpp")), CmdLinePos{}));
    // The File List in a hidden tab, behind the Function List.
    delete panels.GetDockerByID(PanelFileList);
    panels.RestorePanelGroups({{PanelFunctionList, PanelFileList}});
    ASSERT_EQ(panels.GetMadeDocker(PanelFileList), nullptr);
    ASSERT_TRUE(frame->OpenFile(WriteSample(QStringLiteral("second.cpp")), CmdLinePos{}));
    OutputSink::Instance().WriteLine(QStringLiteral("logged before the Output panel\n"), 44);

    SelectTab(panels, PanelFileList);
    ASSERT_TRUE(UiWait::Until([&] { return panels.GetMadeDocker(PanelFileList) != nullptr; }));
    auto* files = dynamic_cast<CFileListDocker*>(panels.GetMadeDocker(PanelFileList));
    ASSERT_NE(files, nullptr);
    const FileListModel& rows = files->Dialog().Model();
    QStringList names;
    for (int row = 0; row < rows.rowCount(); ++row)
        names << rows.data(rows.index(row, 0), Qt::DisplayRole).toString();
    EXPECT_EQ(names, QStringList({"first.cpp", "second.cpp"}));
    // The stand-ins of the group that went are closed panels: none of them was made.
    EXPECT_EQ(panels.GetDockerByID(PanelFileExplorer), nullptr);

    panels.ShowPanel(PanelOutput);
    auto* output = dynamic_cast<COutputDocker*>(panels.GetMadeDocker(PanelOutput));
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(UiWait::Until([&] { return output->View().GetText().contains("logged before the Output panel"); }));
}

TEST_F(LazyPanels, CodeLibrarySnippetsAndCommentsOpenFromTheWindowMenu)
{
    for (const auto& [command, panel] : {std::pair{CommandId::ShowCodeLibrary, PanelCodeLibrary},
                                         std::pair{CommandId::ShowCodeSnippets, PanelCodeSnippets},
                                         std::pair{CommandId::ShowComments, PanelComments}}) {
        QAction* item = frame->GetCommandAction(command);
        ASSERT_NE(item, nullptr) << command;
        EXPECT_FALSE(item->text().isEmpty()) << command;
        bool inPanels = false;
        for (const QMenu* menu : frame->findChildren<QMenu*>())
            inPanels = inPanels || (menu->title() == QStringLiteral("Panels") && menu->actions().contains(item));
        EXPECT_TRUE(inPanels) << command;
        Trigger(command);
        EXPECT_NE(frame->Panels().GetMadeDocker(panel), nullptr) << command;
        EXPECT_TRUE(item->isChecked()) << command;
    }
}

TEST_F(LazyPanels, TheSavedLayoutComesBackWithMadePanelsAndStandIns)
{
    frame->Panels().ShowPanel(PanelProject);  // made in the middle of its group
    frame->Panels().ShowPanel(PanelFileList);  // and not the tab shown at exit
    ASSERT_TRUE(frame->close());
    const std::vector<std::vector<int>> expected = {{1, 3, 2, 4, 6, 14}, {12, 11, 5, 13}};
    frame.reset();  // one main window at a time
    frame = std::make_unique<CMainFrame>();
    frame->SetRegistryPath(folder.FilePath(QStringLiteral("registry.ini")));
    frame->OnInitialUpdate();
    EXPECT_EQ(frame->Panels().PanelGroups(), expected);
    EXPECT_EQ(frame->Panels().GetMadeDocker(PanelProject), nullptr);
    frame->Panels().ShowPanel(PanelProject);
    EXPECT_EQ(frame->Panels().PanelGroups(), expected);
}

} // namespace
