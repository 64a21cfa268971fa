// Opens a site's file kept in a list through the FTP Explorer.
#include "FtpExplorer/ui/SiteFileOpener.h"

#include "FtpExplorer/ui/FTPDocker.h"
#include "core/fileaccess/FileAccess.h"
#include "core/ids/CommandIds.h"
#include "core/ids/MessageKinds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"

#include <QApplication>

namespace {

// The FTP Explorer of the main window, docked or floating; null before it is made.
CFTPDocker* FindExplorer()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* docker = qobject_cast<CFTPDocker*>(window))
            return docker;
        if (auto* docker = window->findChild<CFTPDocker*>())
            return docker;
    }
    return nullptr;
}

} // namespace

void InstallSiteFileOpener()
{
    SetRemoteFileOpener([](const DocumentLocation& file) {
        // The panel is made when first shown; its session, tree and task list show what happens.
        Services::Frame().SendCommand(CommandId::ShowFtpExplorer);
        CFTPDocker* docker = FindExplorer();
        if (docker == nullptr) {
            ShowMessageText(MessageError, QStringLiteral("%1 cannot be opened: the FTP Explorer cannot be shown.")
                                              .arg(ShownFileName(file.Describe())));
            return false;
        }
        return docker->OpenSiteFile(file);
    });
}
