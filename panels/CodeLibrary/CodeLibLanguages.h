// The language numbers that code library rows carry: a stable number per language name, looked up in
// the language map without ever adding to it.
#pragma once

#include <QString>

namespace CodeLibLanguages {

// The number stored for the language; never 0 (no language) or 100 (the tags' mark).
int NumberOf(const QString& languageName);
// The language's name for the number, or an empty text when no language has it.
QString NameOf(int number);

} // namespace CodeLibLanguages
