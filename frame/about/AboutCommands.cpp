// The Help menu's handlers.
#include "frame/about/AboutCommands.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "frame/about/AboutDlg.h"
#include "frame/about/UpdateCheck.h"
#include "frame/about/UpdateDlg.h"
#include "frame/commands/CommandRouter.h"

// Binds the Help commands to lambdas on the router, each returning 1 when done. About runs a modal
// dialog over the captured frame pointer, so that widget must outlive the handlers. The page
// commands go through the frame service instead.
void RegisterAboutCommands(CommandRouter& router, QWidget* frame)
{
    router.SetHandler(CommandId::About, [frame](int) {
        CAboutDlg dialog;
        dialog.DoModal(frame);
        return 1;
    });
    router.SetHandler(CommandId::HelpHome, [](int) {
        Services::Frame().OpenUrl(CUpdateDlg::HomePage());
        return 1;
    });
    router.SetHandler(CommandId::HelpForum, [](int) {
        // The relative address replaces whatever follows the last slash of the home page's path.
        Services::Frame().OpenUrl(CUpdateDlg::HomePage().resolved(QUrl(QStringLiteral("forum/"))));
        return 1;
    });
    router.SetHandler(CommandId::CheckForUpdates, [](int) {
        StartUpdateCheck(false);
        return 1;
    });
}
