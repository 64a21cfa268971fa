// The FTP Explorer's docker on the process-wide FTP state.
#include "FtpExplorer/ui/FtpExplorerPanel.h"

#include "FtpExplorer/ui/FTPDocker.h"
#include "FtpExplorer/ui/FtpSession.h"

QDockWidget* FtpExplorerPanel::CreateDocker()
{
    return new CFTPDocker(FtpSessionState());
}
