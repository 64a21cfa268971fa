// The favourites of the open FTP session: kept in the site's profile in the settings, added from the
// selected item, managed, and offered by the drop-down of the favourites button.
#pragma once

#include "controls/ContextMenu.h"
#include "core/settings/SettingsFtp.h"

#include <QObject>
#include <vector>

class CFTPDocker;
class QAction;
class QMenu;

// The settings' profile that a session's copy was taken from: same label, host, port and user, else same
// host, port and user (renamed meanwhile); null when it has been deleted.
FTPSiteInfo* StoredProfileOf(const FTPSiteInfo& session);

// "Add to Favorites...", "Manage Favorites...", then the folders and then the files, each group after a
// separator; a favourite's id is its index + 1.
std::vector<ContextMenuItem> BuildFtpFavoritesMenu(const std::vector<FavoriteItem>& favourites);

class CFtpFavorites : public QObject {
    Q_OBJECT
public:
    // The menu drops down from the favourites button.
    CFtpFavorites(CFTPDocker& docker, QAction& button);

    // The session's favourites; null without a session or when its profile is gone.
    std::vector<FavoriteItem>* List() const;
    // Asks for a label and adds the selected item (replacing the label of the same path when agreed).
    void AddToFavorites();
    void ManageFavorites();
    void FillMenu(QMenu& menu);
    // A menu id: the commands, or a favourite to walk to.
    void Choose(int id);

private:
    CFTPDocker& m_docker;
};
