// The dictionary words offered by word completion: the en_US word list and the user's own words.
#pragma once

#include <QString>
#include <set>

namespace DictionaryWords {

// Loads the words once; later calls do nothing. The folder defaults to where the dictionary is found.
void Load();
// Loads from the two files whatever was loaded before (tests).
void LoadFrom(const QString& wordFile, const QString& personalFile);
const std::set<QString>& Words();

} // namespace DictionaryWords
