// The readdir loop every folder listing of the program goes through.
#include "core/util/FolderEntries.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Reads a folder with opendir and readdir and gives each entry a kind. The type in the directory
// entry decides first; a link is then resolved by a stat that follows it, and an unknown type by a
// stat of the entry itself. Both public functions run the same loop, one with the caller's
// visitor, the other with one that fills a vector.
FolderEntryKind KindOfTarget(int dirFd, const char* name)
{
    struct stat target {};
    if (::fstatat(dirFd, name, &target, 0) != 0)
        return FolderEntryKind::BrokenLink;
    if (S_ISDIR(target.st_mode))
        return FolderEntryKind::FolderLink;
    return S_ISREG(target.st_mode) ? FolderEntryKind::FileLink : FolderEntryKind::Other;
}

FolderEntryKind KindOfMode(int dirFd, const char* name, mode_t mode)
{
    if (S_ISDIR(mode))
        return FolderEntryKind::Folder;
    if (S_ISREG(mode))
        return FolderEntryKind::File;
    return S_ISLNK(mode) ? KindOfTarget(dirFd, name) : FolderEntryKind::Other;
}

FolderEntryKind KindOf(int dirFd, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_DIR:
        return FolderEntryKind::Folder;
    case DT_REG:
        return FolderEntryKind::File;
    case DT_LNK:
        return KindOfTarget(dirFd, entry.d_name);
    case DT_UNKNOWN: {
        struct stat link {};
        // Not following keeps a link recognisable, so KindOfMode can resolve it; an entry that has
        // vanished since it was read also ends as BrokenLink.
        if (::fstatat(dirFd, entry.d_name, &link, AT_SYMLINK_NOFOLLOW) != 0)
            return FolderEntryKind::BrokenLink;
        return KindOfMode(dirFd, entry.d_name, link.st_mode);
    }
    default:
        return FolderEntryKind::Other;
    }
}

// The readdir loop itself; each caller's visitor is inlined into it.
template <typename Visit>
bool ForEachFolderEntry(const QByteArray& nativeFolder, Visit&& visit, int* error)
{
    DIR* dir = ::opendir(nativeFolder.isEmpty() ? "." : nativeFolder.constData());
    if (dir == nullptr) {
        if (error != nullptr)
            *error = errno;
        return false;
    }
    // Stats by name relative to this descriptor need no joined path. It belongs to dir, and
    // closedir ends it.
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // The name is copied because the next readdir may overwrite the entry. An early stop still
        // returns true.
        if (!visit(RawFolderEntry{QByteArray(entry->d_name), KindOf(fd, *entry)}))
            break;
    }
    ::closedir(dir);
    return true;
}

} // namespace

bool VisitFolderEntries(const QByteArray& nativeFolder, const std::function<bool(RawFolderEntry&&)>& visit, int* error)
{
    return ForEachFolderEntry(nativeFolder, visit, error);
}

bool ReadFolderEntries(const QByteArray& nativeFolder, std::vector<RawFolderEntry>& entries, int* error)
{
    return ForEachFolderEntry(nativeFolder, [&entries](RawFolderEntry&& entry) {
        // Appends: what the vector already holds stays.
        entries.push_back(std::move(entry));
        return true;
    }, error);
}
