// The compact tag index: names in one arena, details read back from the tags file at their offsets.
#include "panels/Tags/TagIndex.h"

#include "core/util/Log.h"
#include "panels/Tags/TagKinds.h"
#include "panels/Tags/TagsReader.h"
#include "platform/FileNameBytes.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace {

// Whether the name completes the typed word as CompletesTypedWord says, read on the name's bytes where the
// answer is the same (an ASCII word typed), so that a name is decoded only when it may differ.
bool CompletesTyped(QByteArrayView name, const QString& typed, const QByteArray& typedBytes, bool asciiTyped,
                    CompletionMatch match)
{
    // Equal characters have equal UTF-8 bytes, so a prefix that minds case needs no decoding at
    // all.
    if (!match.fuzzy && !match.ignoreCase)
        return name.startsWith(typedBytes);
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    if (asciiTyped && match.fuzzy) {
        // Characters beyond ASCII never equal an ASCII one: the walk over bytes gives the filter's answer.
        qsizetype at = 0;
        // Each typed letter is sought after the one found before: "tn" completes "TagName" with T
        // at 0 and N at 3. Running off the end of the name means a letter is missing.
        for (const char wanted : typedBytes) {
            while (at < name.size() && fold(name[at]) != fold(wanted))
                ++at;
            if (at++ == name.size())
                return false;
        }
        return true;
    }
    // Compares until the first difference or the first byte beyond ASCII. A difference among ASCII
    // bytes settles the answer; a byte beyond ASCII leaves it to the decoded comparison at the
    // end.
    if (asciiTyped && name.size() >= typedBytes.size()) {
        bool ascii = true;
        bool same = true;
        for (qsizetype i = 0; i < typedBytes.size() && ascii && same; ++i) {
            ascii = (static_cast<unsigned char>(name[i]) & 0x80U) == 0;
            same = fold(name[i]) == fold(typedBytes[i]);
        }
        if (ascii)
            return same;
    } else if (asciiTyped) {
        // Fewer bytes than the typed word: fewer characters too.
        return false;
    }
    return CompletesTypedWord(QString::fromUtf8(name), typed, match);
}

} // namespace

// The text "name?image" of a completion word, compared and tested without making it.
class TagIndex::Word {
public:
    // Made for every word a scan or a sort looks at: no allocation.
    Word(QByteArrayView name, std::uint8_t image) : m_name(name)
    {
        // Three digits are enough, as a std::uint8_t ends at 255. The digits come out last first,
        // so 12 is held as "21" and turned round below; the do loop gives image 0 its "0".
        char reversed[3];
        int count = 0;
        do {
            reversed[count++] = static_cast<char>('0' + image % 10);
            image = static_cast<std::uint8_t>(image / 10);
        } while (image != 0);
        for (int i = 0; i < count; ++i)
            m_digits[i] = reversed[count - 1 - i];
        m_digitCount = count;
    }

    // A view into the index's m_names, not a copy: a Word must not outlive the index it came from.
    QByteArrayView Name() const { return m_name; }
    QString Text() const
    {
        QString text = QString::fromUtf8(m_name);
        text.reserve(text.size() + 1 + m_digitCount);
        text += u'?';
        text += QLatin1String(m_digits, m_digitCount);
        return text;
    }

    // Negative, 0 or positive as this word's text sorts before, with or after the other's.
    int Compare(const Word& other) const
    {
        // The names' common length is compared in one go, and the '?' counts only where the
        // shorter name ends. So "foo?3" sorts before "foobar?3" but after "foo2?3", because '?'
        // lies between the digits and the letters. The order is thus that of the whole words, not
        // of the bare names.
        const qsizetype common = std::min(m_name.size(), other.m_name.size());
        // An empty view may hold a null pointer, which memcmp must not be given even for zero
        // bytes.
        if (const int names = common == 0 ? 0 : std::memcmp(m_name.data(), other.m_name.data(), static_cast<std::size_t>(common)))
            return names;
        return CompareFrom(common, [&other](qsizetype i) { return other.At(i); }, other.Size());
    }
    // The same against a plain text.
    int Compare(QByteArrayView text) const
    {
        // A text that is a proper prefix of the word gives a positive result, which lets
        // WordsStartingWith find where the words with that prefix begin.
        return CompareFrom(0, [text](qsizetype i) { return static_cast<unsigned char>(text[i]); }, text.size());
    }
    bool StartsWith(QByteArrayView prefix) const
    {
        // The prefix may reach past the name into the '?' and the digits, as the one from
        // TagsNamed does.
        if (prefix.size() > Size())
            return false;
        for (qsizetype i = 0; i < prefix.size(); ++i)
            if (At(i) != static_cast<unsigned char>(prefix[i]))
                return false;
        return true;
    }

private:
    qsizetype Size() const { return m_name.size() + 1 + m_digitCount; }
    unsigned char At(qsizetype i) const
    {
        // For the name "ab" and image 12, positions 0 and 1 are the name, 2 is '?', and 3 and 4
        // are '1' and '2'.
        if (i < m_name.size())
            return static_cast<unsigned char>(m_name[i]);
        return static_cast<unsigned char>(i == m_name.size() ? '?' : m_digits[i - m_name.size() - 1]);
    }
    template <typename OtherAt>
    int CompareFrom(qsizetype from, OtherAt otherAt, qsizetype otherSize) const
    {
        const qsizetype size = Size();
        for (qsizetype i = from; i < size && i < otherSize; ++i) {
            // Bytes are compared unsigned, as memcmp does. Both ways must give one order, because
            // the binary searches compare here in a list sorted partly by memcmp.
            const int a = At(i);
            const int b = otherAt(i);
            if (a != b)
                return a - b;
        }
        return size < otherSize ? -1 : size > otherSize ? 1 : 0;
    }

    QByteArrayView m_name;
    char m_digits[3] = {};
    int m_digitCount = 0;
};

TagInfo MakeTagInfo(const TagsEntry& entry, qint64 offset, const QString& file)
{
    TagInfo info;
    info.offset = offset;
    info.file = file;
    info.line = entry.line;
    info.kind = entry.kind;
    // Stays when the entry has no class, struct or enum field; when it has several, the last one
    // wins.
    info.scope = "File Scope";
    for (const auto& [key, value] : entry.fields) {
        if (key != "class" && key != "struct" && key != "enum")
            continue;
        // An anonymous scope keeps its kind in front: the field struct with the value "__anon3"
        // gives "struct:__anon3", while a class "Editor" gives just "Editor".
        info.scope = value.contains("__anon") ? key + ':' + value : value;
        info.scopeKind = key;
    }
    info.lineText = QString::fromUtf8(TagsReader::PatternText(entry.pattern));
    return info;
}

TagsFileIdentity TagsFileIdentity::Of(const QString& path)
{
    TagsFileIdentity identity;
    identity.path = path;
    const std::filesystem::path file(FileNameToBytes(path).toStdString());
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // On failure only the path is set; size and time are filled in together, once both were read
    // without error.
    if (error)
        return identity;
    const auto modified = std::filesystem::last_write_time(file, error);
    if (error)
        return identity;
    identity.size = static_cast<qint64>(size);
    identity.modifiedNs =
        static_cast<qint64>(std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count());
    return identity;
}

TagIndex::Builder::Builder(QHash<QByteArray, QString> shownFiles, bool keepDetails)
    : m_index(std::make_shared<TagIndex>()), m_keepDetails(keepDetails)
{
    // The shown names take the place of the names the entries carry.
    for (auto shown = shownFiles.cbegin(); shown != shownFiles.cend(); ++shown) {
        // A file's id is its position in m_files, so it is taken before the name is appended.
        m_fileIds.insert(shown.key(), static_cast<std::uint32_t>(m_index->m_files.size()));
        m_index->m_files.push_back(shown.value());
    }
}

void TagIndex::Builder::Add(const TagsEntry& entry, qint64 offset)
{
    TagIndex& index = *m_index;
    // nameStart has 32 bits, so the sum is made in 64 bits and a name that would pass the limit is
    // left out with its tag. Only the first such tag is logged.
    if (static_cast<quint64>(index.m_names.size()) + static_cast<quint64>(entry.name.size()) >
        std::numeric_limits<std::uint32_t>::max()) {
        if (!std::exchange(m_full, true))
            LogW(0, "Tag names beyond 4 GB are not kept (from offset %lld on)", offset);
        return;
    }
    Tag tag;
    tag.offset = offset;
    // The start is the arena's length before the name is appended. No end or separator is stored,
    // so names and tags must be appended in step.
    tag.nameStart = static_cast<std::uint32_t>(index.m_names.size());
    tag.line = entry.line;
    tag.image = static_cast<std::uint8_t>(TagKindImage(entry.kind));
    tag.hasKind = !entry.kind.isEmpty();
    auto found = m_fileIds.constFind(entry.file);
    // A file name is decoded once, at its first tag; later tags of that file share the id.
    if (found == m_fileIds.cend()) {
        found = m_fileIds.insert(entry.file, static_cast<std::uint32_t>(index.m_files.size()));
        index.m_files.push_back(FileNameFromBytes(entry.file));
    }
    tag.file = *found;
    index.m_names += entry.name;
    index.m_tags.push_back(tag);
    // Details are kept for every tag added or for none, so that a tag's number also finds its
    // details.
    if (m_keepDetails)
        index.m_details.push_back(MakeTagInfo(entry, offset, index.m_files[tag.file]));
}

std::shared_ptr<const TagIndex> TagIndex::Builder::Finish(TagsFileIdentity source)
{
    TagIndex& index = *m_index;
    index.m_source = std::move(source);
    index.m_names.squeeze();
    index.m_tags.shrink_to_fit();
    index.m_details.shrink_to_fit();
    index.m_byWord.resize(index.m_tags.size());
    for (std::size_t i = 0; i < index.m_byWord.size(); ++i)
        index.m_byWord[i] = static_cast<std::uint32_t>(i);
    std::sort(index.m_byWord.begin(), index.m_byWord.end(), [&index](std::uint32_t a, std::uint32_t b) {
        const int order = index.WordOf(a).Compare(index.WordOf(b));
        // Equal words are ordered by tag number, since std::sort promises no order among equals.
        return order != 0 ? order < 0 : a < b;
    });
    m_fileIds.clear();
    // The builder gives its index away: neither Add nor a second Finish may follow.
    return std::move(m_index);
}

QByteArrayView TagIndex::Name(std::size_t tag) const
{
    const std::uint32_t start = m_tags[tag].nameStart;
    // A name ends where the next tag's begins, the last one at the arena's end. With "main" and
    // "init" stored as "maininit", the starts are 0 and 4 and the ends 4 and 8. The tag number is
    // not checked here, so it must be below the number of tags.
    const qsizetype end = tag + 1 < m_tags.size() ? m_tags[tag + 1].nameStart : m_names.size();
    return QByteArrayView(m_names.constData() + start, end - start);
}

TagIndex::Word TagIndex::WordOf(std::uint32_t tag) const
{
    const Tag& entry = m_tags[tag];
    // A tag without a kind takes the file scope image in its word, whatever image was stored for
    // it.
    return Word(Name(tag), entry.hasKind ? entry.image : static_cast<std::uint8_t>(kFileScopeImage));
}

std::span<const std::uint32_t> TagIndex::WordsStartingWith(QByteArrayView prefix) const
{
    // The words that begin with the prefix follow those that sort before it, all together.
    const auto first = std::partition_point(m_byWord.begin(), m_byWord.end(),
                                            [&](std::uint32_t tag) { return WordOf(tag).Compare(prefix) < 0; });
    // The second search starts at the first one's result, where the words with the prefix come
    // before all others. An empty prefix gives every word. The span points into m_byWord and is
    // valid only as long as the index.
    const auto last =
        std::partition_point(first, m_byWord.end(), [&](std::uint32_t tag) { return WordOf(tag).StartsWith(prefix); });
    return {first, last};
}

std::vector<std::uint32_t> TagIndex::TagsNamed(QByteArrayView name) const
{
    std::vector<std::uint32_t> named;
    // The '?' ends the name, so "foo" finds "foo?3" but not "foobar?3". The name is still
    // compared, as a name may itself contain a '?'.
    for (const std::uint32_t tag : WordsStartingWith(name.toByteArray() + '?'))
        if (Name(tag) == name)
            named.push_back(tag);
    // Words of one name are ordered by the image's digits, so tag 9 with image 12 comes before tag
    // 4 with image 3; sorting gives back the order in which the tags were added.
    std::sort(named.begin(), named.end());
    return named;
}

bool TagIndex::Details(std::size_t tag, TagInfo& info) const
{
    if (tag >= m_tags.size())
        return false;
    if (tag < m_details.size()) {
        info = m_details[tag];
        return true;
    }
    // A tags file written again since gives other tags at these offsets: it is not read.
    TagsEntry entry;
    // The file's identity is checked before the read and the entry's name after it; if either
    // differs, info is left as it was.
    if (TagsFileIdentity::Of(m_source.path) != m_source || !TagsReader::ReadAt(m_source.path, m_tags[tag].offset, entry) ||
        entry.name != Name(tag)) {
        LogW(0, "Cannot read tag %s back from %ls", Name(tag).toByteArray().constData(), qUtf16Printable(m_source.path));
        return false;
    }
    // The file comes from the index rather than the entry, so a name given to the Builder as shown
    // is kept.
    info = MakeTagInfo(entry, m_tags[tag].offset, File(tag));
    return true;
}

void TagIndex::AddCompletions(CompletionCandidates& list, const QString& typed, CompletionMatch match) const
{
    const QByteArray typedBytes = typed.toUtf8();
    // Only ASCII text has as many UTF-8 bytes as UTF-16 units: "é" is one unit but two bytes.
    const bool asciiTyped = typedBytes.size() == typed.size();
    // Matched by prefix with case the words sit together; else every word is tried.
    const std::span<const std::uint32_t> words =
        !match.fuzzy && !match.ignoreCase ? WordsStartingWith(typedBytes) : std::span<const std::uint32_t>(m_byWord);
    std::optional<Word> previous;
    for (const std::uint32_t tag : words) {
        const Word word = WordOf(tag);
        // Tags of one name and kind image give one word, and they sit together.
        const bool repeated = previous && previous->Compare(word) == 0;
        // Set for words that do not match too, so that the next tag is compared with its direct
        // neighbour. Two tags "open" of one image give one candidate; another image gives a
        // second.
        previous = word;
        if (!repeated && CompletesTyped(word.Name(), typed, typedBytes, asciiTyped, match))
            list.Add(word.Text());
    }
}

std::vector<TagEntry> TagIndex::Named(const QString& name, std::size_t limit) const
{
    std::vector<TagEntry> named;
    for (const std::uint32_t tag : TagsNamed(name.toUtf8())) {
        // Tested before the details are read, as that may open the tags file; a limit of 0 gives
        // an empty list.
        if (named.size() == limit)
            break;
        TagEntry entry;
        entry.name = name;
        entry.file = File(tag);
        entry.line = Line(tag);
        // When the details cannot be read, the entry is still listed with its name, file and line,
        // and kind and line text stay unset.
        if (TagInfo info; Details(tag, info)) {
            entry.kind = QString::fromUtf8(info.kind);
            entry.lineText = info.lineText;
        }
        named.push_back(std::move(entry));
    }
    return named;
}
