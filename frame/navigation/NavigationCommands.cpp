// The caret history's command handlers.
#include "frame/navigation/NavigationCommands.h"

#include "core/ids/CommandIds.h"
#include "frame/commands/CommandRouter.h"
#include "frame/navigation/NavigationHistory.h"

// Binds the two edit position commands to one step back or forward. The handlers hold the history
// by reference, so it must outlive them.
void RegisterNavigationCommands(CommandRouter& router, NavigationHistory& history)
{
    router.SetHandler(CommandId::PreviousEditPosition, [&history](int) {
        history.GoBack();
        return 1;
    });
    router.SetHandler(CommandId::NextEditPosition, [&history](int) {
        history.GoForward();
        return 1;
    });
}
