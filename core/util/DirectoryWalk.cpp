// The recursive folder walk and the file-name pattern match it uses.
#include "core/util/DirectoryWalk.h"

#include "core/util/FolderEntries.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <vector>


namespace {

bool Cancelled(const DirectoryWalkControl* control)
{
    return control && control->cancelled && control->cancelled();
}

int Walk(const QString& folder, const FileSpecMatcher& patterns, bool recursive, bool includeHidden, QStringList* paths,
         const DirectoryWalkControl* control)
{
    // Listed through the system: Qt leaves out names that are not UTF-8.
    std::vector<RawFolderEntry> entries;
    int error = 0;
    if (!ReadFolderEntries(FileNameToBytes(folder), entries, &error)) {
        if (control && control->unlistedFolders)
            control->unlistedFolders->append({folder, QString::fromLocal8Bit(std::strerror(error))});
        return 0;
    }
    if (!includeHidden)
        std::erase_if(entries, [](const RawFolderEntry& entry) { return entry.name.startsWith('.'); });
    std::sort(entries.begin(), entries.end(),
              [](const RawFolderEntry& a, const RawFolderEntry& b) { return a.name < b.name; });
    int count = 0;
    for (const RawFolderEntry& entry : entries) {
        if (Cancelled(control))
            break;
        const QString name = FileNameFromBytes(entry.name);
        if (entry.kind == FolderEntryKind::Folder) {
            if (!recursive)
                continue;
            if (control && control->status)
                control->status(QStringLiteral("Reading directory:\n\"%1\"").arg(ShownFileName(folder + name).left(259)));
            count += Walk(folder + name + u'/', patterns, recursive, includeHidden, paths, control);
            continue;
        }
        // Links to folders are never followed.
        if (entry.kind == FolderEntryKind::FolderLink || !patterns.Matches(name))
            continue;
        if (entry.kind == FolderEntryKind::File || entry.kind == FolderEntryKind::FileLink) {
            ++count;
            if (paths)
                paths->append(folder + name);
        } else if (control && control->notRegular) {
            control->notRegular->append(folder + name);
        }
    }
    return count;
}

} // namespace

FileSpecMatcher::FileSpecMatcher(const QString& patterns)
{
    for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
        if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) {
            m_matchAll = true;
            continue;
        }
        m_patterns.emplace_back(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    }
    if (m_patterns.empty())
        m_matchAll = true;
}

bool FileSpecMatcher::Matches(const QString& name) const
{
    if (m_matchAll)
        return true;
    return std::any_of(m_patterns.begin(), m_patterns.end(),
                       [&name](const QRegularExpression& pattern) { return pattern.match(name).hasMatch(); });
}

bool HaveChildFolder(const QString& folder, bool includeHidden)
{
    FuncTrace trace("HaveChildFolder", __FILE__);
    std::vector<RawFolderEntry> entries;
    ReadFolderEntries(FileNameToBytes(folder), entries);
    return std::any_of(entries.begin(), entries.end(), [includeHidden](const RawFolderEntry& entry) {
        return IsFolderKind(entry.kind) && (includeHidden || !entry.name.startsWith('.'));
    });
}

bool MatchFileSpecs(const QString& fileName, const QString& patterns)
{
    return FileSpecMatcher(patterns).Matches(fileName);
}

int ReadDirectoryTree(const QString& folder, const QString& patterns, bool recursive, bool includeHidden,
                      QStringList* paths, const DirectoryWalkControl* control)
{
    if (folder.isEmpty())
        return 0;
    QString start = folder;
    if (!start.endsWith(u'/'))
        start += u'/';
    return Walk(start, FileSpecMatcher(patterns), recursive, includeHidden, paths, control);
}
