// The main window's side of find and replace: the Find Result panel it makes, the floating find pages it
// owns, and the commands that show them.
#pragma once

class CMainFrame;
class CMyDocker;

// Registers the find commands on the main window's router.
void RegisterFindCommands(CMainFrame& frame);
// The docker of a find panel number (12), or null for other numbers.
CMyDocker* MakeFindPanel(int id);
