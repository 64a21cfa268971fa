// One read of a folder through the system: every entry's name as bytes and its kind from the directory.
#pragma once

#include <QByteArray>
#include <functional>
#include <vector>

enum class FolderEntryKind : unsigned char { Folder, File, FolderLink, FileLink, Other, BrokenLink };

struct RawFolderEntry {
    QByteArray name;
    FolderEntryKind kind;
};

// The entries of a folder in directory order, "." and ".." left out. The kind comes from the directory
// entry's type; only links and file systems that report no type cost a stat. False when the folder
// cannot be opened (errno in *error).
bool ReadFolderEntries(const QByteArray& nativeFolder, std::vector<RawFolderEntry>& entries, int* error = nullptr);
// The same read, each entry handed over as soon as it is read; the visitor returns false to stop early.
bool VisitFolderEntries(const QByteArray& nativeFolder, const std::function<bool(RawFolderEntry&&)>& visit,
                        int* error = nullptr);

inline bool IsFolderKind(FolderEntryKind kind)
{
    return kind == FolderEntryKind::Folder || kind == FolderEntryKind::FolderLink;
}
