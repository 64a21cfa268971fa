// Search Everything's collectors: names are matched before any detail is read.
#include "panels/SearchEverything/SearchEverythingRows.h"

#include "core/util/FilterMatch.h"

#include <algorithm>


namespace {

// MatchFilter on UTF-8 bytes for an ASCII filter, so that a tag name is not decoded unless it may match.
bool MatchesBytes(QByteArrayView name, const QByteArray& filter)
{
    // One position runs through the whole name, so the filter's letters must occur in order but
    // need not touch: "sr" finds S at 0 and r at 3 in "SearchRow", while "rs" uses up the r at 3
    // and finds no s after it.
    qsizetype at = 0;
    for (char wanted : filter) {
        const char lower = static_cast<char>(wanted >= 'A' && wanted <= 'Z' ? wanted + 32 : wanted);
        for (;;) {
            if (at >= name.size())
                return false;
            char c = name.at(at++);
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
            if (c == lower)
                break;
        }
    }
    return true;
}

} // namespace

QString SearchGroupCaption(int group)
{
    static const char* const captions[] = {"Files", "Symbols", "Snippets", "Macros", "Tools"};
    return group >= 0 && group < 5 ? QString::fromLatin1(captions[group]) : QString();
}

std::vector<SearchRow> CollectSearchRows(const QString& text, const SearchSources& sources, int rowsPerGroup)
{
    SearchRowCollector collector;
    return collector.Collect(text, sources, rowsPerGroup);
}

std::vector<SearchRow> SearchRowCollector::Collect(const QString& text, const SearchSources& sources, int rowsPerGroup)
{
    std::vector<SearchRow> rows;
    // Taken before m_text is replaced. The test is case-sensitive: "ma" then "mai" narrows the
    // kept matches, "ma" then "Mai" starts over from the whole lists.
    const bool extends = !m_text.isEmpty() && text.startsWith(m_text);
    // Stored before the return for an empty text, so the first text after clearing the box starts
    // over too.
    m_text = text;
    if (text.isEmpty())
        return rows;
    // Past the limit a match is only counted: its row is never built.
    int listed = 0;
    int skipped = 0;
    const auto room = [&] {
        if (listed < rowsPerGroup) {
            ++listed;
            return true;
        }
        ++skipped;
        return false;
    };
    // Of count further matches, how many get rows.
    const auto roomFor = [&](std::size_t count) {
        // With 200 rows per group and 3 taken by open documents, 500 matching project files get
        // 197 rows and add 303 to the skipped count. The clamp at 0 keeps a negative difference
        // from turning into a huge unsigned number.
        const std::size_t free = static_cast<std::size_t>(std::max(rowsPerGroup - listed, 0));
        const std::size_t shown = std::min(count, free);
        listed += static_cast<int>(shown);
        skipped += static_cast<int>(count - shown);
        return shown;
    };
    // Resets both counters, so it must run after a group's last source and before the next group's
    // first; open documents and project files share group 0 and one limit.
    const auto endGroup = [&](int group) {
        if (skipped > 0)
            rows.push_back({QStringLiteral("%1 more").arg(skipped), QString(), SearchRow::KindMore, group, 0});
        listed = 0;
        skipped = 0;
    };
    // A path without a slash gives -1 + 1 = 0, the whole text. The result is a view into the path,
    // so rows take a copy.
    const auto fileName = [](const QString& path) { return QStringView(path).mid(path.lastIndexOf(u'/') + 1); };
    for (const auto& [path, document] : sources.openDocuments)
        if (fileName(path).contains(text, Qt::CaseInsensitive) && room())
            rows.push_back({fileName(path).toString(), path, SearchRow::KindFile, 0, 0, 0, document});
    const QStringList& files = sources.projectFiles;
    // QStringList shares its data until it is changed: while m_projectFiles holds the list, a
    // changed one has another data pointer, so no paths need comparing.
    if (!extends || m_projectFiles.constData() != files.constData() || m_projectFiles.size() != files.size()) {
        m_projectFiles = files;
        m_fileMatches.resize(static_cast<std::size_t>(files.size()));
        for (std::size_t i = 0; i < m_fileMatches.size(); ++i)
            m_fileMatches[i] = static_cast<std::uint32_t>(i);
    }
    // Matches beyond the listed ones stay too, since the next longer text is tested against this
    // list alone.
    std::erase_if(m_fileMatches, [&](std::uint32_t i) { return !fileName(files.at(i)).contains(text, Qt::CaseInsensitive); });
    for (std::size_t n = 0, shown = roomFor(m_fileMatches.size()); n < shown; ++n) {
        const QString& path = files.at(m_fileMatches[n]);
        rows.push_back({fileName(path).toString(), path, SearchRow::KindFile, 0, 0});
    }
    endGroup(0);
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    const QByteArray bytes = text.toUtf8();
    m_tagMatches.resize(sources.tagManagers.size());
    for (std::size_t m = 0; m < sources.tagManagers.size(); ++m) {
        TagMatches& kept = m_tagMatches[m];
        const std::shared_ptr<const TagIndex> tags = sources.tagManagers[m]->SharedTags();
        // The numbers in matches are positions in one index and mean nothing in another. Holding
        // the old index keeps its address from being reused by a new one.
        if (!extends || kept.tags != tags) {
            kept.tags = tags;
            kept.matches.resize(tags->Size());
            for (std::size_t i = 0; i < kept.matches.size(); ++i)
                kept.matches[i] = static_cast<std::uint32_t>(i);
        }
        std::erase_if(kept.matches, [&](std::uint32_t i) {
            const QByteArrayView name = tags->Name(i);
            return ascii ? !MatchesBytes(name, bytes) : !MatchFilter(QString::fromUtf8(name), text);
        });
        for (std::size_t n = 0, shown = roomFor(kept.matches.size()); n < shown; ++n) {
            const std::uint32_t i = kept.matches[n];
            rows.push_back({QString::fromUtf8(tags->Name(i)), tags->File(i) + u':' + QString::number(tags->Line(i)),
                            SearchRow::KindSymbol, 1, tags->Line(i), tags->KindImage(i)});
        }
    }
    endGroup(1);
    for (const auto& [title, command] : sources.tools)
        if (MatchFilter(title, text) && room())
            rows.push_back({title, command, SearchRow::KindTool, 4, 0});
    endGroup(4);
    return rows;
}
