// Code-page conversion round trips through every character set of the table, and its failure rules.
#include "core/encoding/StringConverter.h"

#include <gtest/gtest.h>

namespace {

// Pins the bytes of short texts under fixed code pages, then the rules for input that cannot be
// converted cleanly. Each row of the round-trip table goes through WideToMulti and MultiToWide
// separately against the same literal bytes, so two conversions that are wrong in the same way
// still fail. The second test covers empty results, replacement characters and the early end at a
// zero.
TEST(StringConverter, RoundTripsThroughEveryCharacterSet)
{
    struct Case { int codePage; const char* text; QByteArray bytes; };
    // Rows with zero bytes pass a length, because a QByteArray built from a bare literal stops at
    // the first zero. The "e" after \x9f is a literal of its own, since as a hex digit it would be
    // read into the escape.
    const Case cases[] = {
        {0, "Grüße", QByteArray("Gr\xc3\xbc\xc3\x9f" "e")},
        {65001, "日本語", QByteArray("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e")},
        {1200, "Aé", QByteArray("A\0\xe9\0", 4)},
        {1201, "Aé", QByteArray("\0A\0\xe9", 4)},
        {12000, "A", QByteArray("A\0\0\0", 4)},
        {12001, "𝄞", QByteArray("\0\x01\xd1\x1e", 4)},
        {1252, "café €", QByteArray("caf\xe9 \x80")},
        {936, "中文", QByteArray("\xd6\xd0\xce\xc4")},
        {932, "日本", QByteArray("\x93\xfa\x96\x7b")},
        {20866, "Привет", QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4")},
        {950, "中", QByteArray("\xa4\xa4")},
        {949, "한", QByteArray("\xc7\xd1")},
        {1251, "Я", QByteArray("\xdf")},
        {28595, "Я", QByteArray("\xcf")},
        {855, "Я", QByteArray("\xe0")},
        {866, "Я", QByteArray("\x9f")},
        {28597, "Ω", QByteArray("\xd9")},
        {1253, "Ω", QByteArray("\xd9")},
        {28598, "א", QByteArray("\xe0")},
        {1255, "א", QByteArray("\xe0")},
        {50220, "日", QByteArray("\x1b$BF|\x1b(B")},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(CStringConverter::WideToMulti(text, c.codePage), c.bytes) << c.codePage;
        EXPECT_EQ(CStringConverter::MultiToWide(c.bytes, c.codePage), text) << c.codePage;
    }
    // D6 D0 in 936 is 中, U+4E2D, which UTF-8 writes as E4 B8 AD.
    EXPECT_EQ(CStringConverter::ConvertCodePage(QByteArray("\xd6\xd0"), 936, 65001), QByteArray("\xe4\xb8\xad"));
}

TEST(StringConverter, FailuresAndReplacements)
{
    // Unsupported code pages and empty input give empty strings.
    EXPECT_TRUE(CStringConverter::MultiToWide(QByteArray("abc"), 12345).isEmpty());
    EXPECT_TRUE(CStringConverter::WideToMulti(QStringLiteral("abc"), 12345).isEmpty());
    EXPECT_TRUE(CStringConverter::MultiToWide(QByteArray(), 1252).isEmpty());
    // Characters the target lacks become "?", a surrogate pair as one.
    EXPECT_EQ(CStringConverter::WideToMulti(QStringLiteral("a日𝄞b"), 1252), QByteArray("a??b"));
    // 日 is U+65E5, so the low byte E5 comes first and 65 second; x follows as 78 00.
    EXPECT_EQ(CStringConverter::WideToMulti(QStringLiteral("日x"), 1200), QByteArray("\xe5\x65x\0", 4));
    // Ill-formed input becomes U+FFFD and the conversion goes on.
    EXPECT_EQ(CStringConverter::MultiToWide(QByteArray("a\xff" "b"), 65001), QStringLiteral("a\uFFFDb"));
    // 81 opens a two-byte character in 932 and the input ends there, so the unfinished pair gives
    // one U+FFFD.
    EXPECT_EQ(CStringConverter::MultiToWide(QByteArray("a\x81"), 932), QStringLiteral("a\uFFFD"));
    // The input ends at its first zero character.
    EXPECT_EQ(CStringConverter::MultiToWide(QByteArray("ab\0cd", 5), 1252), QStringLiteral("ab"));
    // A zero character is two bytes wide in 1200. The zero at index 1 is the high half of "a"; the
    // text ends at the pair at indexes 2 and 3.
    EXPECT_EQ(CStringConverter::MultiToWide(QByteArray("a\0\0\0b\0", 6), 1200), QStringLiteral("a"));
    EXPECT_EQ(CStringConverter::WideToMulti(QStringLiteral("ab") + QChar(0) + QStringLiteral("c"), 65001), QByteArray("ab"));
}

} // namespace
