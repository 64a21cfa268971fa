// The commands of the tab groups: switching tabs, moving a document to the other group, rotating.
#pragma once

class CommandRouter;
class TabGroupArea;

void RegisterTabCommands(CommandRouter& router, TabGroupArea& groups);
