// Where the dictionary files live, and the reader of their one-word-a-line lists.
#pragma once

#include <QString>
#include <QStringList>

namespace DictionaryFiles {

// Words longer than this are not read from a list, and cannot be added to the personal one.
constexpr int kMaxWordChars = 50;

// The file of the "Dictionary" folder of the program folder, else the system's Hunspell copy of it;
// the program folder's path when neither exists.
QString Locate(const QString& fileName);
// The user's own word list (always in the program folder).
QString PersonalPath();

struct WordLines {
    QStringList words; // each line's text before cutAt (whole lines when cutAt is null)
    QStringList tooLong; // lines of more than kMaxWordChars characters, skipped
};
// Reads a UTF-8 list, one word a line (CR LF or LF); a missing file gives nothing. With skipCount the
// first line, a Hunspell word file's count, is no word.
WordLines ReadWordLines(const QString& path, bool skipCount, QChar cutAt = QChar());

} // namespace DictionaryFiles
