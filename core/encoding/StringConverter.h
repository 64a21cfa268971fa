// The one place where text crosses between UTF-16 and 8-bit code pages.
#pragma once

#include <QByteArray>
#include <QString>

// Code pages are Windows code-page numbers: 0 is the system code page ("ANSI", the locale's code set,
// UTF-8 here), 65001 UTF-8, 1200/1201 UTF-16LE/BE, 12000/12001 UTF-32LE/BE, and the legacy character
// sets of the character-set table (932, 936, 949, 950, 855, 866, 1251, 1252, 1253, 1255, 20866, 28595,
// 28597, 28598, 50220). Stateless and reentrant.
class CStringConverter {
public:
    // The input is taken up to its first zero character. Ill-formed input becomes U+FFFD; an
    // unsupported code page gives an empty string.
    static QString MultiToWide(const QByteArray& text, int codePage);
    // Characters the code page lacks become its "?"; an unsupported code page gives an empty string.
    static QByteArray WideToMulti(const QString& text, int codePage);
    static QByteArray ConvertCodePage(const QByteArray& text, int sourceCodePage, int targetCodePage);

    // The same conversions by converter name ("UTF-8", "SHIFT_JIS", ...; "ANSI" or "" for the system
    // code page).
    static QString MultiToWide(const QByteArray& text, const char* charset);
    static QByteArray WideToMulti(const QString& text, const char* charset);

    // The converter name of a code page; null when the code page is not supported.
    static const char* CharsetFromCodePage(int codePage);
};
