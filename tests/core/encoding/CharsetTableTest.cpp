// Lookups of the character-set table, on a UTF-8 locale and on a 1252 one.
#include "core/encoding/CharsetTable.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// Pins the answers of the charset table: rows by index, lookups by name, code page and display
// name, byte order marks and editor code pages. Most tests build a table for a chosen ANSI code
// page, 65001 or 1252, so the results do not depend on the machine's locale. The last one walks
// the shared instance and opens each row's converter in iconv.
TEST(CharsetTable, RowsAndOutside)
{
    const CharsetTable table(65001);
    EXPECT_EQ(table.GetRowCount(), 21u);
    EXPECT_STREQ(table.GetName(0), "ANSI");
    EXPECT_STREQ(table.GetName(20), "WINDOWS-1252");
    EXPECT_EQ(table.GetDisplayName(9), QStringLiteral("Cyrillic (KOI8-R)"));
    EXPECT_EQ(table.GetCodePage(18), 50220);
    // 21 is the first index past the last row, 20. Each getter has its own answer for it: null
    // pointer, null string or -1.
    EXPECT_EQ(table.GetName(21), nullptr);
    EXPECT_TRUE(table.GetDisplayName(21).isNull());
    EXPECT_EQ(table.GetCodePage(21), -1);
}

TEST(CharsetTable, TieRulesForBothAnsiCodePages)
{
    struct Case {
        int ansi;
        const char* name;
        int codePageFromName;
    };
    // A name without a match falls back to the ANSI code page, so KOI8-U gives 65001 on one table
    // and 1252 on the other. Matching is case-sensitive: "utf-8" gives 1252 there, not 65001.
    // UTF-16LE gives 65001 on both.
    const Case cases[] = {
        {65001, "UTF-16LE", 65001}, {65001, "", 65001},      {65001, "KOI8-U", 65001},
        {65001, "utf-8", 65001},    {65001, "KOI8-R", 20866}, {1252, "UTF-16LE", 65001},
        {1252, "", 1252},           {1252, "KOI8-U", 1252},   {1252, "utf-8", 1252},
        {1252, "ANSI", 1252},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharsetTable(c.ansi).CodePageFromName(c.name), c.codePageFromName) << c.ansi << " " << c.name;

    for (int ansi : {65001, 1252}) {
        const CharsetTable table(ansi);
        EXPECT_EQ(table.IndexFromName("WINDOWS-1252"), 20);
        // UTF-8 keeps row 1 even when the ANSI code page is 65001 too.
        EXPECT_EQ(table.IndexFromCodePage(65001), 1) << ansi;
        EXPECT_STREQ(table.GetNameFromCodePage(65001), "UTF-8");
        EXPECT_EQ(table.GetDisplayNameFromCodePage(0), QStringLiteral("ANSI"));
        EXPECT_EQ(table.IndexFromCodePage(12345), -1);
        EXPECT_EQ(table.GetNameFromCodePage(12345), nullptr);
    }
    // With 1252 as the ANSI code page, rows 0 and 20 both answer to it and row 0 wins, the
    // opposite of the 65001 tie.
    EXPECT_EQ(CharsetTable(1252).IndexFromCodePage(1252), 0);
    EXPECT_EQ(CharsetTable(65001).IndexFromCodePage(1252), 20);
    EXPECT_EQ(CharsetTable(1252).GetDisplayNameFromCodePage(1252), QStringLiteral("ANSI"));
}

TEST(CharsetTable, DisplayNameSubstrings)
{
    const CharsetTable table(65001);
    EXPECT_STREQ(table.GetNameFromDisplayName(QStringLiteral("UTF-16")), "UTF-16BE");
    // Row 9, "Cyrillic (KOI8-R)", contains this text as well, so the test fixes which match is
    // returned.
    EXPECT_STREQ(table.GetNameFromDisplayName(QStringLiteral("Cyrillic")), "ISO-8859-5");
    EXPECT_STREQ(table.GetNameFromDisplayName(QStringLiteral("UTF-16 Little Endian")), "UTF-16LE");
    EXPECT_EQ(table.GetNameFromDisplayName(QStringLiteral("cyrillic")), nullptr);
    // An empty text is contained in every string, yet a null one must find no row.
    EXPECT_EQ(table.GetNameFromDisplayName(QString()), nullptr);
}

TEST(CharsetTable, ByteOrderMarks)
{
    struct Case {
        QByteArray bytes;
        const char* name;
        int length;
    };
    // A mark counts only for the charset asked about: EF BB BF is 3 bytes for UTF-8 and 0 for
    // ANSI. A lone FF is too short for the UTF-16LE mark and gives 0. Lengths are explicit because
    // some marks contain zero bytes.
    const Case cases[] = {
        {QByteArray("\xFF", 1), "UTF-16LE", 0},       {QByteArray("\xFF\xFE", 2), "UTF-16LE", 2},
        {QByteArray("\xFE\xFF", 2), "UTF-16LE", 0},   {QByteArray("\xEF\xBB\xBF\x41", 4), "UTF-8", 3},
        {QByteArray("\xEF\xBB\xBF\x41", 4), "ANSI", 0}, {QByteArray("\xFF\xFE\x00\x00", 4), "UTF-32LE", 4},
        {QByteArray("\x00\x00\xFE\xFF", 4), "UTF-32BE", 4}, {QByteArray("\xFF\xFE", 2), "WINDOWS-1252", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharsetTable::GetBomLength(c.bytes.constData(), static_cast<std::size_t>(c.bytes.size()), c.name),
                  c.length)
            << c.name << " " << c.bytes.toHex().constData();
}

TEST(CharsetTable, KindsAndEditorCodePages)
{
    EXPECT_TRUE(CharsetTable::IsUnicodeCharset("UTF-32BE"));
    EXPECT_FALSE(CharsetTable::IsUnicodeCharset("GB18030"));
    EXPECT_TRUE(CharsetTable::IsMultiByteCharset("SHIFT_JIS"));
    EXPECT_FALSE(CharsetTable::IsMultiByteCharset("UTF-16LE"));
    EXPECT_STREQ(CharsetTable::NameFromEditorCodePage(0), "");
    EXPECT_STREQ(CharsetTable::NameFromEditorCodePage(65001), "UTF-8");
    EXPECT_STREQ(CharsetTable::NameFromEditorCodePage(949), "EUC-KR");
    // Null means no name, unlike the empty string for 0, so callers must tell the two apart.
    EXPECT_EQ(CharsetTable::NameFromEditorCodePage(1252), nullptr);
}

TEST(CharsetTable, EveryConverterNameOpensInIconv)
{
    const CharsetTable& table = CharsetTable::Instance();
    for (unsigned row = 0; row < table.GetRowCount(); ++row) {
        const char* name = CharsetTable::IconvName(table.GetName(row));
        // Both directions are opened, since a charset must convert to UTF-8 and back from it.
        for (auto [to, from] : {std::pair{"UTF-8", name}, std::pair{name, "UTF-8"}}) {
            iconv_t cd = iconv_open(to, from);
            EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << table.GetName(row);
            // Only a descriptor that opened may be closed; a failed row is reported and the loop
            // goes on.
            if (cd != reinterpret_cast<iconv_t>(-1))
                iconv_close(cd);
        }
    }
}

} // namespace
