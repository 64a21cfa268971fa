// The recursive folder walk and the file-name pattern match it uses.
#include "core/util/DirectoryWalk.h"

#include "core/util/Log.h"
#include "platform/FileNameBytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

class PatternList {
public:
    explicit PatternList(const QString& patterns)
    {
        for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
            if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) {
                m_matchAll = true;
                continue;
            }
            m_patterns.emplace_back(
                QRegularExpression::wildcardToRegularExpression(pattern),
                QRegularExpression::CaseInsensitiveOption);
        }
        if (m_patterns.empty() && !m_matchAll)
            m_matchAll = true;
    }

    bool Matches(const QString& name) const
    {
        if (m_matchAll)
            return true;
        for (const QRegularExpression& pattern : m_patterns) {
            if (pattern.match(name).hasMatch())
                return true;
        }
        return false;
    }

private:
    std::vector<QRegularExpression> m_patterns;
    bool m_matchAll = false;
};

bool Cancelled(const DirectoryWalkControl* control)
{
    return control && control->cancelled && control->cancelled();
}

int Walk(const QString& folder, const PatternList& patterns, bool recursive, bool includeHidden, QStringList* paths,
         const DirectoryWalkControl* control)
{
    // Listed through the system: Qt leaves out names that are not UTF-8.
    const QByteArray native = FileNameToBytes(folder);
    std::vector<QByteArray> names;
    if (DIR* dir = ::opendir(native.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != ".." && (includeHidden || !name.startsWith('.')))
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    int count = 0;
    for (const QByteArray& bytes : names) {
        if (Cancelled(control))
            break;
        const QString name = FileNameFromBytes(bytes);
        const QByteArray path = native + bytes;
        struct stat link {};
        if (::lstat(path.constData(), &link) != 0)
            continue;
        if (S_ISDIR(link.st_mode)) {
            if (!recursive)
                continue;
            if (control && control->status)
                control->status(QStringLiteral("Reading directory:\n\"%1\"").arg((folder + name).left(259)));
            count += Walk(folder + name + u'/', patterns, recursive, includeHidden, paths, control);
            continue;
        }
        if (!patterns.Matches(name))
            continue;
        struct stat target {};
        const bool found = ::stat(path.constData(), &target) == 0;
        if (found && S_ISREG(target.st_mode)) {
            ++count;
            if (paths)
                paths->append(folder + name);
        } else if ((!found || !S_ISDIR(target.st_mode)) && control && control->notRegular) {
            control->notRegular->append(folder + name);
        }
    }
    return count;
}

} // namespace

bool IsChildFolderEntry(const QFileInfo& entry, bool includeHidden)
{
    const QString name = entry.fileName();
    return entry.isDir() && !entry.isSymLink() && name != QLatin1String(".") && name != QLatin1String("..")
        && (includeHidden || !name.startsWith(u'.'));
}

bool IsFileEntry(const QFileInfo& entry, bool includeHidden)
{
    return entry.isFile() && (includeHidden || !entry.fileName().startsWith(u'.'));
}

bool HaveChildFolder(const QString& folder, bool includeHidden)
{
    FuncTrace trace("HaveChildFolder", __FILE__);
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    if (includeHidden)
        filters |= QDir::Hidden;
    QDirIterator it(folder, filters);
    while (it.hasNext()) {
        it.next();
        if (IsChildFolderEntry(it.fileInfo(), includeHidden))
            return true;
    }
    return false;
}

bool MatchFileSpecs(const QString& fileName, const QString& patterns)
{
    return PatternList(patterns).Matches(fileName);
}

int ReadDirectoryTree(const QString& folder, const QString& patterns, bool recursive, bool includeHidden,
                      QStringList* paths, const DirectoryWalkControl* control)
{
    if (folder.isEmpty())
        return 0;
    QString start = folder;
    if (!start.endsWith(u'/'))
        start += u'/';
    return Walk(start, PatternList(patterns), recursive, includeHidden, paths, control);
}
