// The header of a C or C++ source file, or the source of a header: same base name, same folder.
#pragma once

#include <QString>

class LexerInfo;

struct RelatedFile {
    enum Kind { NotCode, FromSource, FromHeader };
    Kind kind = NotCode;  // what the given file is
    QString path;         // the related file found, empty when none
};

// Looks for ".h", ".hpp", ".hxx", ".hh" beside a ".c", ".cpp", ".cxx" or ".cc" file, and the other way
// round, in that order. The extension is what follows the last "."; it is compared without regard to
// case, and an upper-case extension also tries the candidates in upper case.
RelatedFile FindHeaderOrSource(const QString& path);

// The languages of those files, C and C++, known by their language file's name ("C", "CPP") or by the
// name they show ("C", "C++").
bool IsCFamilyLanguage(const LexerInfo& language);
