// Canonical document paths and the file kinds that may be opened.
#include "frame/documents/DocumentPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

QString DocumentKeyPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString RefuseToOpen(const QString& path)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0) {
        const QString reason = path.isEmpty() ? QStringLiteral("No file name was given.")
                                              : QString::fromLocal8Bit(std::strerror(errno));
        return QStringLiteral("Cannot open \"%1\":\n%2").arg(path, reason);
    }
    const char* kind = nullptr;
    if (S_ISDIR(st.st_mode))
        kind = "a folder";
    else if (S_ISFIFO(st.st_mode))
        kind = "a named pipe";
    else if (S_ISSOCK(st.st_mode))
        kind = "a socket";
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        kind = "a device";
    else if (!S_ISREG(st.st_mode))
        kind = "a special file";
    if (kind == nullptr)
        return QString();
    return QStringLiteral("Cannot open \"%1\":\nit is %2, not an ordinary file.").arg(path, QString::fromLatin1(kind));
}
