// The completion's dictionary word set.
#include "editing/typing/DictionaryWords.h"

#include "editing/spelling/DictionaryFiles.h"

#include <algorithm>

namespace DictionaryWords {

namespace {

// The single word store behind this namespace. LoadFrom rewrites it in place, and Words hands out
// a reference to it.
std::vector<QString>& WordSet()
{
    // A sorted vector: a tree of some 80,000 strings costs more to build and twice the memory.
    static std::vector<QString> words;
    return words;
}

// Set by LoadFrom whatever it managed to read, so Load does not try again after finding no words.
bool dictionaryWordsLoaded = false;
bool loadAtFirstUse = false;

} // namespace

void LoadFrom(const QString& wordFile, const QString& personalFile)
{
    std::vector<QString>& words = WordSet();
    const QStringList list = DictionaryFiles::ReadWordLines(wordFile, true, u'/').words;
    const QStringList personal = DictionaryFiles::ReadWordLines(personalFile, false).words;
    words.assign(list.begin(), list.end());
    words.insert(words.end(), personal.begin(), personal.end());
    // Sorting must come first: std::unique drops only neighbours that are equal. A personal word
    // that is also in the dictionary is left once.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    words.shrink_to_fit();
    dictionaryWordsLoaded = true;
    loadAtFirstUse = false;
}

void Load()
{
    if (dictionaryWordsLoaded)
        return;
    LoadFrom(DictionaryFiles::Locate(QStringLiteral("en_US.dic")), DictionaryFiles::PersonalPath());
}

void LoadAtFirstUse()
{
    loadAtFirstUse = !dictionaryWordsLoaded;
}

const std::vector<QString>& Words()
{
    // Load ends in LoadFrom, which clears the flag, so later calls go straight to the set.
    if (loadAtFirstUse)
        Load();
    return WordSet();
}

} // namespace DictionaryWords
