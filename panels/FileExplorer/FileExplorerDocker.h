// The File Explorer panel's docker: its container with the panel toolbar and the explorer view.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "panels/FileExplorer/FileExplorerDialog.h"

// Holds the explorer as nested values: the docker contains the container, which contains the
// dialog, so the whole panel is created and destroyed with the docker.
class CFileExplorerDockContainer : public CMyDockContainer {
    Q_OBJECT
public:
    static constexpr int kTabIcon = 129;

    CFileExplorerDockContainer(ExplorerLayout& layout, ExplorerHost host);
    CFileExplorerDialog& Dialog() { return m_dialog; }

protected:
    void SetupToolBar() override;
    bool OnCommand(int id, int code) override;

private:
    // Destroyed before the container's widget base, so it leaves its parent before that parent
    // deletes its children.
    CFileExplorerDialog m_dialog;
};

class CFileExplorerDocker : public CMyDocker {
    Q_OBJECT
public:
    CFileExplorerDocker(ExplorerLayout& layout, ExplorerHost host);
    CFileExplorerDialog& Dialog() { return m_container.Dialog(); }
    CFileExplorerDockContainer& Container() { return m_container; }

    intptr_t OnNotify(quintptr wParam, Win32xx::NotifyHeader* header) override;

private:
    CFileExplorerDockContainer m_container;
};
