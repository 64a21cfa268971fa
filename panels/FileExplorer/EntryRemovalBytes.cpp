// Removing entries through their names' own bytes: delete for good and the trash.
#include "panels/FileExplorer/EntryRemovalBytes.h"

#include "core/util/FolderEntries.h"

#include <QDateTime>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Removes entries by system calls on the raw bytes of their names, for good or into a trash
// folder. The first empties a folder depth first and then removes it. The second claims a free
// name by creating its record, then renames the entry to that name, and deletes the record again
// if a later step fails.
bool RemoveEntryTree(const QByteArray& path)
{
    struct stat info {};
    // lstat looks at a link itself, so a link to a folder is unlinked and the folder it points to
    // stays untouched.
    if (::lstat(path.constData(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(path.constData()) == 0;
    std::vector<RawFolderEntry> entries;
    bool removed = ReadFolderEntries(path, entries);
    // The call stands left of the && so that one failure does not keep the remaining entries from
    // being removed.
    for (const RawFolderEntry& entry : entries)
        removed = RemoveEntryTree(path + '/' + entry.name) && removed;
    return ::rmdir(path.constData()) == 0 && removed;
}

namespace {

bool WriteAll(int fd, const QByteArray& bytes)
{
    // write may take only part of the bytes; the loop goes on after those already written and
    // repeats a call broken off by a signal.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

int TrashEntryByBytes(const QByteArray& path, const QByteArray& trash)
{
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    const QByteArray record = "[Trash Info]\nPath=" + path.toPercentEncoding("/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1() + '\n';
    for (int number = 1;; ++number) {
        // Names tried for "a.txt" are "a.txt", "a.txt.2", "a.txt.3" and so on.
        const QByteArray trashed = number == 1 ? name : name + '.' + QByteArray::number(number);
        const QByteArray infoPath = trash + "/info/" + trashed + ".trashinfo";
        // O_EXCL checks and creates in one step, so two processes cannot claim the same record.
        const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return errno;
        const bool written = WriteAll(fd, record);
        // Saved at once, since close and unlink may overwrite errno.
        const int writeError = errno;
        if (::close(fd) != 0 || !written) {
            ::unlink(infoPath.constData());
            return written ? EIO : writeError;
        }
        const QByteArray target = trash + "/files/" + trashed;
        // Another record's entry, or one left without its record, keeps its place: the next name is tried.
        struct stat existing {};
        // Needed because rename would silently replace an existing file.
        if (::lstat(target.constData(), &existing) == 0) {
            ::unlink(infoPath.constData());
            continue;
        }
        if (::rename(path.constData(), target.constData()) != 0) {
            const int error = errno;
            ::unlink(infoPath.constData());
            return error;
        }
        return 0;
    }
}
