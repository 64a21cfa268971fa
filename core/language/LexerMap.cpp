// The process-wide language map and the lookups of a document's language.
#include "core/language/LexerMap.h"

#include <QFileInfo>

// Holds the one language map and answers lookups in it by name, by extension and by file name. The
// file-name lookup tries the extension first and falls back to a few fixed names, which it
// resolves through the name lookup. The lookups hand out pointers into the map, or null, and add
// no entry.
LexerInfoMap LexerMap;

LexerInfo* FindLexer(const QString& name)
{
    const auto it = LexerMap.find(name);
    return it == LexerMap.end() ? nullptr : &it->second;
}

LexerInfo* FindLexerByExtension(const QString& extension)
{
    QStringView ext(extension);
    if (ext.startsWith(u'.'))
        ext = ext.mid(1);
    // Without this test an empty extension would match a language with an empty list, because
    // split keeps empty parts.
    if (ext.isEmpty())
        return nullptr;
    for (auto& [name, lexer] : LexerMap) {
        for (const QStringView item : QStringView(lexer.extensions).split(u';')) {
            if (item.compare(ext, Qt::CaseInsensitive) == 0)
                return &lexer;
        }
    }
    return nullptr;
}

LexerInfo* FindLexerByFileName(const QString& path)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot at the very end leaves no extension to look up, while a name such as ".txt" gives
    // "txt".
    if (dot >= 0 && dot + 1 < fileName.size()) {
        if (LexerInfo* lexer = FindLexerByExtension(fileName.mid(dot + 1)))
            return lexer;
    }
    QString language;
    if (fileName.compare(QLatin1String("makefile"), Qt::CaseInsensitive) == 0
        || fileName.compare(QLatin1String("GNUmakefile"), Qt::CaseInsensitive) == 0)
        language = QStringLiteral("Make");
    else if (fileName.compare(QLatin1String("CMakeLists.txt"), Qt::CaseInsensitive) == 0)
        language = QStringLiteral("CMake");
    if (language.isEmpty())
        return nullptr;
    LexerInfo* lexer = FindLexer(language);
    // An entry that only a theme created is no language.
    return lexer && !lexer->name.isEmpty() ? lexer : nullptr;
}

void GetLexerDisplayNames(QStringList& list)
{
    for (const auto& [name, lexer] : LexerMap) {
        QStringList patterns;
        // Empty parts are dropped, so "h;;cpp" gives "*.h;*.cpp" without a bare "*." in between.
        for (const QString& item : lexer.extensions.split(u';', Qt::SkipEmptyParts))
            patterns.append(QStringLiteral("*.") + item);
        if (!patterns.isEmpty())
            list.append(lexer.description + QStringLiteral(" (") + patterns.join(u';') + u')');
    }
}
