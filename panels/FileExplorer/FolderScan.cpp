// Folder scans for the explorer, run on its workers.
#include "panels/FileExplorer/FolderScan.h"

#include "core/util/DirectoryWalk.h"
#include "core/util/FolderEntries.h"
#include "platform/FileNameBytes.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>

namespace {

// Reads directories and the mount table into plain value lists. Names stay raw bytes while entries
// are filtered for being hidden and become QString only for entries that pass. ScanChildFolders
// reads a folder whole and then sorts it, while ListFolderContents takes entries as they come, can
// hand out an early batch and sorts at the end through JoinSorted. WithSlash gives folders one
// common spelling, so they can be compared and joined with names. Nothing is kept between calls:
// results go back by value or through the caller's vector.
bool IsHiddenName(const QByteArray& name)
{
    return name.startsWith('.');
}

// How many rows a large folder's first batch holds: more than a screen.
constexpr std::size_t kFirstBatchRows = 300;

// The result is a view into path, which must outlive it. "/a/b.txt" gives "b.txt"; without a slash
// lastIndexOf is -1, so the whole text is the name.
QStringView ScannedFileName(const QString& path)
{
    return QStringView(path).mid(path.lastIndexOf(u'/') + 1);
}

// The mount table escapes blanks and backslashes as octal.
QString UnescapeMountPath(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape needs three digits after the backslash: "\040" is 4 * 8 = 32, a blank. A value
        // of 256 or more, such as "\777" (511), does not fit a byte and is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                out += static_cast<char>(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return FileNameFromBytes(out);
}

} // namespace

QString WithSlash(const QString& path)
{
    QString result = path;
    // The size test keeps the root: "//" ends as "/", and "/a//" as "/a/". An empty path also
    // becomes "/".
    while (result.size() > 1 && result.endsWith(u'/'))
        result.chop(1);
    return result == QLatin1String("/") ? result : result + u'/';
}

bool ScanChildFolders(const QString& folder, bool showHidden, std::vector<FolderEntry>& entries)
{
    const QByteArray native = FileNameToBytes(WithSlash(folder));
    std::vector<RawFolderEntry> raw;
    if (!ReadFolderEntries(native, raw))
        return false;
    // Cleared only once the folder was read, so a failed scan leaves the caller's entries as they
    // were.
    entries.clear();
    for (const RawFolderEntry& entry : raw) {
        if (!IsFolderKind(entry.kind) || (!showHidden && IsHiddenName(entry.name)))
            continue;
        const QString name = FileNameFromBytes(entry.name);
        entries.push_back({name, IsHiddenName(entry.name), HaveChildFolder(WithSlash(folder) + name, showHidden),
                           entry.kind == FolderEntryKind::FolderLink});
    }
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return true;
}

void SortByFileName(std::vector<QString>& paths, std::size_t first, std::size_t last)
{
    // The range is half open, [first, last); an empty or out-of-range one leaves the vector
    // untouched.
    if (first >= last || last > paths.size())
        return;
    // Each name is case-folded once; the sort then compares plain code units.
    struct Keyed {
        QString key;
        QString path;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(last - first);
    // Braced values are evaluated left to right, so the key is copied from the path before the
    // path is moved away; with the members swapped, the key would come from an emptied string.
    for (std::size_t index = first; index < last; ++index)
        keyed.push_back({ScannedFileName(paths[index]).toString().toCaseFolded(), std::move(paths[index])});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (std::size_t index = first; index < last; ++index)
        paths[index] = std::move(keyed[index - first].path);
}

namespace {

// The folders followed by the files, each group sorted.
void JoinSorted(FolderContents& contents, std::vector<QString> files)
{
    // Taken while names holds folders only; afterwards it marks the border between the groups. 3
    // folders and 5 files give folderCount 3 and 8 names.
    contents.folderCount = static_cast<int>(contents.names.size());
    SortByFileName(contents.names, 0, contents.names.size());
    SortByFileName(files, 0, files.size());
    contents.names.reserve(contents.names.size() + files.size());
    std::move(files.begin(), files.end(), std::back_inserter(contents.names));
}

} // namespace

FolderContents ListFolderContents(const QString& folder, const QString& patterns, bool showHidden,
                                  const std::function<void(FolderContents)>& firstBatch)
{
    FolderContents contents;
    contents.folder = WithSlash(folder);
    std::vector<QString> files;
    const FileSpecMatcher matcher(patterns);
    std::size_t read = 0;
    const auto sendFirstBatch = [&] {
        // The batch gets copies of both lists, so sorting it does not disturb the ones still being
        // filled.
        FolderContents batch{contents.folder, contents.names, 0, true, contents.brokenLinks, {}};
        JoinSorted(batch, files);
        firstBatch(std::move(batch));
    };
    // Entries are taken as the directory gives them, so the first batch waits only for its own entries.
    int error = 0;
    contents.ok = VisitFolderEntries(FileNameToBytes(contents.folder), [&](RawFolderEntry&& entry) {
        // Counts hidden and unmatched entries too. The batch leaves when entry 301 arrives and
        // before it is added, so it has at most 300 rows, and a folder of exactly 300 entries
        // sends none.
        if (++read == kFirstBatchRows + 1 && firstBatch)
            sendFirstBatch();
        if (!showHidden && IsHiddenName(entry.name))
            return true;
        QString name = FileNameFromBytes(entry.name);
        if (IsFolderKind(entry.kind))
            contents.names.push_back(std::move(name));
        else if (matcher.Matches(name)) {
            if (entry.kind == FolderEntryKind::BrokenLink)
                contents.brokenLinks.insert(name);
            files.push_back(std::move(name));
        }
        return true;
    }, &error);
    if (!contents.ok)
        contents.reason = QString::fromLocal8Bit(std::strerror(error));
    // Done after a failure too: rows read until then are returned beside ok = false and the
    // reason.
    JoinSorted(contents, std::move(files));
    return contents;
}

std::vector<MountRoot> ListMountRoots(const QString& mountTable)
{
    std::vector<MountRoot> roots{{QStringLiteral("File System [/]"), QStringLiteral("/")}};
    QFile table(mountTable);
    if (table.open(QIODevice::ReadOnly)) {
        // /proc files report no size: read line by line.
        while (!table.atEnd()) {
            const QList<QByteArray> fields = table.readLine().split(' ');
            if (fields.size() < 2)
                continue;
            // Unescaped only after the split, so a blank in a mount's name cannot cut the field in
            // two.
            const QString path = UnescapeMountPath(fields[1]);
            if (!path.startsWith(QLatin1String("/media/")) && !path.startsWith(QLatin1String("/mnt/"))
                && !path.startsWith(QLatin1String("/run/media/")))
                continue;
            const QString slashed = WithSlash(path);
            // A mount point named twice in the table is listed once. Both parts of the text go
            // into one arg() call, so a "%2" within a name is not taken for a placeholder.
            if (std::none_of(roots.begin(), roots.end(), [&](const MountRoot& root) { return root.path == slashed; }))
                roots.push_back({QStringLiteral("%1 [%2]").arg(ShownFileName(path.section(u'/', -1)), ShownFileName(path)), slashed});
        }
    }
    // Added whatever the table gave, so the list has at least "/" and home even when the table
    // cannot be opened.
    const QString home = QDir::homePath();
    roots.push_back({QStringLiteral("Home [%1]").arg(home), WithSlash(home)});
    return roots;
}
