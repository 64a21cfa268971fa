// The Project panel's explorer: the File Explorer's tree and file list, rooted at the loaded project's folder.
#pragma once

#include "core/settings/SettingsExplorer.h"
#include "panels/FileExplorer/FileExplorerDialog.h"

class CProjectExplorerDlg : public CFileExplorerDialog {
    Q_OBJECT
public:
    // Starts with an empty tree: nothing is listed until a project is loaded.
    explicit CProjectExplorerDlg(QWidget* parent = nullptr);

    // The Project panel's toolbar, whose explorer and file-list buttons follow the list mode; may be null.
    void SetProjectToolBar(Win32xx::CToolBar* toolBar) { m_projectBar = toolBar; }
    // Roots the tree at the project's folder and lists only the files of its languages.
    void ShowProject(const ProjectInfo& project);
    // Lists every file below the project folder.
    void ShowAllFiles();

    // The loaded project's folder, empty when none is loaded.
    QString GetCurrentFolder() const override;
    void ResetListModeButtons() override;

private:
    Win32xx::CToolBar* m_projectBar = nullptr;
};
