// Remote path helpers and the containment of cache paths.
#include "FtpExplorer/client/FtpPathUtils.h"
#include "platform/FileNameBytes.h"
#include "platform/PathStatus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Checks the helpers that split, join and resolve remote FTP paths, map them to local cache paths
// and create the folders those need. The path checks are tables of inputs and expected results
// that work on strings alone; the last test writes to disk, inside a temporary folder. The tests
// share no state and can run in any order.
TEST(FtpPathUtils, FileNameSlashesJoinAndResolve)
{
    // A name needs a slash with something after it. "/" and "/a/" end in their slash and "abc" has
    // none, so the result is no value rather than an empty string.
    EXPECT_EQ(FtpGetFileName(QStringLiteral("/")), std::nullopt);
    EXPECT_EQ(FtpGetFileName(QStringLiteral("/a/")), std::nullopt);
    EXPECT_EQ(FtpGetFileName(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(FtpGetFileName(QStringLiteral("/a/b")), QStringLiteral("b"));

    // One slash separates the parts whichever side brings it: "/a/" with "b" and "/a" with "/b"
    // both give "/a/b".
    const struct { const char* dir; const char* name; const char* joined; } joins[] = {
        {"/", "/x", "/x"}, {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"/a", "/b", "/a/b"}, {"/a", "c\\d", "/a/c\\d"},
    };
    for (const auto& j : joins)
        EXPECT_EQ(FtpJoinPath(QString::fromUtf8(j.dir), QString::fromUtf8(j.name)), QString::fromUtf8(j.joined));

    // An absolute path ignores the current folder: "/p//q/./r/.." drops the empty and "." parts,
    // then ".." removes "r", leaving "/p/q". At the root, ".." stays at the root.
    const struct { const char* path; const char* current; const char* resolved; } resolves[] = {
        {"../x", "/a/b", "/a/x"}, {"./x", "/", "/x"}, {"..", "/", "/"}, {"/p//q/./r/..", "/z", "/p/q"},
    };
    for (const auto& r : resolves)
        EXPECT_EQ(FtpResolvePath(QString::fromUtf8(r.path), QString::fromUtf8(r.current)), QString::fromUtf8(r.resolved));

    const struct { const char* text; const char* forward; const char* back; } slashes[] = {
        {"", "", ""}, {"a\\b/c", "a/b/c", "a\\b\\c"}, {"\\\\srv\\x", "//srv/x", "\\\\srv\\x"}, {"/d/e.txt", "/d/e.txt", "\\d\\e.txt"},
    };
    for (const auto& s : slashes) {
        EXPECT_EQ(FtpToForwardSlashes(QString::fromUtf8(s.text)), QString::fromUtf8(s.forward)) << s.text;
        EXPECT_EQ(FtpToBackslashes(QString::fromUtf8(s.text)), QString::fromUtf8(s.back)) << s.text;
    }
}

TEST(FtpPathUtils, CachePathsStayInsideTheirFolder)
{
    const QString cache = QStringLiteral("/home/u/FtpCache/bob@example.com");
    // A null local path means refusal. Climbing above the remote root is refused here, not clamped
    // as when resolving, and "/" names nothing below the folder.
    const struct { const char* remote; const char* local; } cases[] = {
        {"/d/e.txt", "/home/u/FtpCache/bob@example.com/d/e.txt"},
        {"d/e.txt", "/home/u/FtpCache/bob@example.com/d/e.txt"},
        {"/a/../b", "/home/u/FtpCache/bob@example.com/b"},
        {"/../../x", nullptr},
        {"/a/../../bob@example.com.au/x", nullptr},
        {"/..", nullptr},
        {"/", nullptr},
        {"/back\\slash", "/home/u/FtpCache/bob@example.com/back\\slash"},
    };
    for (const auto& c : cases) {
        const std::optional<QString> local = FtpCombineLocalPath(cache, QString::fromUtf8(c.remote));
        if (c.local)
            EXPECT_EQ(local, QString::fromUtf8(c.local)) << c.remote;
        else
            EXPECT_EQ(local, std::nullopt) << c.remote;
    }
    EXPECT_TRUE(PathIsInside(cache, cache + QStringLiteral("/x")));
    // This sibling begins with the cache folder's whole name, so comparing prefixes without the
    // separator would accept it.
    EXPECT_FALSE(PathIsInside(cache, QStringLiteral("/home/u/FtpCache/bob@example.com.au/x")));
    EXPECT_FALSE(PathIsInside(cache, cache));
}

TEST(FtpPathUtils, ListingNamesThatCannotBeAComponent)
{
    for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../evil"),
                               QStringLiteral("a/b"), QStringLiteral("nul") + QChar(u'\0')})
        EXPECT_FALSE(IsSafeListingName(bad)) << qPrintable(bad);
    // Only exactly "." and ".." are special; "..." is an ordinary name.
    for (const QString& good : {QStringLiteral("..."), QStringLiteral(".hidden"), QStringLiteral("a -> b"),
                                QStringLiteral("-rf"), QStringLiteral("back\\slash")})
        EXPECT_TRUE(IsSafeListingName(good)) << qPrintable(good);
}

TEST(FtpPathUtils, CreateParentDirectory)
{
    QTemporaryDir dir;
    EXPECT_EQ(FtpCreateParentDirectory(dir.filePath(QStringLiteral("f.txt"))), 0);
    EXPECT_EQ(FtpCreateParentDirectory(dir.filePath(QStringLiteral("a/b/c/f.txt"))), 0);
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("a/b/c"))).exists());
    // Folders whose names are not UTF-8 are made as their bytes read.
    EXPECT_EQ(FtpCreateParentDirectory(dir.filePath(FileNameFromBytes("d\xE9j/\xFF/f.txt"))), 0);
    // Neither byte sequence is valid UTF-8. The escape \xE9 ends before "j" because that is no hex
    // digit; a following a to f would be swallowed.
    EXPECT_TRUE(IsFolderPath(dir.filePath(FileNameFromBytes("d\xE9j/\xFF"))));
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A regular file stands where a folder is needed.
    EXPECT_EQ(FtpCreateParentDirectory(dir.filePath(QStringLiteral("file/sub/f.txt"))), -1);
}
