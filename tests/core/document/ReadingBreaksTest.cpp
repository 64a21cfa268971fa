// Long lines broken for reading: every piece fits the width, no character is cut, and taking the added
// line feeds out gives back every byte, in one range or in any split of it.
#include "core/document/ReadingBreaks.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks that breaking long lines for reading can be undone exactly. BreakText runs a text through
// ReadingBreaks::Break and keeps the broken text beside the record of its breaks; the tests then
// ask that record to strip, map and recognise the added line feeds. LineLengths measures the
// pieces without help from the code under test. The last test feeds LongestLine a text in parts
// and compares the length it reports.
std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct Broken {
    std::string text;
    ReadingBreaks breaks;
};

// Collects the output by appending whatever the callback is handed, so it does not matter how many
// calls Break makes.
Broken BreakText(const std::string& original)
{
    Broken result;
    result.breaks = ReadingBreaks::Break(original.data(), original.size(), [&result](const char* bytes, std::size_t size) {
        result.text.append(bytes, size);
        return true;
    });
    return result;
}

// CR and LF each start a new line, so CR LF yields an extra length of 0: "a\r\nb" gives 1, 0, 1.
// That is harmless, as the caller only checks an upper limit.
std::vector<std::size_t> LineLengths(const std::string& text)
{
    std::vector<std::size_t> lengths{0};
    for (char c : text) {
        if (c == '\n' || c == '\r')
            lengths.push_back(0);
        else
            ++lengths.back();
    }
    return lengths;
}

struct BreakCase {
    const char* name;
    std::string text;
    int breaks;   // how many line feeds are added; -1: as many as the places to break give
};

TEST(ReadingBreaks, PiecesFitTheWidthAndStripGivesBackEveryByte)
{
    const std::size_t w = ReadingBreaks::kWidth;
    // Expected counts follow from the width: a line of 3w needs two breaks, so 20 lines give 40,
    // and 5w + 7 needs five, so 10 lines give 50. The -1 in (100000 - 1) / w keeps a last piece
    // that fills the width from earning a break. The leading "a" puts two-byte characters at odd
    // offsets, so a cut at an even offset would split one.
    const std::vector<BreakCase> cases = {
        {"short lines stay as they are", Repeat(std::string(w, 'a') + "\r\n", 50), 0},
        {"letters without a place to break", Repeat("abcdefghij", 10000), int((100000 - 1) / w)},
        {"two-byte characters", "a" + Repeat("\xC3\xA9", 5000), -1},
        {"three-byte characters", "a" + Repeat("\xE6\x97\xA5", 5000), -1},
        {"four-byte characters", "ab" + Repeat("\xF0\x9F\x98\x80", 5000), -1},
        {"words", Repeat("var x=1; ", 20000), -1},
        {"long lines ended by CR alone", Repeat(std::string(3 * w, 'b') + "\r", 20), 40},
        {"long and short lines with CR LF", Repeat(std::string(5 * w + 7, 'c') + "\r\nshort\r\n", 10), 50},
        {"bytes that are not UTF-8", Repeat("\x80\xBF", 5000), -1},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Broken broken = BreakText(c.text);
        if (c.breaks >= 0) {
            EXPECT_EQ(broken.breaks.Count(), static_cast<std::size_t>(c.breaks));
        }
        EXPECT_EQ(broken.text.size(), c.text.size() + broken.breaks.Count());
        for (std::size_t length : LineLengths(broken.text))
            EXPECT_LE(length, w);
        // A valid text stays valid: no break falls inside a character.
        if (QString::fromUtf8(c.text).toUtf8().toStdString() == c.text) {
            // fromUtf8 replaces malformed bytes with U+FFFD, so a split character would not come
            // back as the same bytes.
            EXPECT_EQ(QString::fromUtf8(broken.text).toUtf8().toStdString(), broken.text);
        }
        const QByteArray whole = QByteArray::fromStdString(broken.text);
        EXPECT_EQ(broken.breaks.Strip(0, whole).toStdString(), c.text);
        // The save reads the text in ranges: a range may begin or end on an added line feed.
        for (const qsizetype step : {qsizetype(1000), qsizetype(w + 1), qsizetype(7)}) {
            std::string joined;
            for (qsizetype start = 0; start < whole.size(); start += step)
                joined += broken.breaks.Strip(start, whole.mid(start, step)).toStdString();
            EXPECT_EQ(joined, c.text) << "ranges of " << step;
        }
        // Samples every 97th byte and maps it there and back. The end of the text and the added
        // line feeds themselves are not mapped here.
        for (std::size_t offset = 0; offset < c.text.size(); offset += 97) {
            const intptr_t at = broken.breaks.BrokenPosition(static_cast<intptr_t>(offset));
            EXPECT_EQ(broken.text[static_cast<std::size_t>(at)], c.text[offset]);
            EXPECT_EQ(broken.breaks.FileOffset(at), static_cast<intptr_t>(offset));
        }
        // Styled text holds a style byte after each byte: the pair of each added line feed goes.
        QByteArray styled;
        for (const char byte : whole)
            styled.append(byte).append('s');
        const QByteArray stripped = broken.breaks.Strip(0, styled, 2);
        std::string bytes;
        for (qsizetype i = 0; i < stripped.size(); i += 2)
            bytes += stripped[i];
        EXPECT_EQ(bytes, c.text);
        std::size_t added = 0;
        // An original LF must not be reported as added, which the total would reveal: the short CR
        // LF lines hold 50 line feeds and expect 0.
        for (std::size_t at = 0; at < broken.text.size(); ++at) {
            const bool isAdded = broken.breaks.IsAdded(static_cast<intptr_t>(at));
            EXPECT_TRUE(!isAdded || broken.text[at] == '\n');
            added += isAdded ? 1 : 0;
        }
        EXPECT_EQ(added, broken.breaks.Count());
    }
}

TEST(ReadingBreaks, PiecesEndAfterASpaceOrPunctuationNearTheWidth)
{
    const Broken words = BreakText(Repeat("word ", 1000));
    // Without a break, the search for a split word below would succeed trivially.
    ASSERT_FALSE(words.breaks.IsEmpty());
    EXPECT_NE(words.text.find(" \nword"), std::string::npos);
    EXPECT_EQ(words.text.find("wo\nrd"), std::string::npos);
    const Broken statements = BreakText(Repeat("f(a);", 1000));
    EXPECT_EQ(statements.text.find("(\n"), std::string::npos);
    EXPECT_NE(statements.text.find(";\nf("), std::string::npos);
}

TEST(ReadingBreaks, LongestLineCountsAcrossPartsWhateverEndsTheLines)
{
    struct Case {
        const char* name;
        std::vector<std::string> parts;
        std::size_t longest;
    };
    const std::vector<Case> cases = {
        {"one line in three parts", {"abc", "defg", "hi"}, 9},
        {"LF", {"ab\nabcd\na"}, 4},
        {"CR LF cut between the two", {"abcde\r", "\nab"}, 5},
        {"CR alone", {"abc\rabcdef\r", "ab"}, 6},
        {"a line that ends where a part ends", {"abcdef\n", "abc"}, 6},
        {"empty parts", {"", "ab", "", "c"}, 3},
    };
    for (const Case& c : cases) {
        // One scanner takes all parts of a case, so a line's length must carry over: 3 + 4 + 2
        // gives 9. It must also restart after a line end, or "abcdef\n" and "abc" would not give
        // 6.
        LongestLine longest;
        for (const std::string& part : c.parts)
            longest.Scan(part.data(), part.size());
        EXPECT_EQ(longest.Longest(), c.longest) << c.name;
    }
}

} // namespace
