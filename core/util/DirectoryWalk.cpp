// The recursive folder walk and the file-name pattern match it uses.
#include "core/util/DirectoryWalk.h"

#include "core/util/FolderEntries.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <vector>


namespace {

// Without a control, or without a callback in it, the walk can't be cancelled.
bool Cancelled(const DirectoryWalkControl* control)
{
    return control && control->cancelled && control->cancelled();
}

// The folder must end with "/", since names are appended to it directly. Returns the number of
// matching files in this folder and, if recursive, those below; paths may be null when only the
// count is wanted.
int Walk(const QString& folder, const FileSpecMatcher& patterns, bool recursive, bool includeHidden, QStringList* paths,
         const DirectoryWalkControl* control)
{
    // Listed through the system: Qt leaves out names that are not UTF-8.
    std::vector<RawFolderEntry> entries;
    int error = 0;
    if (!ReadFolderEntries(FileNameToBytes(folder), entries, &error)) {
        // A folder that can't be listed is noted with the system's reason and counts as 0; the
        // walk goes on with its siblings.
        if (control && control->unlistedFolders)
            control->unlistedFolders->append({folder, QString::fromLocal8Bit(std::strerror(error))});
        return 0;
    }
    // Done before the loop, so a folder whose name starts with a dot is left out with everything
    // below it.
    if (!includeHidden)
        std::erase_if(entries, [](const RawFolderEntry& entry) { return entry.name.startsWith('.'); });
    // Sorted by the raw names, so the result doesn't depend on the order in which the system lists
    // them. Files and subfolders share one order: a subfolder's files appear where its name falls.
    std::sort(entries.begin(), entries.end(),
              [](const RawFolderEntry& a, const RawFolderEntry& b) { return a.name < b.name; });
    int count = 0;
    for (const RawFolderEntry& entry : entries) {
        // What was found so far stays in paths and in the count. The calling levels meet the same
        // check at their next entry and end too.
        if (Cancelled(control))
            break;
        const QString name = FileNameFromBytes(entry.name);
        if (entry.kind == FolderEntryKind::Folder) {
            if (!recursive)
                continue;
            if (control && control->status)
                control->status(QStringLiteral("Reading directory:\n\"%1\"").arg(ShownFileName(folder + name).left(259)));
            // The patterns apply to file names only; a folder is entered whatever it is called.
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
            // A matching name that is neither a file nor a link to one is reported here and isn't
            // counted.
            control->notRegular->append(folder + name);
        }
    }
    return count;
}

} // namespace

namespace {

// The text's characters, case-folded: a surrogate pair is one character, a lone surrogate (a byte of a
// file name that is not UTF-8) one character of its own that folds to itself.
std::u32string FoldedCharacters(const QString& text)
{
    std::u32string folded;
    folded.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        char32_t code = unit.unicode();
        // Joins a pair so that "?" takes it as one character: the units 0xD83D 0xDE00 become
        // 0x1F600, and ++i steps over the second.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(unit, text.at(++i));
        folded.push_back(unit.isSurrogate() && code <= 0xFFFF ? code : QChar::toCaseFolded(code));
    }
    return folded;
}

// '*' any run of characters, '?' exactly one, every other character itself. The last '*' is the only one
// ever gone back to, so the match takes at most the product of the lengths, never an exponential search.
bool WildcardMatches(const std::u32string& pattern, const std::u32string& name)
{
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::u32string::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        // Tested before the plain comparison, so a "*" in the pattern stays a wildcard even where
        // the name has a "*" at that place.
        if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star != std::u32string::npos) {
            // On a mismatch the last "*" takes one more character and the rest is tried again.
            // With "*.txt" and "a.txt.txt" the pattern is used up at index 5 with the name
            // unfinished; starName then moves from 1 up to 5, where the second ".txt" matches to
            // the end.
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, so what remains of the pattern may only be "*": "a*" matches "a", "a?"
    // doesn't.
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

} // namespace

FileSpecMatcher::FileSpecMatcher(const QString& patterns)
{
    for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
        // "*.*" means every name here, also one without a dot, which WildcardMatches would turn
        // down.
        if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) {
            m_matchAll = true;
            continue;
        }
        m_patterns.push_back(FoldedCharacters(pattern));
    }
    // An empty list, or one of semicolons only, matches everything.
    if (m_patterns.empty())
        m_matchAll = true;
}

bool FileSpecMatcher::Matches(const QString& name) const
{
    if (m_matchAll)
        return true;
    // The patterns were folded in the constructor, so folding the name once makes the comparison
    // ignore case.
    const std::u32string folded = FoldedCharacters(name);
    return std::any_of(m_patterns.begin(), m_patterns.end(),
                       [&folded](const std::u32string& pattern) { return WildcardMatches(pattern, folded); });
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
    // Splits and folds the patterns on each call; for many names, keep one FileSpecMatcher
    // instead, as ReadDirectoryTree does.
    return FileSpecMatcher(patterns).Matches(fileName);
}

int ReadDirectoryTree(const QString& folder, const QString& patterns, bool recursive, bool includeHidden,
                      QStringList* paths, const DirectoryWalkControl* control)
{
    // Without this the "/" added below would turn an empty name into the root folder and walk the
    // whole file system.
    if (folder.isEmpty())
        return 0;
    QString start = folder;
    if (!start.endsWith(u'/'))
        start += u'/';
    // Found paths are appended, so what the caller already has in the list stays. They begin with
    // the folder as given and are relative if it is.
    return Walk(start, FileSpecMatcher(patterns), recursive, includeHidden, paths, control);
}
