// The File Explorer's favourites: adding one from the context menu, and the User Folder drop-down that
// lists them (folders, then files) and opens the manage dialog.
#pragma once

#include "controls/ContextMenu.h"
#include "core/settings/SettingsExplorer.h"

#include <QPoint>
#include <functional>
#include <vector>

class CFileExplorerDialog;

// The drop-down's items: "Manage Favorites...", then the folders and the files, each group after a separator;
// an item's id is its favourite's index + 1.
std::vector<ContextMenuItem> BuildFavouritesMenu(const std::vector<FavoriteItem>& favourites);

// Adds the item, or, when a favourite with the same path exists, replaces it if the confirmation agrees.
void AddFavourite(std::vector<FavoriteItem>& favourites, const FavoriteItem& item,
                  const std::function<bool()>& confirmReplace);

// Asks for a name, then adds the path (a folder with its trailing "/"; a site's file by its reference,
// DocumentLocation::Reference) to the favourites.
void AddToFavorites(std::vector<FavoriteItem>& favourites, const QString& path, bool isFolder);

// Shows the drop-down at a screen point and runs the choice.
void ShowFavouritesMenu(CFileExplorerDialog& owner, const QPoint& screenPoint);
