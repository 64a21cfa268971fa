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

std::vector<SearchRow> CollectSearchRows(const QString& text, const SearchSources& sources)
{
    std::vector<SearchRow> rows;
    if (text.isEmpty())
        return rows;
    for (const QStringList* paths : {&sources.openPaths, &sources.projectFiles}) {
        for (const QString& path : *paths) {
            const QStringView name = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
            if (name.contains(text, Qt::CaseInsensitive))
                rows.push_back({name.toString(), path, SearchRow::KindFile, 0, 0});
        }
    }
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
            const TagInfo& info = (*details)[i];
            rows.push_back({QString::fromUtf8(name), info.file + u':' + QString::number(info.line), SearchRow::KindSymbol,
                            1, info.line});
        }
    }
    for (const auto& [title, command] : sources.tools)
        if (MatchFilter(title, text))
            rows.push_back({title, command, SearchRow::KindTool, 4, 0});
    return rows;
}
