// Toolbar toggles over the settings.
#include "frame/toolbars/ToolbarCommands.h"

#include "core/ids/CommandIds.h"
#include "core/settings/AppSettings.h"
#include "frame/commands/CommandRouter.h"
#include "frame/toolbars/MainToolBars.h"

// Ties the toolbar settings to the bars. One function hands all five flags to the bars together;
// the other registers a handler per flag that flips it in the settings and then applies the whole
// set again.
void ApplyToolbarVisibility(MainToolBars& bars)
{
    bars.ApplyToolbarVisibility(Settings->showMainToolbar, Settings->showHtmlToolbar, Settings->showWebToolbar,
                                Settings->showExtToolsToolbar, Settings->lockToolbar);
}

void RegisterToolbarCommands(CommandRouter& router, MainToolBars& bars)
{
    const std::pair<int, bool AppSettings::*> toggles[] = {
        {CommandId::ShowMainToolbar, &AppSettings::showMainToolbar},
        {CommandId::ShowHtmlToolbar, &AppSettings::showHtmlToolbar},
        {CommandId::ShowBrowserToolbar, &AppSettings::showWebToolbar},
        {CommandId::ShowExternalToolbar, &AppSettings::showExtToolsToolbar},
        {CommandId::LockToolbar, &AppSettings::lockToolbar},
    };
    for (const auto& [id, setting] : toggles) {
        // The setting is copied because the table ends with this function, while the bars are held
        // by reference and must outlive the router's handlers.
        router.SetHandler(id, [&bars, setting = setting](int) {
            Settings->*setting = !(Settings->*setting);
            ApplyToolbarVisibility(bars);
            return 1;
        });
    }
}
