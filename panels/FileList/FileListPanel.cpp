// The File List's docker.
#include "panels/FileList/FileListPanel.h"

#include "panels/FileList/FileListDocker.h"

QDockWidget* FileListPanel::CreateDocker()
{
    return new CFileListDocker(m_activeDocument);
}
