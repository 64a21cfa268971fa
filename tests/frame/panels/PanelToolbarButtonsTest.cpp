// Every registered panel's toolbar buttons, clicked on a main window where a user clicks them, act; the Project
// panel's views and the File Explorer's Locate File and Panel Layout show their effect.
#include "controls/MyToolBar.h"
#include "controls/docking/Docker.h"
#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/services/Registries.h"
#include "core/services/ServiceScope.h"
#include "core/util/AppGlobals.h"
#include "frame/panels/PanelManager.h"
#include "panels/FileExplorer/ExplorerFileListModel.h"
#include "panels/FileExplorer/ExplorerFileListView.h"
#include "panels/FileExplorer/FileExplorerDocker.h"
#include "panels/Project/ProjectDocker.h"
#include "panels/Project/ProjectExplorerDlg.h"
#include "panels/Project/ProjectTags.h"
#include "platform/MessageBox.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSplitter>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <optional>
#include <utility>

namespace {

class PanelToolbarButtons : public EmptyFrameTest {
protected:
    void SetUp() override
    {
        EmptyFrameTest::SetUp();
        // The program's main window: the File Explorer reaches the active document through it.
        m_previousMainWindow = std::exchange(MainWindowHandle, frame.get());
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        // A button that opens a menu or a dialog has acted: it is closed, as a user would close it.
        QObject::connect(&m_closer, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            else if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        m_closer.start(20);
    }
    void TearDown() override
    {
        SetCurrentProject(nullptr);
        MainWindowHandle = m_previousMainWindow;
        EmptyFrameTest::TearDown();
    }

    // The panel's toolbar, its panel made and shown.
    CMyToolBar* ToolBarOf(int panel)
    {
        frame->Panels().ShowPanel(panel);
        CMyDocker* docker = frame->Panels().GetDockerByID(panel);
        auto* container = docker != nullptr ? qobject_cast<CMyDockContainer*>(docker->GetContainer()) : nullptr;
        return container != nullptr ? &container->GetToolBar() : nullptr;
    }
    // Where on a button's face a click lands: its edges are where a press once went to a drop-down arrow the
    // button does not have.
    enum class Point { Left, Middle, Right, ThreeQuarters };
    // A left click on the button's face; on a button with an arrow, on the part beside the arrow.
    static void Click(QToolButton* button, Point point = Point::ThreeQuarters)
    {
        QRect face = button->rect();
        if (button->popupMode() == QToolButton::MenuButtonPopup) {
            QStyleOptionToolButton option;
            option.initFrom(button);
            option.features = QStyleOptionToolButton::MenuButtonPopup;
            option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
            face = button->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, button);
        }
        const int x = point == Point::Left ? face.left() + 1 : point == Point::Middle ? face.center().x()
                    : point == Point::Right ? face.right() - 1 : face.left() + face.width() * 3 / 4;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(x, face.center().y()));
    }
    // Clicks the button of the command on the toolbar.
    static void ClickCommand(CMyToolBar& bar, int command)
    {
        auto* button = qobject_cast<QToolButton*>(bar.GetButtonWidget(command));
        ASSERT_NE(button, nullptr) << command;
        ASSERT_TRUE(button->isEnabled()) << command;
        Click(button);
    }

    TestSupport::MessageCapture m_boxes{Platform::IdNo};
    QTimer m_closer;
    QWidget* m_previousMainWindow = nullptr;
};

// Every button of every toolbar a registered panel shows (its container's and those its page holds), at its
// left edge, middle and right edge of the face, with the panel docked as made and floating: each acts (runs its
// action, or opens the menu it drops).
TEST_F(PanelToolbarButtons, EveryButtonOfEveryRegisteredPanelRunsItsCommand)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    int panels = 0;
    int clicks = 0;
    for (const IPanel* panel : Registries::Panels().Items()) {
        const int id = panel->Info().id;
        ASSERT_NE(ToolBarOf(id), nullptr) << panel->Info().caption;
        CMyDocker* docker = frame->Panels().GetDockerByID(id);
        ++panels;
        // The panel's tab reads as the registry names it, which is how the menus name it.
        if (panel->Info().showCommand != 0) {
            EXPECT_EQ(docker->GetContainer()->GetTabText(), QString::fromUtf8(panel->Info().caption));
        }
        // The panel floats with the group it is a tab of.
        CMyDocker* group = frame->Panels().DockAncestor(docker);
        for (const bool floating : {false, true}) {
            group->setFloating(floating);
            frame->Panels().ShowPanel(id);
            ASSERT_TRUE(UiWait::Until([&] { return group->isFloating() == floating && group->isVisible(); }))
                << panel->Info().caption;
            // The page with the panel's toolbars lies in its group's tabs, wherever the group's docker is.
            for (QToolBar* bar : docker->GetContainer()->GetViewPage().findChildren<QToolBar*>()) {
                for (QAction* action : bar->actions()) {
                    for (const Point point : {Point::Left, Point::Middle, Point::Right}) {
                        // The actions of a panel's toolbar change as they run (a view shown greys another): each
                        // is taken as it is when its turn comes.
                        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
                        if (action->isSeparator() || button == nullptr || !action->isVisible() || !action->isEnabled() ||
                            !bar->isVisible())
                            continue;
                        ++clicks;
                        QSignalSpy ran(action, &QAction::triggered);
                        std::optional<QSignalSpy> dropped;
                        if (QMenu* menu = button->menu() != nullptr ? button->menu() : action->menu())
                            dropped.emplace(menu, &QMenu::aboutToShow);
                        Click(button, point);
                        EXPECT_TRUE(UiWait::Until([&] { return ran.count() == 1 || (dropped && dropped->count() == 1); }))
                            << panel->Info().caption << (floating ? " floating: " : " docked: ") << action->text().toStdString()
                            << " at " << static_cast<int>(point);
                        UiWait::Until([] {
                            return QApplication::activePopupWidget() == nullptr && QApplication::activeModalWidget() == nullptr;
                        });
                    }
                }
            }
        }
        group->setFloating(false);
    }
    EXPECT_GE(panels, 10);
    EXPECT_GE(clicks, 100);
}

// The Project panel with a project loaded: each view button shows its view, and the File Explorer's Locate
// File and Panel Layout act.
TEST_F(PanelToolbarButtons, ProjectViewsAndExplorerButtonsShowTheirEffect)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    QDir(folder.Path()).mkpath(QStringLiteral("proj/src"));
    const QString source = folder.FilePath(QStringLiteral("proj/src/main.c"));
    TestSupport::WriteFile(source, "int main(void) { return 0; }\n");
    TestSupport::WriteFile(folder.FilePath(QStringLiteral("proj/tags")),
                           QByteArray(kProjectTagsMarker) + "main\tsrc/main.c\t1;\"\tfunction\n");
    ProjectInfo info;
    info.name = QStringLiteral("p");
    info.path = folder.FilePath(QStringLiteral("proj"));

    CMyToolBar* projectBar = ToolBarOf(PanelProject);
    ASSERT_NE(projectBar, nullptr);
    auto* projectDocker = qobject_cast<CProjectDocker*>(frame->Panels().GetDockerByID(PanelProject));
    ASSERT_NE(projectDocker, nullptr);
    CProjectDockContainer& project = projectDocker->Container();
    project.LoadProject(std::make_shared<const ProjectInfo>(info));
    // The stacked views of the panel: the one shown is the current one.
    const auto shown = [](const QWidget& view) { return view.isVisible(); };

    ClickCommand(*projectBar, CommandId::ProjectSymbols);
    EXPECT_TRUE(UiWait::Until([&] { return shown(project.Symbols()) && !shown(project.Explorer()); }));
    EXPECT_EQ(project.Symbols().Model().rowCount(), 1);
    ClickCommand(*projectBar, CommandId::ProjectFileList);
    EXPECT_TRUE(UiWait::Until([&] {
        const ExplorerFileListModel& rows = project.Explorer().List().Model();
        return shown(project.Explorer()) && project.Explorer().List().IsRecursive() &&
               rows.Count() >= 1 && QFileInfo(rows.PathAt(0)).fileName() == QStringLiteral("main.c");
    }));
    ClickCommand(*projectBar, CommandId::ProjectFileExplorer);
    EXPECT_TRUE(UiWait::Until([&] { return !project.Explorer().List().IsRecursive(); }));

    // Locate File shows the explorer view with the active document's file selected.
    ASSERT_TRUE(frame->OpenFile(source, CmdLinePos()));
    const auto selects = [&](const CFileExplorerDialog& explorer) {
        const int row = explorer.List().currentIndex().row();
        return row >= 0 && QFileInfo(explorer.List().Model().PathAt(row)) == QFileInfo(source);
    };
    ClickCommand(*projectBar, CommandId::ProjectSymbols);
    ClickCommand(*projectBar, CommandId::ProjectLocateFile);
    EXPECT_TRUE(UiWait::Until([&] { return shown(project.Explorer()) && selects(project.Explorer()); }));

    // The File Explorer: Panel Layout turns the split, Locate File goes to the active document's file.
    CMyToolBar* explorerBar = ToolBarOf(PanelFileExplorer);
    ASSERT_NE(explorerBar, nullptr);
    auto* explorerDocker = qobject_cast<CFileExplorerDocker*>(frame->Panels().GetDockerByID(PanelFileExplorer));
    ASSERT_NE(explorerDocker, nullptr);
    CFileExplorerDialog& explorer = explorerDocker->Dialog();
    const Qt::Orientation before = explorer.Splitter().orientation();
    ClickCommand(*explorerBar, CommandId::ExplorerPanelLayout);
    EXPECT_TRUE(UiWait::Until([&] { return explorer.Splitter().orientation() != before; }));
    ClickCommand(*explorerBar, CommandId::ExplorerLocateFile);
    EXPECT_TRUE(UiWait::Until([&] { return selects(explorer); }));
}

} // namespace
