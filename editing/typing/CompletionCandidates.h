// The items of one completion list and the rule that decides whether a word completes the typed one.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class CompletionCandidates {
public:
    // The list image of a word that brings none of its own.
    static constexpr int kDefaultImage = 24;

    // Adds the word ("word?image", or a plain word that gets the default image) unless that item is listed.
    void Add(const QString& word);
    // Moves the items whose word is the typed word, as typed, to the front. Scintilla highlights the first
    // item in list order that begins with the typed word: so that item is the one equal to it, whichever
    // source added it where.
    void PutFirst(const QString& typed);
    bool IsEmpty() const { return m_items.isEmpty(); }
    const QStringList& Items() const { return m_items; }
    // The items in the order added, separated by ";".
    QString ListText() const { return m_items.join(u';'); }

private:
    QStringList m_items;
    QSet<QString> m_listed;
};

struct CompletionMatch {
    bool ignoreCase = false;
    bool fuzzy = false;
};

// Whether the word (an item's text before any "?") completes the typed word; fuzzy matching is the
// quick-search filter's.
bool CompletesTypedWord(QStringView word, const QString& typed, CompletionMatch match);
