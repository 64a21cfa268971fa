// Completion items: exact de-duplication in insertion order, and prefix, case-blind and fuzzy matching.
#include "editing/typing/CompletionCandidates.h"

#include "core/util/FilterMatch.h"

#include <algorithm>

void CompletionCandidates::Add(const QString& word)
{
    const QString item = word.contains(u'?') ? word : word + u'?' + QString::number(kDefaultImage);
    if (m_listed.contains(item))
        return;
    m_listed.insert(item);
    m_items.append(item);
}

void CompletionCandidates::PutFirst(const QString& typed)
{
    if (typed.isEmpty())
        return;
    const auto isTyped = [&typed](const QString& item) {
        const qsizetype mark = item.indexOf(u'?');
        return QStringView(item).left(mark < 0 ? item.size() : mark) == typed;
    };
    std::stable_partition(m_items.begin(), m_items.end(), isTyped);
}

bool CompletesTypedWord(QStringView word, const QString& typed, CompletionMatch match)
{
    // Called for every word of every list on each typed character: no copy of the name.
    const qsizetype mark = word.indexOf(u'?');
    const QStringView name = mark < 0 ? word : word.left(mark);
    if (match.fuzzy)
        return MatchFilter(name.toString(), typed);
    return name.startsWith(typed, match.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}
