// The process-wide map of languages by name, and the lookups of a language by extension and by file name.
#pragma once

#include "core/language/LexerInfo.h"

#include <QString>
#include <QStringList>
#include <map>

// Names are unique and ordered without regard to case.
struct LexerNameLess {
    bool operator()(const QString& a, const QString& b) const
    {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }
};

// Indexing an absent name creates an empty entry (all defaults, empty name). Entries are never erased while
// the program runs: documents and views keep pointers to them.
using LexerInfoMap = std::map<QString, LexerInfo, LexerNameLess>;

// The languages read from the "Lexers" folder and the entries a theme created ("TextEditor", "HexEditor",
// "InstantHighlight", "LineMarker"); used on the user-interface thread.
extern LexerInfoMap LexerMap;

// The entry of that name without creating one, or null.
LexerInfo* FindLexer(const QString& name);

// The first language in map order whose extension list holds the extension (one leading "." ignored, case
// ignored), or null for an empty extension or none.
LexerInfo* FindLexerByExtension(const QString& extension);

// The language of a file: by its extension when it has one; failing that "makefile" and "GNUmakefile" give
// "Make" and "CMakeLists.txt" gives "CMake" (names compared without regard to case). Null when none applies.
LexerInfo* FindLexerByFileName(const QString& path);

// Appends "description (*.ext1;*.ext2)" for every entry with extensions, in map order: file-dialog filters.
void GetLexerDisplayNames(QStringList& list);
