// The dictionary words offered by word completion: the en_US word list and the user's own words.
#pragma once

#include <QString>
#include <vector>

namespace DictionaryWords {

// Loads the words once; later calls do nothing. The folder defaults to where the dictionary is found.
void Load();
// The same, when the words are first asked for: some 80,000 strings a session may never need.
void LoadAtFirstUse();
// Loads from the two files whatever was loaded before (tests).
void LoadFrom(const QString& wordFile, const QString& personalFile);
// Sorted, each word once.
const std::vector<QString>& Words();

} // namespace DictionaryWords
