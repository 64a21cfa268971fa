// The View > Show toggles of the four toolbars and the toolbar lock.
#pragma once

class CommandRouter;
class MainToolBars;

// Shows the bars as the settings "showMainToolbar", "showHtmlToolbar", "showWebToolbar",
// "showExtToolsToolbar" and "lockToolbar" say.
void ApplyToolbarVisibility(MainToolBars& bars);
// Each toggle flips its setting and shows the bars again; returns 1.
void RegisterToolbarCommands(CommandRouter& router, MainToolBars& bars);
