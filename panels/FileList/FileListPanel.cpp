// The File List's docker.
#include "panels/FileList/FileListPanel.h"

#include "panels/FileList/FileListDocker.h"

// Gives the panel registry the File List's tab icon and a new docker.
int FileListPanel::TabIcon() const
{
    return CFileListDockContainer::kTabIcon;
}

QDockWidget* FileListPanel::CreateDocker()
{
    return new CFileListDocker(m_activeDocument);
}
