/*
 * Keeps the changes whose outcome is open, at most one for each site and path, until a folder
 * listing decides them. An added change stays in the list and can be found by any path at or below
 * its own. The parent folders of the open changes are what has to be listed; the names found there
 * then settle the changes and take them off the list. No lock is taken here.
 */
#include "FtpExplorer/model/UnansweredChanges.h"

#include "FtpExplorer/model/RemotePathOrder.h"

#include <algorithm>

// "/a/b" gives "/a"; "/a" and a path without a slash give "/".
QString UnansweredChanges::FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString UnansweredChanges::NameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

void UnansweredChanges::Add(Change change)
{
    // A newer change of the same path replaces what was known of the older one.
    std::erase_if(m_changes, [&](const Change& old) { return old.site == change.site && old.path == change.path; });
    m_changes.push_back(std::move(change));
}

// The earliest recorded match is returned, not the nearest folder. The pointer is good only until
// the next Add or Settle.
const UnansweredChanges::Change* UnansweredChanges::Covering(const QString& site, const QString& path) const
{
    for (const Change& change : m_changes)
        if (change.site == site && RemotePathIsAtOrBelow(path, change.path))
            return &change;
    return nullptr;
}

bool UnansweredChanges::Holds(const Change& change) const
{
    return std::find(m_changes.begin(), m_changes.end(), change) != m_changes.end();
}

QStringList UnansweredChanges::FoldersToList(const QString& site) const
{
    QStringList folders;
    for (const Change& change : m_changes)
        if (change.site == site && !folders.contains(FolderOf(change.path)))
            folders.append(FolderOf(change.path));
    return folders;
}

// The folder must be written as FolderOf gives it, without a trailing slash except for "/", or
// nothing matches.
std::vector<UnansweredChanges::Settled> UnansweredChanges::Settle(const QString& site, const QString& folder,
                                                                  const QStringList& names)
{
    std::vector<Settled> settled;
    std::erase_if(m_changes, [&](const Change& change) {
        if (change.site != site || FolderOf(change.path) != folder)
            return false;
        // Renaming "/a/x" to "/a/y" counts as done when the listing has "y" and no "x"; with both
        // present it is NotDone.
        const bool oldGone = !names.contains(NameOf(change.path));
        // A rename into another folder is seen done once the old name is gone.
        const bool newThere = change.kind == Kind::Delete || FolderOf(change.newPath) != folder ||
                              names.contains(NameOf(change.newPath));
        settled.push_back({change, oldGone && newThere ? Outcome::Done : Outcome::NotDone});
        return true;
    });
    return settled;
}
