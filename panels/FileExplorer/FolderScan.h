// What the explorer's workers read from the disk: the sub-folders of a tree item, a folder's contents for
// the file list, and the mounted file systems of the Computer item.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// One sub-folder found while a tree item is (re)loaded.
struct FolderEntry {
    QString name;
    bool hidden = false;
    bool hasChildFolder = false;
    bool link = false;
};

// The sub-folders of a folder (links to folders included, never followed further), sorted by name without
// regard to case; hidden ones (a leading ".") only when shown. False when the folder cannot be listed.
bool ScanChildFolders(const QString& folder, bool showHidden, std::vector<FolderEntry>& entries);

// A folder's rows for the file list: its sub-folders, then its files whose names match the pattern list,
// each group sorted by name without regard to case. A row's path is the folder (with a trailing "/") and
// its name. Links that lead nowhere (a missing target, a loop) are listed among the files and named in
// brokenLinks.
struct FolderContents {
    QString folder;
    std::vector<QString> names;
    int folderCount = 0;
    bool ok = false;
    QSet<QString> brokenLinks;
    // Why the folder cannot be listed (the system's words) when it cannot.
    QString reason;
};
// A large folder first hands the first entries it read to firstBatch (each group sorted among itself),
// so the list can show something before the whole folder is sorted.
FolderContents ListFolderContents(const QString& folder, const QString& patterns, bool showHidden,
                                  const std::function<void(FolderContents)>& firstBatch = {});

// Sorts paths (or names) by their file-name parts without regard to case.
void SortByFileName(std::vector<QString>& paths, std::size_t first, std::size_t last);

// One mounted file system the Computer item lists.
struct MountRoot {
    QString text;  // "name [path]"
    QString path;  // with a trailing "/"
};
// "/", the mounts under /media, /mnt and /run/media (from the mount table, without touching them) and the
// home folder, in that order.
std::vector<MountRoot> ListMountRoots(const QString& mountTable = QStringLiteral("/proc/self/mounts"));

// A folder path with exactly one trailing "/".
QString WithSlash(const QString& path);
