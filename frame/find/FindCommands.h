// The main window's side of find and replace: the Find Result and Find Replace panels it makes, the floating
// find pages it owns, the toolbar find combo, and the Search menu commands.
#pragma once

class CMainFrame;
class CMyDocker;
class QWidget;

// Registers the find commands on the main window's router.
void RegisterFindCommands(CMainFrame& frame);
// The docker of a find panel number (12 or 15), or null for other numbers.
CMyDocker* MakeFindPanel(int id);
// The quick-find combo that takes the place of the toolbar's find-box button.
QWidget* MakeToolbarFindBox(CMainFrame& frame, QWidget* parent);
