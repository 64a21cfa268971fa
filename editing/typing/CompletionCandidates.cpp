// Completion items: exact de-duplication in insertion order, and prefix, case-blind and fuzzy matching.
#include "editing/typing/CompletionCandidates.h"

#include "core/util/FilterMatch.h"

void CompletionCandidates::Add(const QString& word)
{
    const QString item = word.contains(u'?') ? word : word + u'?' + QString::number(kDefaultImage);
    if (m_listed.contains(item))
        return;
    m_listed.insert(item);
    m_items.append(item);
}

bool CompletesTypedWord(const QString& word, const QString& typed, CompletionMatch match)
{
    const QString name = word.section(u'?', 0, 0);
    if (match.fuzzy)
        return MatchFilter(name, typed);
    return name.startsWith(typed, match.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}
