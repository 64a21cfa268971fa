// Remote paths and their copies in a local cache folder.
#include "FtpExplorer/client/FtpPathUtils.h"

#include "core/util/Log.h"
#include "platform/FileNameBytes.h"
#include "platform/PathStatus.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>

// Maps remote paths to local ones by working on their text; the disk is touched only when folders
// are made. FtpCombineLocalPath puts a remote path below a local folder and lets PathIsInside
// judge the cleaned result, and FtpCreateParentDirectory passes the folder part of a file path to
// FtpCreateFolder. Apart from the two slash conversions, the functions treat "/" as the one
// separator. Refusals and failures come back as nullopt, false or -1.
QString FtpToForwardSlashes(const QString& path)
{
    return QString(path).replace(u'\\', u'/');
}

QString FtpToBackslashes(const QString& path)
{
    return QString(path).replace(u'/', u'\\');
}

std::optional<QString> FtpGetFileName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0 || slash == path.size() - 1)
        return std::nullopt;
    return path.mid(slash + 1);
}

QString FtpJoinPath(const QString& directory, const QString& name)
{
    const bool dirSlash = directory.endsWith(u'/');
    const bool nameSlash = name.startsWith(u'/');
    if (dirSlash && nameSlash)
        return directory + name.mid(1);
    if (dirSlash || nameSlash)
        return directory + name;
    return directory + u'/' + name;
}

bool PathIsInside(const QString& folder, const QString& path)
{
    const QStringList base = QDir::cleanPath(folder).split(u'/', Qt::SkipEmptyParts);
    const QStringList inner = QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts);
    // A folder is not inside itself, as the component counts are then equal. For the folder "/"
    // the base list is empty, so every absolute path with at least one component passes.
    if (!QDir::isAbsolutePath(folder) || !QDir::isAbsolutePath(path) || inner.size() <= base.size())
        return false;
    for (qsizetype i = 0; i < base.size(); ++i) {
        if (base[i] != inner[i])
            return false;
    }
    return true;
}

std::optional<QString> FtpCombineLocalPath(const QString& localFolder, const QString& remotePath)
{
    QString relative = remotePath;
    if (relative.startsWith(u'/'))
        relative.remove(0, 1);
    if (relative.contains(QChar(u'\0')))
        return std::nullopt;
    // Cleaning comes before the check so that ".." is already resolved: "/cache" with "/../x"
    // becomes "/x" and is refused. The remote root "/" becomes "/cache" itself and is refused too.
    const QString joined = QDir::cleanPath(localFolder + u'/' + relative);
    if (!PathIsInside(localFolder, joined))
        return std::nullopt;
    return joined;
}

int FtpCreateParentDirectory(const QString& localFilePath)
{
    return FtpCreateFolder(QFileInfo(localFilePath).absolutePath());
}

int FtpCreateFolder(const QString& folder)
{
    // Made by its bytes, each level in turn: a remote folder whose name is not UTF-8 has its own copy.
    const QByteArray bytes = FileNameToBytes(folder);
    for (qsizetype end = 1; end <= bytes.size(); ++end) {
        if (end < bytes.size() && bytes[end] != '/')
            continue;
        // An existing level is normal and the loop goes on. EEXIST also comes when a plain file
        // has that name, so the folder check after the loop decides the result.
        if (::mkdir(bytes.left(end).constData(), 0777) != 0 && errno != EEXIST)
            break;
    }
    if (IsFolderPath(folder))
        return 0;
    LogW(1, "Failed to create directory %ls", qUtf16Printable(ShownFileName(folder)));
    return -1;
}

QString FtpResolvePath(const QString& path, const QString& currentDirectory)
{
    const QString full = path.startsWith(u'/') ? path : currentDirectory + u'/' + path;
    QStringList kept;
    for (const QString& part : full.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            // A ".." at the root is dropped: "../../c" from "/a" gives "/c".
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    return u'/' + kept.join(u'/');
}

bool IsSafeListingName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(u'\0'));
}
