// Listing lines of real servers and hostile ones.
#include "FtpExplorer/client/ListingParser.h"

#include <gtest/gtest.h>

// Feeds single listing lines to the parser and compares name, size, kind, time, link target and
// permissions with expected values. The lines cover Unix "ls" output, MS-DOS listings, MLSD facts
// and EPLF. The date of "today" is passed in as a constant, so lines without a year give the same
// result whenever the tests run. The last two tests cover lines that yield no entry, first as a
// plain missing result and then by the reason the classifier gives.
TEST(ListingParser, KnownFormats)
{
    // Decides the year where a line has none: "Jan 5" is before 15 June and becomes 2024, while
    // "Dec 24" would lie in the future and becomes 2023.
    const QDate today(2024, 6, 15);
    // Some rows guard details that are easy to lose. Double and trailing spaces belong to the
    // name. "1,024" and "1.234" both lose their separator and read as 1024 and 1234. 12:10AM is
    // hour 0 and 03:04PM is hour 15. The "+0200" of a full-iso time does not shift the expected
    // 12:34.
    const struct {
        const char* line;
        const char* name;
        // Needs 64 bits: the 1099511627776 of "huge.bin" is 2 to the power of 40.
        int64_t size;
        // 0 is a file, 1 a folder and 2 a link.
        int kind;
        int year, month, day, hour, minute;
    } cases[] = {
        {"-rw-r--r--   1 owner group    1234 Jan  5 12:34 notes.txt", "notes.txt", 1234, 0, 2024, 1, 5, 12, 34},
        {"-rw-r--r--   1 owner group    1234 Dec 24 23:59 future.txt", "future.txt", 1234, 0, 2023, 12, 24, 23, 59},
        {"drwxr-xr-x   2 owner group    4096 Mar 10  2020 folder", "folder", 4096, 1, 2020, 3, 10, 0, 0},
        {"lrwxrwxrwx   1 owner group      8 Feb  1  2021 lnk -> /var/www", "lnk", 8, 2, 2021, 2, 1, 0, 0},
        {"-rw-r--r--   1 owner group      3 Feb  1  2021 a -> b", "a -> b", 3, 0, 2021, 2, 1, 0, 0},
        {"-rw-r--r--   1 owner group      3 Feb  1  2021 name with  spaces ", "name with  spaces ", 3, 0, 2021, 2, 1, 0, 0},
        {"-rw-r--r--   1 owner    1099511627776 Feb  1  2021 huge.bin", "huge.bin", 1099511627776LL, 0, 2021, 2, 1, 0, 0},
        {"-rw-r--r-- 1 ftp ftp 5 Jun 14 09:00 -rf", "-rf", 5, 0, 2024, 6, 14, 9, 0},
        {"01-31-20  03:04PM       <DIR>          IIS folder", "IIS folder", 0, 1, 2020, 1, 31, 15, 4},
        {"12-01-1999  12:10AM              1,024 old.txt", "old.txt", 1024, 0, 1999, 12, 1, 0, 10},
        {"type=file;size=12;modify=20200131150405; mlsd name.txt", "mlsd name.txt", 12, 0, 2020, 1, 31, 15, 4},
        {"type=dir;modify=20200131150405;perm=el; sub", "sub", 0, 1, 2020, 1, 31, 15, 4},
        {"type=OS.unix=symlink;size=3; link", "link", 3, 2, 0, 0, 0, 0, 0},
        // Dates of "ls --time-style" long-iso, full-iso and iso (older and recent files).
        {"-rw-r--r-- 1 user group 1234 2021-06-01 12:34 iso name.txt", "iso name.txt", 1234, 0, 2021, 6, 1, 12, 34},
        {"-rw-r--r-- 1 user group 5 2021-06-01 12:34:56.123456789 +0200 full.txt", "full.txt", 5, 0, 2021, 6, 1, 12, 34},
        {"drwxr-xr-x 2 user group 4096 2019-12-31 old dir", "old dir", 4096, 1, 2019, 12, 31, 0, 0},
        {"-rw-r--r-- 1 user group 7 06-01 08:05 recent.txt", "recent.txt", 7, 0, 2024, 6, 1, 8, 5},
        // Localised and numeric month columns.
        {"-rw-r--r-- 1 user group 1234  1. M\xc3\xa4r 12:34 datei.txt", "datei.txt", 1234, 0, 2024, 3, 1, 12, 34},
        {"-rw-r--r-- 1 user group 1234 15. Okt  2020 alt.txt", "alt.txt", 1234, 0, 2020, 10, 15, 0, 0},
        {"-rw-r--r-- 1 user group 42  3 f\xc3\xa9vr.  2022 f.txt", "f.txt", 42, 0, 2022, 2, 3, 0, 0},
        {"-rw-r--r-- 1 user group 10 dic 24  2023 es.txt", "es.txt", 10, 0, 2023, 12, 24, 0, 0},
        {"-rw-r--r-- 1 user group 10 6\xe6\x9c\x88  1 12:34 zh.txt", "zh.txt", 10, 0, 2024, 6, 1, 12, 34},
        {"-rw-r--r-- 1 1000 1000 10 Jun  1 12:34 numeric owner", "numeric owner", 10, 0, 2024, 6, 1, 12, 34},
        // MS-DOS lines with ISO and German dates, with and without a time.
        {"2002-09-02  10:15AM       <DIR>          dos iso", "dos iso", 0, 1, 2002, 9, 2, 10, 15},
        {"2002-09-02       1,024 no time.txt", "no time.txt", 1024, 0, 2002, 9, 2, 0, 0},
        {"31.01.2020  15:04          1.234 punkt.txt", "punkt.txt", 1234, 0, 2020, 1, 31, 15, 4},
        // MLSD facts without the last ";", EPLF.
        {"type=file;size=12;modify=20200131150405 no semicolon.txt", "no semicolon.txt", 12, 0, 2020, 1, 31, 15, 4},
        {"+i8388621.50690,m824255907,/,\t2", "2", 0, 1, 0, 0, 0, 0, 0},
        {"+i8388621.48594,m825718503,r,s280,up644\tdjb.html", "djb.html", 280, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const std::optional<ListingEntry> entry = ParseListingLine(c.line, today);
        // Must stop the test on failure, because the lines below dereference the entry.
        ASSERT_TRUE(entry) << c.line;
        EXPECT_EQ(entry->name, QByteArray(c.name)) << c.line;
        EXPECT_EQ(entry->size, c.size) << c.line;
        EXPECT_EQ(entry->kind, c.kind) << c.line;
        // Year 0 marks rows whose time is not compared: the MLSD link has no "modify" fact, and an
        // EPLF time is checked exactly in the next test.
        if (c.year) {
            // The arguments go day, month, year, unlike the year, month, day order of the table.
            EXPECT_EQ(entry->time, FileTimeFromDate(c.day, c.month, c.year, c.hour, c.minute)) << c.line;
        }
    }
}

TEST(ListingParser, LinkTargetsAndExactTimes)
{
    const struct {
        const char* line;
        const char* name;
        // Empty unless the entry is a link. An arrow splits the name only when the line starts
        // with "l", so the plain file "a -> b" keeps it. MLSD carries the target in the type fact,
        // after "slink:".
        const char* target;
        // 0 when the line gives no time, as for "mlink". The "m" fact of EPLF counts Unix seconds,
        // hence the different conversion in the last row.
        FileTime time;
    } cases[] = {
        {"lrwxrwxrwx 1 o g 8 Feb  1  2021 lnk -> /var/www", "lnk", "/var/www", FileTimeFromDate(1, 2, 2021, 0, 0)},
        {"lrwxrwxrwx 1 o g 8 2021-02-01 10:00 rel -> ../a b", "rel", "../a b", FileTimeFromDate(1, 2, 2021, 10, 0)},
        {"type=OS.unix=slink:/etc/x;size=3; mlink", "mlink", "/etc/x", 0},
        {"-rw-r--r-- 1 o g 3 Feb  1  2021 a -> b", "a -> b", "", FileTimeFromDate(1, 2, 2021, 0, 0)},
        {"+i8388621.48594,m825718503,r,s280,\tdjb.html", "djb.html", "", FileTimeFromUnix(825718503)},
    };
    for (const auto& c : cases) {
        const std::optional<ListingEntry> entry = ParseListingLine(c.line, QDate(2024, 6, 15));
        ASSERT_TRUE(entry) << c.line;
        EXPECT_EQ(entry->name, QByteArray(c.name)) << c.line;
        EXPECT_EQ(entry->target, QByteArray(c.target)) << c.line;
        EXPECT_EQ(entry->time, c.time) << c.line;
    }
}

TEST(ListingParser, PermissionBits)
{
    const struct {
        const char* line;
        // Octal permission bits, or -1 when the line has none that can be read. A lower-case "s"
        // or "t" sets the special bit and execute, so "rwsr-sr-t" is 07755; upper case sets the
        // special bit alone, so "rwSr-Sr-T" is 07644. The "+" after the permissions is ignored.
        int mode;
    } cases[] = {
        {"-rw-r--r--   1 owner group    1234 Jan  5 12:34 notes.txt", 0644},
        {"-rwxr-x---+  1 owner group    1234 Jan  5 12:34 acl.sh", 0750},
        {"-rwsr-sr-t   1 owner group    1234 Jan  5 12:34 all", 07755},
        {"-rwSr-Sr-T   1 owner group    1234 Jan  5 12:34 none", 07644},
        {"-rw?r--r--   1 owner group    1234 Jan  5 12:34 odd", -1},
        {"01-31-20  03:04PM       1024          dos.txt", -1},
        {"type=file;size=12;UNIX.mode=0640; mlsd.txt", 0640},
        {"type=file;size=12;unix.mode=9; bad.txt", -1},
        {"type=file;size=12; plain.txt", -1},
        {"+i1,m825718503,r,s280,up640\tdjb.html", 0640},
    };
    for (const auto& c : cases) {
        const std::optional<ListingEntry> entry = ParseListingLine(c.line, QDate(2024, 6, 15));
        // An unreadable mode such as "rw?" or the non-octal "9" must not cost the entry itself.
        ASSERT_TRUE(entry) << c.line;
        EXPECT_EQ(entry->mode, c.mode) << c.line;
    }
}

TEST(ListingParser, LinesThatAreNoEntries)
{
    // Each line breaks one thing: a size that is no number or is negative, an unknown month, a
    // missing name, or a date and time out of range. The "cdir" and "pdir" lines are well formed
    // but stand for the listed folder and its parent.
    for (const char* line : {"total 48", "", "\r", "garbage", "type=cdir;modify=20200101000000; .",
                             "type=pdir; ..", "-rw-r--r-- 1 o g notanumber Jan 1 2020 x",
                             "-rw-r--r-- 1 o g 5 Foo 1 2020 x", "-rw-r--r-- 1 o g -5 Jan 1 2020 x",
                             "drwxr-xr-x 1 o g 5 Jan 1 2020", "13-45-20  99:99PM  <DIR>  x"})
        EXPECT_FALSE(ParseListingLine(line, QDate(2024, 6, 15))) << line;
}

TEST(ListingParser, LinesThatAreNoEntriesAreToldFromUnknownOnes)
{
    const struct {
        const char* line;
        // NoEntry is a line understood to carry no file, such as a total, blanks or the parent
        // folder; Unknown is one that could not be read. ParseListingLine returns nothing for
        // "total 48" and "garbage" alike, so only this kind tells them apart. "type=file;size=1"
        // is Unknown because no name follows the facts.
        ParsedListingLine::Kind kind;
    } cases[] = {
        {"total 48", ParsedListingLine::NoEntry},
        {"  ", ParsedListingLine::NoEntry},
        {"type=pdir;modify=20200101000000; ..", ParsedListingLine::NoEntry},
        {"garbage", ParsedListingLine::Unknown},
        {"-rw-r--r-- 1 o g notanumber Jan 1 2020 x", ParsedListingLine::Unknown},
        {"type=file;size=1", ParsedListingLine::Unknown},
        {"-rw-r--r-- 1 o g 5 Jan 1 2020 x", ParsedListingLine::Entry},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyListingLine(c.line, QDate(2024, 6, 15)).kind, c.kind) << c.line;
}
