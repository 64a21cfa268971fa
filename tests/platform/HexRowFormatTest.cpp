// Hex view rows as text: byte formats, letter case, offsets and row widths.
#include "platform/hexview/HexRowFormat.h"

#include <gtest/gtest.h>

namespace {

using Platform::FormatHexRow;
using Platform::HexByteFormat;
using Platform::HexRowStyle;

// Turns short byte rows into text with FormatHexRow and compares the offset, cell and character
// columns with literal strings, then checks separately that rows keep one width and that
// HexOffsetDigits gives enough digits for the data. The style passed in decides number base,
// letter case, offset base, bytes per row and offset digits, in that order in the table.
TEST(HexRowFormat, RowsInEveryFormat)
{
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    const QByteArray bytes("\x00\x41\x7f\xfe", 4);
    struct Case {
        const char* name;
        HexRowStyle style;
        quint64 offset;
        QByteArray data;
        const char* offsetText;
        const char* cells;
        const char* chars;
    } cases[] = {
        {"hex", {HexByteFormat::Hex, false, false, 4, 8}, 0x1AB0, bytes, "00001AB0", "00 41 7F FE", ".A.."},
        {"hex lower case", {HexByteFormat::Hex, true, false, 4, 8}, 0x1AB0, bytes, "00001ab0", "00 41 7f fe", ".A.."},
        {"decimal", {HexByteFormat::Decimal, false, false, 4, 8}, 16, bytes, "00000010", "000 065 127 254", ".A.."},
        {"octal", {HexByteFormat::Octal, false, false, 4, 8}, 0, bytes, "00000000", "000 101 177 376", ".A.."},
        {"binary", {HexByteFormat::Binary, false, false, 2, 8}, 0, "\x05\x80", "00000000", "00000101 10000000",
         ".."},
        {"decimal offsets", {HexByteFormat::Hex, false, true, 4, 10}, 4096, "a", "0000004096", "61         ", "a"},
        {"short row padded", {HexByteFormat::Hex, false, false, 8, 8}, 8, " ~", "00000008",
         "20 7E                  ", " ~"},
        {"offset past 32 bits", {HexByteFormat::Hex, false, false, 1, 12}, 0x1'8000'0000ull, "z",
         "000180000000", "7A", "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Platform::HexRow row = FormatHexRow(c.offset, c.data, c.style);
        EXPECT_EQ(row.offset, QLatin1String(c.offsetText));
        EXPECT_EQ(row.cells, QLatin1String(c.cells));
        EXPECT_EQ(row.chars, QLatin1String(c.chars));
    }
}

TEST(HexRowFormat, WidthsOfEightSixteenAndThirtyTwoBytesLineUp)
{
    for (int width : {8, 16, 32}) {
        HexRowStyle style;
        style.bytesPerRow = width;
        const qsizetype full = FormatHexRow(0, QByteArray(width, 'x'), style).cells.size();
        // Two digits per byte and one space between neighbours: 16 bytes take 16 * 3 - 1 = 47
        // characters.
        EXPECT_EQ(full, width * 3 - 1);
        // A row with one byte is padded to the full width, which keeps the character column
        // aligned on the last row.
        EXPECT_EQ(FormatHexRow(0, "x", style).cells.size(), full);
    }
}

TEST(HexRowFormat, OffsetDigitsGrowWithTheData)
{
    // Small data still gets 8 hex or 10 decimal digits. 6 GiB is 0x180000000 and needs 9, and
    // 50,000,000,000 needs 11.
    EXPECT_EQ(Platform::HexOffsetDigits(100, false), 8);
    EXPECT_EQ(Platform::HexOffsetDigits(6ull << 30, false), 9);
    EXPECT_EQ(Platform::HexOffsetDigits(100, true), 10);
    EXPECT_EQ(Platform::HexOffsetDigits(50'000'000'000ull, true), 11);
}

} // namespace
