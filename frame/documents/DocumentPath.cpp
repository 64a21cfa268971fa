// Canonical document paths and the file kinds that may be opened.
#include "frame/documents/DocumentPath.h"

#include "platform/FileNameBytes.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

// Names documents by canonical path and turns away what is not an ordinary file. DocumentKeyPath
// asks realpath for the whole path and, while that fails, moves the last component over to a tail
// and retries with the parent, so the tail comes back as it was written. RefuseToOpen stats the
// path, following links, and answers with an empty string or a message ready to show.
QString DocumentKeyPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString missing;
    for (;;) {
        // The name's own bytes: Qt's encoder would lose those that are not UTF-8.
        if (char* canonical = ::realpath(FileNameToBytes(existing).constData(), nullptr)) {
            const QString key = FileNameFromBytes(QByteArray(canonical));
            std::free(canonical);
            return key + missing;
        }
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0)
            return existing + missing;
        // With "/a" a link to "/b" and "gone" missing, "/a/gone/x.txt" takes two rounds: the tail
        // grows to "/x.txt", then "/gone/x.txt", and "/a" resolves, giving "/b/gone/x.txt".
        missing.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
}

QString RefuseToOpen(const QString& path)
{
    struct stat st {};
    const QByteArray native = FileNameToBytes(path);
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0) {
        // errno is read right after stat, before any other call could overwrite it.
        const QString reason = path.isEmpty() ? QStringLiteral("No file name was given.")
                                              : QString::fromLocal8Bit(std::strerror(errno));
        return QStringLiteral("Cannot open \"%1\":\n%2").arg(ShownFileName(path), reason);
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
    return QStringLiteral("Cannot open \"%1\":\nit is %2, not an ordinary file.").arg(ShownFileName(path), QString::fromLatin1(kind));
}
