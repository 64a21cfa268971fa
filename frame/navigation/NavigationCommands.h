// Previous and Next Edit Position.
#pragma once

class CommandRouter;
class NavigationHistory;

void RegisterNavigationCommands(CommandRouter& router, NavigationHistory& history);
