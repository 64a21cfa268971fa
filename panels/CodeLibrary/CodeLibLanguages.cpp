// Language numbers of the code library.
#include "panels/CodeLibrary/CodeLibLanguages.h"

#include "core/language/LexerMap.h"

#include <QCryptographicHash>

namespace CodeLibLanguages {

// Turns a language name into a number by hashing its lower-case form, and finds the name again by
// hashing the names in LexerMap until one gives the same number.
int NumberOf(const QString& languageName)
{
    const QByteArray digest = QCryptographicHash::hash(languageName.toLower().toUtf8(), QCryptographicHash::Sha1);
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<quint8>(digest.at(i));
    const int number = static_cast<int>(value & 0x3FFFFFFFu);
    // Moves 0 to 100 up by 101, so 0 becomes 101 and 100 becomes 201.
    return number <= 100 ? number + 101 : number;
}

QString NameOf(int number)
{
    for (const auto& [key, lexer] : LexerMap) {
        if (!lexer.name.isEmpty() && NumberOf(lexer.name) == number)
            return lexer.name;
    }
    return QString();
}

} // namespace CodeLibLanguages
