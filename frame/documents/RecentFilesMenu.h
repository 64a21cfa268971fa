// The recent files in the File menu: the place-holder item's action and the ones after it show the
// list, numbered, whenever the menu opens.
#pragma once

#include <QStringList>

#include <functional>

class CommandActions;

// Fills the menu that holds the first recent-files command each time it is about to show.
void ConnectRecentFilesMenu(CommandActions& actions, std::function<QStringList()> paths);

// Brings the recent-file actions up to date with the paths (at most the range's size).
void UpdateRecentFilesMenu(CommandActions& actions, const QStringList& paths);
