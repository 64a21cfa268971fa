// The project explorer: the File Explorer's views over the project folder, filtered to its languages.
#include "panels/Project/ProjectExplorerDlg.h"

#include "core/ids/CommandIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "panels/FileExplorer/ExplorerFileListView.h"
#include "controls/FileExplorerFilterCombo.h"
#include "panels/FileExplorer/FileExplorerTreeView.h"
#include "panels/Project/ProjectTags.h"
#include "platform/Win32xx/ToolBar.h"

namespace {

// Adapts the File Explorer's dialog to a project: files open through the main frame, and the
// current folder is that of the loaded project. ShowProject roots the tree and sets the filter,
// while ShowAllFiles and ResetListModeButtons keep the panel's buttons in step with the list mode.
ExplorerHost ProjectExplorerHost()
{
    return {[](const QString& path) { return Services::Frame().OpenFile(path, CmdLinePos()); },
            [] { return Services::Frame().GetActiveDocument(); }};
}

} // namespace

CProjectExplorerDlg::CProjectExplorerDlg(QWidget* parent)
    : CFileExplorerDialog(Settings->projectExplorer, ProjectExplorerHost(), parent, Start::Empty)
{
}

void CProjectExplorerDlg::ShowProject(const ProjectInfo& project)
{
    // The old project's list mode and folder are dropped before the new root is shown.
    List().SetRecursive(false);
    SetCurrentFolder(QString());
    Tree().ShowSingleRoot(project.path);
    // A project without languages lists every file.
    const QString patterns = GetFilePatterns(project);
    // Patterns "*.cpp;*.h" give "Project Filter(*.cpp;*.h)". The box shows the same string that
    // SetFilter applies.
    const QString filter = QStringLiteral("Project Filter(") + (patterns.isEmpty() ? QStringLiteral("*.*") : patterns) + u')';
    FilterCombo().setEditText(filter);
    SetFilter(filter);
}

void CProjectExplorerDlg::ShowAllFiles()
{
    StartRecursiveList();
    // The toolbar is null until the panel has set it up.
    if (m_projectBar != nullptr) {
        m_projectBar->CheckButton(CommandId::ProjectFileList, true);
        m_projectBar->CheckButton(CommandId::ProjectFileExplorer, false);
        m_projectBar->CheckButton(CommandId::ProjectSymbols, false);
        m_projectBar->EnableButton(CommandId::ProjectExplorerLayout, true);
    }
}

QString CProjectExplorerDlg::GetCurrentFolder() const
{
    // Read on each call, so the folder follows a load or unload without being stored here.
    const ProjectRef project = CurrentProject();
    return project != nullptr ? project->path : QString();
}

void CProjectExplorerDlg::ResetListModeButtons()
{
    if (m_projectBar == nullptr)
        return;
    m_projectBar->CheckButton(CommandId::ProjectFileList, false);
    m_projectBar->CheckButton(CommandId::ProjectFileExplorer, true);
}
