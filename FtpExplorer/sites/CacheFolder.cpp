// The private cache folder that remote files are downloaded into.
#include "FtpExplorer/sites/CacheFolder.h"

#include "FtpExplorer/client/FtpPathUtils.h"
#include "platform/FileNameBytes.h"

#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Creates the folder if needed, then checks its resolved path, type, owner and mode in turn,
// stopping at the first failure with the reason in error. The path is made absolute and clean
// first, because the link check compares it byte for byte with its resolved form.
bool PreparePrivateFolder(const QString& folder, QString& error)
{
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    // Made and examined by the name's own bytes: QDir would make and look at another folder when they are not
    // UTF-8.
    if (FtpCreateFolder(absolute) != 0) {
        error = QStringLiteral("cannot create %1").arg(ShownFileName(absolute));
        return false;
    }
    const QByteArray path = FileNameToBytes(absolute);
    char* canonical = ::realpath(path.constData(), nullptr);
    // realpath resolves links in parent folders too, so /a/link/x that leads to /b/x is refused. A
    // failed realpath gives null and counts as not direct.
    const bool direct = canonical != nullptr && path == canonical;
    std::free(canonical);
    if (!direct) {
        error = QStringLiteral("%1 is reached through a symbolic link").arg(ShownFileName(absolute));
        return false;
    }
    struct stat info {};
    if (lstat(path.constData(), &info) != 0) {
        error = QStringLiteral("cannot examine %1: %2").arg(ShownFileName(absolute), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = QStringLiteral("%1 is not a folder").arg(ShownFileName(absolute));
        return false;
    }
    if (info.st_uid != geteuid()) {
        error = QStringLiteral("%1 belongs to another user").arg(ShownFileName(absolute));
        return false;
    }
    // Mode 0755 leaves 055 under this mask and is cut to 0700; mode 0700 leaves 0 and needs no
    // chmod.
    if ((info.st_mode & 077) != 0 && chmod(path.constData(), 0700) != 0) {
        error = QStringLiteral("cannot make %1 private: %2").arg(ShownFileName(absolute), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}
