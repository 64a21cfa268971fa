// Opening a file for reading only when it is a regular file, without ever blocking.
#include "platform/RegularFile.h"

#include "platform/FileNameBytes.h"

#include <QFile>
#include <cerrno>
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
    if (S_ISFIFO(mode))
        return QStringLiteral("It is a named pipe (FIFO), not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("It is a socket, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("It is a device, not a regular file");
    return QStringLiteral("It is not a regular file");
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
