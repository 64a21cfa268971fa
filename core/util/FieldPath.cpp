// Paths in fields, shown and read back.
#include "core/util/FieldPath.h"

#include "core/util/FolderEntries.h"
#include "platform/FileNameBytes.h"
#include "platform/PathStatus.h"

#include <QStringList>

namespace {

constexpr QChar kReplacement = QChar(0xFFFD);

// The one entry of the folder whose name, its stray bytes decoded as U+FFFD, reads as the given one.
QString EntryReadingAs(const QString& folder, const QString& name)
{
    std::vector<RawFolderEntry> entries;
    if (!ReadFolderEntries(FileNameToBytes(folder.isEmpty() ? QStringLiteral("/") : folder), entries))
        return {};
    QString found;
    for (const RawFolderEntry& entry : entries) {
        if (QString::fromUtf8(entry.name) != name)
            continue;
        if (!found.isEmpty())
            return {};  // two names read the same: no guess
        found = FileNameFromBytes(entry.name);
    }
    return found;
}

// The path with every level that holds U+FFFD and is not there replaced by the entry that reads so; a
// level that no entry reads as stays as it is (a new name to save under, or a missing one).
QString PathThroughReplacedNames(const QString& path)
{
    const QStringList levels = path.split(u'/');
    QString resolved;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        QString level = levels[i];
        const QString folder = resolved;
        if (i > 0 && level.contains(kReplacement) && !PathExists(folder + u'/' + level)) {
            if (const QString entry = EntryReadingAs(folder, level); !entry.isEmpty())
                level = entry;
        }
        resolved = i == 0 ? level : folder + u'/' + level;
    }
    return resolved;
}

} // namespace

QString PathFromFieldText(const QString& text)
{
    const QString readBack = FileNameFromShown(text);
    const bool replaced = text.contains(kReplacement);
    if ((readBack == text && !replaced) || PathExists(text))
        return text;
    if (readBack != text && PathExists(readBack))
        return readBack;
    if (replaced) {
        if (const QString resolved = PathThroughReplacedNames(text); resolved != text)
            return resolved;
    }
    return readBack;
}

QString PathFromFieldText(const QString& text, const QString& pathSet)
{
    return !pathSet.isEmpty() && text == ShownFileName(pathSet) ? pathSet : PathFromFieldText(text);
}
