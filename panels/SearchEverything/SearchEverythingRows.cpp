// Search Everything's collectors: names are matched before any detail is read.
#include "panels/SearchEverything/SearchEverythingRows.h"

#include "core/util/FilterMatch.h"


namespace {

// MatchFilter on UTF-8 bytes for an ASCII filter, so that a tag name is not decoded unless it may match.
bool MatchesBytes(const QByteArray& name, const QByteArray& filter)
{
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
    std::vector<SearchRow> rows;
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
    const auto endGroup = [&](int group) {
        if (skipped > 0)
            rows.push_back({QStringLiteral("%1 more").arg(skipped), QString(), SearchRow::KindMore, group, 0});
        listed = 0;
        skipped = 0;
    };
    for (const QStringList* paths : {&sources.openPaths, &sources.projectFiles}) {
        for (const QString& path : *paths) {
            const QStringView name = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
            if (name.contains(text, Qt::CaseInsensitive) && room())
                rows.push_back({name.toString(), path, SearchRow::KindFile, 0, 0});
        }
    }
    endGroup(0);
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    const QByteArray bytes = text.toUtf8();
    for (const CTagsManager* manager : sources.tagManagers) {
        const auto tags = manager->SharedTagList();
        const auto details = manager->SharedDetails();
        for (std::size_t i = 0; i < tags->size() && i < details->size(); ++i) {
            const QByteArray& name = (*tags)[i].name;
            if (ascii ? !MatchesBytes(name, bytes) : !MatchFilter(QString::fromUtf8(name), text))
                continue;
            if (!room())
                continue;
            const TagInfo& info = (*details)[i];
            rows.push_back({QString::fromUtf8(name), info.file + u':' + QString::number(info.line), SearchRow::KindSymbol,
                            1, info.line});
        }
    }
    endGroup(1);
    for (const auto& [title, command] : sources.tools)
        if (MatchFilter(title, text) && room())
            rows.push_back({title, command, SearchRow::KindTool, 4, 0});
    endGroup(4);
    return rows;
}
