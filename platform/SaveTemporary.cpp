// The temporary file an atomic save writes beside its target, under a name the next save recognises.
#include "platform/SaveTemporary.h"

#include "platform/FileNameBytes.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

constexpr char kMarker[] = ".quilldex-save-";
constexpr qsizetype kMarkerLength = sizeof kMarker - 1;
constexpr int kRandomLength = 8;
constexpr qsizetype kDigestLength = 16;
constexpr char kRandomLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

QByteArray FolderOf(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
}

QByteArray BaseNameOf(const QByteArray& target)
{
    return target.mid(target.lastIndexOf('/') + 1);
}

// The longest name the file system of the folder takes.
qsizetype LongestNameIn(const QByteArray& folder)
{
    const long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : NAME_MAX;
}

// What every temporary name of the target starts with, before its random part: the target's own name and
// the marker while the whole still fits the folder's longest name. A longer name gives its start, the
// marker and a digest of the whole name, so that two long names with the same start never take each
// other's temporaries and a file of the name "<start>.quilldex-save-..." is never taken for one.
QByteArray TemporaryPrefix(const QByteArray& target)
{
    const QByteArray name = BaseNameOf(target);
    const qsizetype longest = LongestNameIn(FolderOf(target));
    if (name.size() + kMarkerLength + kRandomLength <= longest)
        return name + kMarker;
    const QByteArray digest = QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(kDigestLength);
    return CutFileNameBytes(name, longest - kMarkerLength - kDigestLength - 1 - kRandomLength) + kMarker + digest + '-';
}

bool IsRandomPart(QByteArrayView text)
{
    if (text.size() != kRandomLength)
        return false;
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes the file at the path when it is this user's regular file and no writer holds it. The lock is
// taken before the name goes, and a writer checks after locking that its file still has a name, so a
// temporary whose writer is just starting is never lost unseen.
void RemoveWhenNobodyHolds(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid()
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0
        && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        ::unlink(path.constData());
    ::close(fd);
}

} // namespace

int CreateSaveTemporary(const QByteArray& target, QByteArray& name)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray start = target.left(slash + 1) + TemporaryPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray random(kRandomLength, 'a');
        for (char& c : random)
            c = kRandomLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kRandomLetters) - 1)];
        name = start + random;
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        struct stat info {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &info) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(name.constData());
            errno = error;
            return -1;
        }
        if (info.st_nlink > 0)
            return fd;
        // Removed as a stale one by another save of the same file in the moment before the lock: a new name.
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

void RemoveStaleSaveTemporaries(const QByteArray& target)
{
    const QByteArray folder = FolderOf(target);
    const QByteArray prefix = TemporaryPrefix(target);
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView entryName(entry->d_name);
        if (entryName.startsWith(prefix) && IsRandomPart(entryName.sliced(prefix.size())))
            RemoveWhenNobodyHolds(folder + '/' + entryName.toByteArray());
    }
    ::closedir(dir);
}

} // namespace Platform
