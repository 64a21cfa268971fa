// The recursive folder walk and the file-name pattern match it uses.
#include "core/util/DirectoryWalk.h"

#include "core/util/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <vector>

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
    return control && control->cancel && control->cancel->load();
}

int Walk(const QString& folder, const PatternList& patterns, bool recursive, bool includeHidden, QStringList* paths,
         const DirectoryWalkControl* control)
{
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System;
    if (includeHidden)
        filters |= QDir::Hidden;
    int count = 0;
    const QFileInfoList entries = dir.entryInfoList(filters, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (Cancelled(control))
            break;
        const QString name = entry.fileName();
        if (IsChildFolderEntry(entry, includeHidden)) {
            if (!recursive)
                continue;
            const QString sub = folder + name + u'/';
            if (control && control->status)
                control->status(QStringLiteral("Reading directory:\n\"%1\"").arg((folder + name).left(259)));
            count += Walk(sub, patterns, recursive, includeHidden, paths, control);
        } else if (IsFileEntry(entry, includeHidden) && patterns.Matches(name)) {
            ++count;
            if (paths)
                paths->append(folder + name);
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
