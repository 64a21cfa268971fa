// The completion's dictionary word set.
#include "editing/typing/DictionaryWords.h"

#include "editing/spelling/DictionaryFiles.h"

namespace DictionaryWords {

namespace {

std::set<QString>& WordSet()
{
    static std::set<QString> words;
    return words;
}

bool dictionaryWordsLoaded = false;

} // namespace

void LoadFrom(const QString& wordFile, const QString& personalFile)
{
    std::set<QString>& words = WordSet();
    words.clear();
    for (const QString& word : DictionaryFiles::ReadWordLines(wordFile, true, u'/').words)
        words.insert(word);
    for (const QString& word : DictionaryFiles::ReadWordLines(personalFile, false).words)
        words.insert(word);
    dictionaryWordsLoaded = true;
}

void Load()
{
    if (dictionaryWordsLoaded)
        return;
    LoadFrom(DictionaryFiles::Locate(QStringLiteral("en_US.dic")), DictionaryFiles::PersonalPath());
}

const std::set<QString>& Words()
{
    return WordSet();
}

} // namespace DictionaryWords
