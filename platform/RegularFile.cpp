// Opening a file for reading only when it is a regular file, without ever blocking.
#include "platform/RegularFile.h"

#include "platform/FileNameBytes.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The reason a file of this type is not read; empty for a regular file.
QString NotRegularReason(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return SystemReason(EISDIR);
    return QStringLiteral("It is %1, not a regular file").arg(FileKindOf(mode));
}

QString TooLargeReason(qint64 size, qint64 limit)
{
    return QStringLiteral("It is too large to be read (%1 MiB; data files are read up to %2 MiB)")
        .arg(size >> 20)
        .arg(limit >> 20);
}

} // namespace

bool OpenRegularFile(QFile& file, QString& reason, bool* notRegular)
{
    if (notRegular != nullptr)
        *notRegular = false;
    const QByteArray path = FileNameToBytes(file.fileName());
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        reason = SystemReason(errno);
        return false;
    }
    reason = NotRegularReason(info.st_mode);
    if (!reason.isEmpty()) {
        if (notRegular != nullptr)
            *notRegular = true;
        return false;
    }
    // Non-blocking, in case the path was replaced by a FIFO since the check; checked again on the open file.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = SystemReason(errno);
        return false;
    }
    if (::fstat(fd, &info) != 0 || !(reason = NotRegularReason(info.st_mode)).isEmpty()
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        if (reason.isEmpty())
            reason = SystemReason(errno);
        else if (notRegular != nullptr)
            *notRegular = true;
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        reason = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

bool OpenDataFile(QFile& file, QString& reason, qint64 limit)
{
    if (!OpenRegularFile(file, reason))
        return false;
    if (const qint64 size = file.size(); size > limit) {
        reason = TooLargeReason(size, limit);
        file.close();
        return false;
    }
    return true;
}

QString DataFileRefusal(const QString& path, qint64 limit)
{
    struct stat info {};
    if (::stat(FileNameToBytes(path).constData(), &info) != 0)
        return QString();
    if (QString reason = NotRegularReason(info.st_mode); !reason.isEmpty())
        return reason;
    return info.st_size > limit ? TooLargeReason(info.st_size, limit) : QString();
}

QString FileKindOf(unsigned mode)
{
    const unsigned type = mode & S_IFMT;
    switch (type) {
    case S_IFREG: return QString();
    case S_IFDIR: return QStringLiteral("a folder");
    case S_IFIFO: return QStringLiteral("a named pipe (FIFO)");
    case S_IFSOCK: return QStringLiteral("a socket");
    case S_IFCHR: return QStringLiteral("a character device");
    case S_IFBLK: return QStringLiteral("a block device");
    case S_IFLNK: return QStringLiteral("a symbolic link");
    default: return QStringLiteral("not a regular file");
    }
}

QByteArray WriteTargetOf(const QByteArray& path)
{
    // The system follows at most this many links in one name.
    constexpr int kMaxLinks = 40;
    QByteArray name = path;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat info {};
        if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return name;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(name.constData(), target.data(), static_cast<size_t>(target.size()));
        if (length < 0)
            return QByteArray();
        if (length >= target.size()) {
            errno = ENAMETOOLONG;
            return QByteArray();
        }
        target.truncate(length);
        // A relative link leads from its own folder; the system resolves any ".." in it, through links.
        if (!target.startsWith('/'))
            target.prepend(name.left(name.lastIndexOf('/') + 1));
        name = target;
    }
    errno = ELOOP;
    return QByteArray();
}

QString WriteRefusal(const QString& path)
{
    const QByteArray bytes = FileNameToBytes(path);
    struct stat info {};
    if (::stat(bytes.constData(), &info) != 0) {
        // A loop of links, a path through a file and the like lead to nothing that may be written.
        if (errno != ENOENT)
            return QStringLiteral("%1: %2").arg(ShownFileName(path), SystemReason(errno));
        // Missing: a new file is made there. A link to nothing stays a link: the file is made where it leads,
        // and only when that folder exists; the link itself is never replaced.
        const QByteArray target = WriteTargetOf(bytes);
        if (target.isEmpty())
            return QStringLiteral("%1: %2").arg(ShownFileName(path), SystemReason(errno));
        if (target == bytes)
            return QString();
        const QByteArray folder = target.left(std::max(qsizetype(1), target.lastIndexOf('/')));
        if (target.contains('/') && (::stat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode)))
            return QStringLiteral("%1 is a link to %2, whose folder does not exist")
                .arg(ShownFileName(path), ShownFileName(FileNameFromBytes(target)));
        return QString();
    }
    if (S_ISREG(info.st_mode))
        return QString();
    if (S_ISDIR(info.st_mode))
        return SystemReason(EISDIR);
    const QString kind = FileKindOf(info.st_mode);
    struct stat link {};
    char resolved[PATH_MAX];
    if (::lstat(bytes.constData(), &link) == 0 && S_ISLNK(link.st_mode) && ::realpath(bytes.constData(), resolved) != nullptr)
        return QStringLiteral("%1 is a link to %2, which is %3, not a regular file")
            .arg(ShownFileName(path), ShownFileName(FileNameFromBytes(QByteArray(resolved))), kind);
    return QStringLiteral("%1 is %2, not a regular file").arg(ShownFileName(path), kind);
}

QString LockFileRefusal(const QString& path)
{
    struct stat info {};
    const QByteArray bytes = FileNameToBytes(path);
    if (::lstat(bytes.constData(), &info) == 0 && S_ISLNK(info.st_mode) && ::stat(bytes.constData(), &info) != 0 &&
        errno == ENOENT)
        return QStringLiteral("%1 is a link to nothing, not a regular file").arg(ShownFileName(path));
    return WriteRefusal(path);
}

int OpenRegularForWriting(const QByteArray& path, int flags, unsigned mode)
{
    struct stat info {};
    if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    // Checked again on the open file, in case the path was replaced since.
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}
