// Opens a site's file kept in a list through the FTP Explorer.
#include "FtpExplorer/ui/SiteFileOpener.h"

#include "core/fileaccess/FileAccess.h"
#include "core/ids/CommandIds.h"
#include "core/ids/MessageKinds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"

void InstallSiteFileOpener()
{
    SetRemoteFileOpener([](DocumentLocation& file) {
        // The panel is made when first shown; its session, tree and task list show what happens. The request
        // goes to the panel the main window shows, through its notification.
        Services::Frame().SendCommand(CommandId::ShowFtpExplorer);
        SiteFileRequest request{file};
        Services::Frame().NotifyPanel(PanelFtpExplorer, NotifyFtpOpenFile, nullptr, reinterpret_cast<sptr_t>(&request));
        // The panel names the site as it is now (its label may have changed since the entry was kept).
        file = request.file;
        if (!request.heard)
            ShowMessageText(MessageError, QStringLiteral("%1 cannot be opened: the FTP Explorer cannot be shown.")
                                              .arg(ShownFileName(file.Describe())));
        return request.taken;
    });
}
