// The FTP session's favourites and their drop-down.
#include "FtpExplorer/ui/FtpFavorites.h"

#include "FtpExplorer/model/FileObject.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/ui/FTPDocker.h"
#include "FtpExplorer/ui/FTPTreeview.h"
#include "core/ids/CommandIds.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "panels/Favourites/FavManageDialog.h"
#include "panels/Favourites/FavouritesMenu.h"
#include "platform/Win32xx/Resource.h"

#include <QAction>
#include <QMenu>
#include <QStyle>

namespace {

constexpr int kFtpFavAddIcon = 122;
constexpr int kFtpFavManageIcon = 286;
constexpr int kFtpFavFolderIcon = 133;
constexpr int kFtpFavFileIcon = 156;

} // namespace

// Two passes over the profiles: the first also wants the same label, the second does not. With
// profiles "A" and "B" for one host, port and user, a session from "B" finds "B" even though "A"
// comes first. The result points into the settings' vector, so it must not be kept across a change
// to that vector.
FTPSiteInfo* StoredProfileOf(const FTPSiteInfo& session)
{
    std::vector<FTPSiteInfo>& profiles = Settings->ftp.profiles;
    const auto sameSite = [&](const FTPSiteInfo& p) {
        return p.host == session.host && p.port == session.port && p.user == session.user;
    };
    for (bool byLabel : {true, false})
        for (FTPSiteInfo& profile : profiles)
            if (sameSite(profile) && (!byLabel || profile.label == session.label))
                return &profile;
    return nullptr;
}

// Ids follow the position in the list, not in the menu: for a file, a folder and a file, the menu
// shows the folder with id 2, then the files with ids 1 and 3. Starting at 1 keeps 0 free for
// separators. An entry whose type is neither 1 nor 2 is left out but still uses up its id.
std::vector<ContextMenuItem> BuildFtpFavoritesMenu(const std::vector<FavoriteItem>& favourites)
{
    std::vector<ContextMenuItem> items{{CommandId::FtpAddToFavorites, QStringLiteral("Add to Favorites..."), kFtpFavAddIcon},
                                       {CommandId::FtpManageFavorites, QStringLiteral("Manage Favorites..."), kFtpFavManageIcon}};
    for (const int type : {1, 2}) {
        bool groupStarted = false;
        for (std::size_t index = 0; index < favourites.size(); ++index) {
            if (favourites[index].type != type)
                continue;
            // The exchange returns the old value, so only the first entry of a group adds the
            // separator, and an empty group adds none.
            if (!std::exchange(groupStarted, true))
                items.push_back({0, {}});
            items.push_back({static_cast<int>(index) + 1, favourites[index].label, type == 1 ? kFtpFavFolderIcon : kFtpFavFileIcon});
        }
    }
    return items;
}

CFtpFavorites::CFtpFavorites(CFTPDocker& docker, QAction& button) : QObject(&docker), m_docker(docker)
{
    auto* menu = new QMenu(&docker);
    // Filled at each opening, so the menu shows the favourites of the session open at that moment.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillMenu(*menu); });
    connect(menu, &QMenu::triggered, this, [this](QAction* action) { Choose(action->data().toInt()); });
    button.setMenu(menu);
}

// Looked up afresh on each call, because the session or the profiles may have changed since the
// last one.
std::vector<FavoriteItem>* CFtpFavorites::List() const
{
    const FtpSite* site = m_docker.Site();
    FTPSiteInfo* profile = site ? StoredProfileOf(site->Info()) : nullptr;
    return profile ? &profile->favorites : nullptr;
}

void CFtpFavorites::AddToFavorites()
{
    const FileObject* selected = m_docker.Tree().SelectedObject();
    std::vector<FavoriteItem>* favourites = List();
    if (!selected || !favourites)
        return;
    ::AddToFavorites(*favourites, selected->GetPath(), selected->IsDirectory());
}

void CFtpFavorites::ManageFavorites()
{
    if (std::vector<FavoriteItem>* favourites = List()) {
        CFavManageDialog dialog(CFavManageDialog::kResourceId, MainWindowHandle);
        dialog.SetFavorites(*favourites);
        dialog.DoModal(MainWindowHandle);
    }
}

void CFtpFavorites::FillMenu(QMenu& menu)
{
    menu.clear();
    // Without a list the menu still offers the two commands.
    const std::vector<FavoriteItem>* favourites = List();
    for (const ContextMenuItem& item : BuildFtpFavoritesMenu(favourites ? *favourites : std::vector<FavoriteItem>())) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        // Labels are plain text: an "&" is shown, not a shortcut.
        QString text = item.text;
        QIcon icon = Win32xx::LoadIconResource(item.icon);
        // Ids from 1 up to the first command's are favourites; only these get a standard icon when
        // the resource yields none.
        if (icon.isNull() && item.id > 0 && item.id < CommandId::FtpAddToFavorites)
            icon = menu.style()->standardIcon(item.icon == kFtpFavFolderIcon ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
        // The id travels in the action's data, from where the triggered handler hands it to
        // Choose.
        menu.addAction(icon, text.replace(u'&', QStringLiteral("&&")))->setData(item.id);
    }
}

void CFtpFavorites::Choose(int id)
{
    if (id == CommandId::FtpAddToFavorites) {
        AddToFavorites();
        return;
    }
    if (id == CommandId::FtpManageFavorites) {
        ManageFavorites();
        return;
    }
    // The list is fetched again rather than remembered from FillMenu, so the id is checked against
    // its present size: with 3 favourites, 1 to 3 pass.
    const std::vector<FavoriteItem>* favourites = List();
    if (!favourites || id < 1 || static_cast<std::size_t>(id) > favourites->size())
        return;
    // A copy, so the walk does not depend on the list staying unchanged.
    const QString path = (*favourites)[static_cast<std::size_t>(id - 1)].path;
    LogW(0, "===========select item %d", id);
    LogW(0, "%ls", qUtf16Printable(path));  // server text: an argument, never the format
    m_docker.NavigateTo(path);
}
