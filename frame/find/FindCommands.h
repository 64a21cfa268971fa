// The main window's side of find and replace: how a find result opens its hit, the floating
// find pages it owns, the toolbar find combo, and the Search menu commands.
#pragma once

class IFrameHost;
class QString;
class QWidget;

// Registers the find commands on the main window's router.
void RegisterFindCommands(IFrameHost& frame);
// Opens the file of a find result at its line with the hit's columns selected.
void OpenFindHit(const QString& path, int line, int anchorColumn, int caretColumn);
// The quick-find combo that takes the place of the toolbar's find-box button.
QWidget* MakeToolbarFindBox(IFrameHost& frame, QWidget* parent);
