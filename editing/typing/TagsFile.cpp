// Tags-file reading and the tags the typing aids read.
#include "editing/typing/TagsFile.h"

#include "core/util/Log.h"
#include "editing/typing/CompletionCandidates.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <mutex>

namespace {

// A pattern "/^text$/" gives its text; "$/" is only there when ctags did not cut the pattern.
QString PatternText(QByteArray pattern)
{
    // "/^int a;$/" becomes "int a;". Each end is handled separately, so a cut pattern without "$"
    // still loses its closing slash.
    if (pattern.startsWith("/^"))
        pattern.remove(0, 2);
    else if (pattern.startsWith('/'))
        pattern.remove(0, 1);
    if (pattern.endsWith("$/"))
        pattern.chop(2);
    else if (pattern.endsWith('/'))
        pattern.chop(1);
    // Undoes the escaping in the pattern: "a\/b" reads "a/b", and a doubled backslash becomes one.
    pattern.replace("\\/", "/");
    pattern.replace("\\\\", "\\");
    return QString::fromUtf8(pattern);
}

} // namespace

namespace TagsFile {

bool ParseLine(const QByteArray& line, TagEntry& entry)
{
    if (line.isEmpty() || line.startsWith("!_TAG_"))
        return false;
    // The name, file and address are separated by tabs, so a line needs two tabs and a name that
    // is not empty.
    const qsizetype nameEnd = line.indexOf('\t');
    const qsizetype fileEnd = nameEnd < 0 ? -1 : line.indexOf('\t', nameEnd + 1);
    if (nameEnd <= 0 || fileEnd < 0)
        return false;
    // The address ends at ";\"" before the extension fields; a pattern may hold tabs.
    const qsizetype fieldsStart = line.indexOf(";\"\t", fileEnd + 1);
    const qsizetype addressEnd = fieldsStart < 0 ? line.size() : fieldsStart;
    // Clears what an earlier line may have left in a reused entry, since the fields below are set
    // only when present.
    entry = TagEntry();
    entry.name = QString::fromUtf8(line.left(nameEnd));
    entry.file = QString::fromUtf8(line.mid(nameEnd + 1, fileEnd - nameEnd - 1));
    const QByteArray address = line.mid(fileEnd + 1, addressEnd - fileEnd - 1);
    if (address.startsWith('/') || address.startsWith('?'))
        entry.lineText = PatternText(address).trimmed();
    else
        entry.line = address.toInt();
    // The 3 skips the semicolon, the quote and the tab. A "line:" field replaces a number taken
    // from the address. A field without a colon becomes the kind only while none is set, whereas
    // "kind:" always sets it.
    if (fieldsStart >= 0) {
        for (const QByteArray& field : line.mid(fieldsStart + 3).split('\t')) {
            if (field.startsWith("kind:"))
                entry.kind = QString::fromUtf8(field.mid(5));
            else if (field.startsWith("line:"))
                entry.line = field.mid(5).toInt();
            else if (!field.contains(':') && entry.kind.isEmpty())
                entry.kind = QString::fromUtf8(field);
        }
    }
    return true;
}

std::vector<TagEntry> Read(const QString& tagsPath)
{
    std::vector<TagEntry> tags;
    QFile file(tagsPath);
    if (QString reason; !OpenDataFile(file, reason, kMaxTagsFileBytes)) {
        // A file that is there but refused is worth a line without debug mode; a missing one is not.
        LogW(QFile::exists(tagsPath) ? 1 : 0, "Cannot open tag file %ls: %ls", qUtf16Printable(tagsPath), qUtf16Printable(reason));
        return tags;
    }
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Strips LF and CR LF endings alike, so that a carriage return does not end up in the last
        // field.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        TagEntry entry;
        if (ParseLine(line, entry))
            tags.push_back(std::move(entry));
    }
    return tags;
}

} // namespace TagsFile

TagEntryList::TagEntryList(std::vector<TagEntry> tags, std::set<QString> words)
    : m_tags(std::move(tags)), m_words(std::move(words))
{
}

void TagEntryList::AddCompletions(CompletionCandidates& list, const QString& typed, CompletionMatch match) const
{
    for (const QString& word : m_words)
        if (CompletesTypedWord(word, typed, match))
            list.Add(word);
}

std::vector<TagEntry> TagEntryList::Named(const QString& name, std::size_t limit) const
{
    std::vector<TagEntry> named;
    for (const TagEntry& tag : m_tags) {
        // Tested before each tag is looked at, so a limit of 0 gives an empty result and the scan
        // stops once enough are found.
        if (named.size() == limit)
            break;
        if (tag.name == name)
            named.push_back(tag);
    }
    return named;
}

// The mutex guards both lookups and the project flag. Both lookups start as empty lists, so Tags
// has an object to return before anything is loaded.
struct CurrentTags::State {
    mutable std::mutex mutex;
    std::shared_ptr<const TagLookup> bySource[2] = {std::make_shared<TagEntryList>(std::vector<TagEntry>(), std::set<QString>()),
                                                   std::make_shared<TagEntryList>(std::vector<TagEntry>(), std::set<QString>())};
    bool projectLoaded = false;
};

CurrentTags::CurrentTags() : m_state(std::make_shared<State>()) {}

CurrentTags& CurrentTags::Instance()
{
    static CurrentTags tags;
    return tags;
}

void CurrentTags::Set(Source source, std::vector<TagEntry> tags)
{
    // Build the words before tags is moved from below. The set merges equal names: two overloads
    // of "foo" give one "foo?24".
    std::set<QString> words;
    for (const TagEntry& tag : tags)
        words.insert(tag.name + u'?' + QString::number(CompletionCandidates::kDefaultImage));
    Set(source, std::move(tags), std::move(words));
}

void CurrentTags::Set(Source source, std::vector<TagEntry> tags, std::set<QString> words)
{
    SetLookup(source, std::make_shared<const TagEntryList>(std::move(tags), std::move(words)));
}

void CurrentTags::SetLookup(Source source, std::shared_ptr<const TagLookup> tags)
{
    // Null is turned into an empty list here, which keeps the promise that Tags never returns
    // null.
    if (!tags)
        tags = std::make_shared<const TagEntryList>(std::vector<TagEntry>(), std::set<QString>());
    const std::lock_guard lock(m_state->mutex);
    // Only the pointer is swapped. A reader that already took the old lookup keeps it alive
    // through its own shared_ptr and sees no change.
    m_state->bySource[source] = std::move(tags);
}

std::shared_ptr<const TagLookup> CurrentTags::Tags(Source source) const
{
    const std::lock_guard lock(m_state->mutex);
    // The shared_ptr is copied while the lock is still held, and the caller then reads the lookup
    // without locking.
    return m_state->bySource[source];
}

void CurrentTags::SetProjectLoaded(bool loaded)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->projectLoaded = loaded;
}

bool CurrentTags::ProjectLoaded() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->projectLoaded;
}
