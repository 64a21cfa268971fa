// Small string helpers shared by the whole program.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

// Replaces every occurrence, going on after each inserted replacement; an empty search changes nothing.
QString& ReplaceAll(QString& text, const QString& search, const QString& replacement);

// Splits at every separator; empty fields are skipped.
std::vector<QString> SplitString(const QString& text, QChar separator);
std::vector<QByteArray> SplitStringA(const QByteArray& text, char separator);

// LF, CR, tab and backslash as \n, \r, \t and \\; with escapeQuotes also ' and " behind a backslash;
// any other character below 32 as a backslash and three octal digits.
QString EscapeString(const QString& text, bool escapeQuotes);
// \n, \r and \t give LF, CR and tab, a backslash before any other character gives that character, a
// trailing lone backslash is dropped. Returns the new length.
qsizetype UnescapeString(QString& text);

// Index of the first match ignoring the case of ASCII letters; -1 when none or the text is empty. An
// empty pattern matches at 0 in a non-empty text.
qsizetype FindNoCase(const QString& text, const QString& pattern);

// Removes the blanks before the first non-blank, then the tabs before the first non-tab.
void TrimLeadingBlanks(QString& text);
// Removes the blanks after the last non-blank, then the tabs after the last non-tab.
void TrimTrailingBlanks(QString& text);
// Removes every trailing blank, tab, CR, LF, vertical tab and form feed.
void TrimRight(QByteArray& text);

QString IntToWString(int value);
// The most characters a menu item takes from a name or a user's caption: a longer one keeps its start and
// end around an ellipsis, so one long name does not stretch its menu across the screen.
constexpr qsizetype kLongestMenuText = 100;
// A file name or other outside text as a menu caption, shortened in its middle: every "&" doubled, so none
// starts a mnemonic.
QString MenuCaption(const QString& text);
// A caption the user wrote for a menu item (a tool, template or browser), shortened in its middle; its
// "&" keeps marking the mnemonic.
QString UserMenuCaption(const QString& text);
// Puts the text in double quotes when it contains a blank (also when it is already quoted).
void QuoteIfContainsSpace(QString& text);

// Writes the text as UTF-16LE without terminator; returns the number of bytes it asked to write.
qint64 WriteFileString(QIODevice& file, const QString& text);
