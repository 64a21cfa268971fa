// String helpers: split, replace, escape, unescape, find, trim, quote.
#include "core/util/StringHelpers.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Runs the string helpers on short inputs that mark their edge cases, mostly as tables of input
// and expected result. The unescape, trim and quote helpers change the string they are given, so
// those tests pass a named copy and compare it after the call. Escaping and unescaping are also
// checked against each other by a round trip.
TEST(StringHelpers, SplitSkipsEmptyFields)
{
    EXPECT_EQ(SplitString(QStringLiteral(";;a;;b;"), u';'), (std::vector<QString>{"a", "b"}));
    EXPECT_TRUE(SplitString(QStringLiteral(";;;"), u';').empty());
    EXPECT_TRUE(SplitString(QString(), u';').empty());
    EXPECT_EQ(SplitString(QStringLiteral("one"), u';'), (std::vector<QString>{"one"}));
    EXPECT_EQ(SplitStringA(QByteArray(",x,,y"), ','), (std::vector<QByteArray>{"x", "y"}));
}

TEST(StringHelpers, ReplaceAllGoesOnAfterTheReplacement)
{
    struct Case { const char* text; const char* search; const char* replacement; const char* result; };
    // The search resumes behind the inserted text: "aaa" with "a" turned into "aa" ends at six
    // letters instead of growing without end. An empty search text changes nothing.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"a\\\\b\\\\c", "\\\\", "\\", "a\\b\\c"},
        {"abc", "", "x", "abc"},
        {"abcabc", "bc", "", "aa"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ReplaceAll(text, QString::fromUtf8(c.search), QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.result)) << c.text;
    }
}

TEST(StringHelpers, EscapeAndUnescape)
{
    // A control character without a short form is written as three octal digits, so \a becomes
    // \007. Quotes are escaped only when the second argument is true.
    EXPECT_EQ(EscapeString(QStringLiteral("\n\t\\\a"), false), QStringLiteral("\\n\\t\\\\\\007"));
    EXPECT_EQ(EscapeString(QStringLiteral("\x1b'\"é"), false), QStringLiteral("\\033'\"é"));
    EXPECT_EQ(EscapeString(QStringLiteral("'\""), true), QStringLiteral("\\'\\\""));

    struct Case { const char* text; const char* result; };
    // An unknown escape loses its backslash and keeps its character, and a lone backslash at the
    // end is dropped. Octal forms are not decoded: \033 gives the text 033.
    const Case cases[] = {
        {"\\n\\x", "\nx"}, {"ab\\", "ab"}, {"\\\\\\\"", "\\\""}, {"\\033", "033"}, {"\\r\\t", "\r\t"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.text);
        // The return value is the length after unescaping, which must agree with the changed text.
        EXPECT_EQ(UnescapeString(text), static_cast<qsizetype>(std::strlen(c.result))) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.result)) << c.text;
    }
    // Only characters that come back are used here; an escape character would be written as \033
    // and read back as the three digits.
    const QString original = QStringLiteral("a\\b\r\n\t'\"ü");
    QString roundTrip = EscapeString(original, true);
    UnescapeString(roundTrip);
    EXPECT_EQ(roundTrip, original);
}

TEST(StringHelpers, FindNoCaseFoldsAsciiOnly)
{
    EXPECT_EQ(FindNoCase(QStringLiteral("Hello World"), QStringLiteral("WORLD")), 6);
    EXPECT_EQ(FindNoCase(QStringLiteral("abc"), QString()), 0);
    // An empty search text is found at 0 in "abc", but a null text to search in gives -1 even
    // then.
    EXPECT_EQ(FindNoCase(QString(), QString()), -1);
    // Ä and ä count as different, because only A to Z are folded.
    EXPECT_EQ(FindNoCase(QStringLiteral("ÄBC"), QStringLiteral("äbc")), -1);
    EXPECT_EQ(FindNoCase(QStringLiteral("ab"), QStringLiteral("abc")), -1);
}

TEST(StringHelpers, TrimBlanksThenTabs)
{
    struct Case { const char* text; const char* leading; const char* trailing; };
    // Each trim makes one pass over spaces and then one over tabs. For " \t x" the space goes,
    // then the tab, and the space behind the tab stays. Text made up only of blanks is left whole.
    const Case cases[] = {
        {" \t x", " x", " \t x"},
        {"x \t ", "x \t ", "x "},
        {"   ", "   ", "   "},
        {"\t\t", "\t\t", "\t\t"},
        {"\t a\t ", " a\t ", "\t a"},
    };
    for (const Case& c : cases) {
        QString leading = QString::fromUtf8(c.text);
        TrimLeadingBlanks(leading);
        EXPECT_EQ(leading, QString::fromUtf8(c.leading)) << '"' << c.text << '"';
        QString trailing = QString::fromUtf8(c.text);
        TrimTrailingBlanks(trailing);
        EXPECT_EQ(trailing, QString::fromUtf8(c.trailing)) << '"' << c.text << '"';
    }
    // Unlike the trims above, TrimRight removes a mixed run of white space in one go, and the
    // inner space stays.
    QByteArray narrow("x y \t\r\n\v\f");
    TrimRight(narrow);
    EXPECT_EQ(narrow, QByteArray("x y"));
}

TEST(StringHelpers, NumbersQuotesAndFileStrings)
{
    EXPECT_EQ(IntToWString(-42), QStringLiteral("-42"));
    EXPECT_EQ(IntToWString(0), QStringLiteral("0"));
    // Quotes already present are not recognised, so quoting the same text twice adds a second
    // pair.
    QString quoted = QStringLiteral("\"a b\"");
    QuoteIfContainsSpace(quoted);
    EXPECT_EQ(quoted, QStringLiteral("\"\"a b\"\""));
    QString plain = QStringLiteral("ab");
    QuoteIfContainsSpace(plain);
    EXPECT_EQ(plain, QStringLiteral("ab"));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The result counts bytes, not characters: two UTF-16 units make 4. The low byte comes first,
    // so U+20AC is stored as AC 20, and no terminator is written.
    EXPECT_EQ(WriteFileString(buffer, QStringLiteral("A€")), 4);
    // The length is passed because the array holds a zero byte at which a plain C string would
    // end.
    EXPECT_EQ(buffer.data(), QByteArray("A\0\xAC\x20", 4));
}

} // namespace
