// The File Explorer's docker, made on the settings' explorer layout.
#include "panels/FileExplorer/FileExplorerPanel.h"

#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "panels/FileExplorer/FileExplorerDocker.h"

int FileExplorerPanel::TabIcon() const
{
    return CFileExplorerDockContainer::kTabIcon;
}

QDockWidget* FileExplorerPanel::CreateDocker()
{
    return new CFileExplorerDocker(Settings->fileExplorer, m_host);
}
