// The favourites drop-down and adding a favourite.
#include "panels/Favourites/FavouritesMenu.h"

#include "core/fileaccess/DocumentLocation.h"
#include "core/ids/CommandIds.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "panels/Favourites/FavManageDialog.h"
#include "panels/FileExplorer/FileExplorerDialog.h"
#include "panels/FileExplorer/FileExplorerTreeView.h"
#include "panels/FileExplorer/ShellContextMenu.h"
#include "platform/FileNameBytes.h"
#include "platform/MessageBox.h"

#include <QDir>

namespace {

// Turns the favourites vector into a drop-down and acts on the choice, and adds new entries to the
// same vector. An entry's menu id is its index plus one, so the choice leads straight back to its
// element, provided the vector stays unchanged while the menu is open. Additions go through
// AddFavourite, which replaces an entry with the same path or leaves it, and so adds no second
// one.
constexpr int kMenuManageIcon = 286;
constexpr int kMenuFolderIcon = 133;
constexpr int kMenuFileIcon = 260;

} // namespace

std::vector<ContextMenuItem> BuildFavouritesMenu(const std::vector<FavoriteItem>& favourites)
{
    std::vector<ContextMenuItem> items{{CommandId::ExplorerManageFavorites, QStringLiteral("Manage Favorites..."), kMenuManageIcon}};
    for (const int type : {1, 2}) {
        bool first = true;
        for (std::size_t index = 0; index < favourites.size(); ++index) {
            if (favourites[index].type != type)
                continue;
            // The exchange gives true once per group, so the separator comes before the group's
            // first entry and an empty group adds none.
            if (std::exchange(first, false))
                items.push_back({0, {}});
            // The id counts positions in the whole vector, not in the group: for file, folder,
            // file the menu lists the folder as 2, then the files as 1 and 3.
            items.push_back({static_cast<int>(index) + 1, favourites[index].label, type == 1 ? kMenuFolderIcon : kMenuFileIcon});
        }
    }
    return items;
}

void AddFavourite(std::vector<FavoriteItem>& favourites, const FavoriteItem& item,
                  const std::function<bool()>& confirmReplace)
{
    // Paths are compared exactly, so the same folder with and without its trailing "/" would count
    // as two favourites.
    const auto same = std::find_if(favourites.begin(), favourites.end(),
                                   [&](const FavoriteItem& existing) { return existing.path == item.path; });
    if (same == favourites.end())
        favourites.push_back(item);
    else if (confirmReplace && confirmReplace())
        *same = item;
}

void AddToFavorites(std::vector<FavoriteItem>& favourites, const QString& path, bool isFolder)
{
    // A site's file goes by its name on the site.
    QString trimmed = DocumentLocation::FromReference(path).path;
    // Without its trailing slashes "/home/docs/" yields the label "docs". A lone "/" is kept; its
    // last part is empty, so the label falls back to the path itself.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    // The label is text to read, so a name's bytes that are not UTF-8 show as escapes in it.
    QString name = ShownFileName(trimmed.mid(trimmed.lastIndexOf(u'/') + 1));
    if (name.isEmpty())
        name = ShownFileName(trimmed);
    if (!CShellContextMenu::AskText(QStringLiteral("Add to Favorite"),
                                    QStringLiteral("Please enter a name to save the favorite item."), name))
        return;
    // A site's cache copy is kept as that site's file, which opens from the site.
    AddFavourite(favourites, {isFolder ? 1 : 2, name, path}, [] {
        // Runs only when AddFavourite has found the path in the list; any answer but Yes keeps the
        // old entry.
        return Platform::ShowMessageBox(
                   {MainWindowHandle,
                    QStringLiteral("The item has been in your favorites already,\ndo you want to replace it with the new name?"),
                    QStringLiteral("Add to Favorites"), Platform::MessageButtons::YesNo,
                    Platform::MessageIcon::Information})
            == Platform::IdYes;
    });
}

void ShowFavouritesMenu(CFileExplorerDialog& owner, const QPoint& screenPoint)
{
    std::vector<FavoriteItem>& favourites = owner.Layout().favorites;
    CContextMenu& menu = SharedContextMenu();
    menu.NumberItemsLocally();
    for (const ContextMenuItem& item : BuildFavouritesMenu(favourites))
        menu.AppendItem(item);
    const int choice = menu.TrackPopup(screenPoint, true);
    if (choice == CommandId::ExplorerManageFavorites) {
        CFavManageDialog dialog(CFavManageDialog::kResourceId, MainWindowHandle);
        dialog.SetFavorites(favourites);
        // The dialog works on the owner's own vector, so OK changes the stored favourites in
        // place.
        dialog.DoModal(MainWindowHandle);
        return;
    }
    if (choice < 1 || choice > static_cast<int>(favourites.size()))
        return;
    // Copied, so the item stays valid should the calls below change the vector.
    const FavoriteItem item = favourites[static_cast<std::size_t>(choice - 1)];
    LogW(0, "===========select item %d", choice);
    LogW(0, "%ls", qUtf16Printable(item.path));
    if (item.type == 1) {
        // The folder being left goes into the history before the tree is sent to another one.
        owner.AddToHistory(owner.GetCurrentFolder());
        owner.Tree().SelectPath(item.path.endsWith(u'/') ? item.path : item.path + u'/');
    } else if (owner.Host().openFile) {
        owner.Host().openFile(item.path);
    }
}
