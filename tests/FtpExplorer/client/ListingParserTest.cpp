// Listing lines of real servers and hostile ones.
#include "FtpExplorer/client/ListingParser.h"

#include <gtest/gtest.h>

TEST(ListingParser, KnownFormats)
{
    const QDate today(2024, 6, 15);
    const struct {
        const char* line;
        const char* name;
        int64_t size;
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
    };
    for (const auto& c : cases) {
        const std::optional<ListingEntry> entry = ParseListingLine(c.line, today);
        ASSERT_TRUE(entry) << c.line;
        EXPECT_EQ(entry->name, QByteArray(c.name)) << c.line;
        EXPECT_EQ(entry->size, c.size) << c.line;
        EXPECT_EQ(entry->kind, c.kind) << c.line;
        if (c.year) {
            EXPECT_EQ(entry->time, FileTimeFromDate(c.day, c.month, c.year, c.hour, c.minute)) << c.line;
        }
    }
}

TEST(ListingParser, PermissionBits)
{
    const struct {
        const char* line;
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
    };
    for (const auto& c : cases) {
        const std::optional<ListingEntry> entry = ParseListingLine(c.line, QDate(2024, 6, 15));
        ASSERT_TRUE(entry) << c.line;
        EXPECT_EQ(entry->mode, c.mode) << c.line;
    }
}

TEST(ListingParser, LinesThatAreNoEntries)
{
    for (const char* line : {"total 48", "", "\r", "garbage", "type=cdir;modify=20200101000000; .",
                             "type=pdir; ..", "-rw-r--r-- 1 o g notanumber Jan 1 2020 x",
                             "-rw-r--r-- 1 o g 5 Foo 1 2020 x", "-rw-r--r-- 1 o g -5 Jan 1 2020 x",
                             "drwxr-xr-x 1 o g 5 Jan 1 2020", "13-45-20  99:99PM  <DIR>  x"})
        EXPECT_FALSE(ParseListingLine(line, QDate(2024, 6, 15))) << line;
}
