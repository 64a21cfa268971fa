// The pure rules of the document road: hex or text, one key path per file, refused file kinds, the file
// history and the recent-files list.
#include "frame/documents/DocumentPath.h"
#include "frame/documents/FileHistory.h"
#include "frame/documents/HexOrText.h"
#include "frame/documents/RecentFileList.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// One table row. The size is in bytes but limitMiB is in MiB, and hex is the answer expected from
// ShouldOpenInHex.
struct HexCase {
    const char* name;
    int mode;
    bool hasLanguage;
    const char* suffix;
    int64_t size;
    bool nulInHead;
    bool forUnknown;
    bool forLarge;
    int limitMiB;
    bool hex;
};

TEST(HexOrText, DecidesByModeLanguageExtensionContentAndSize)
{
    // The 64-bit type matters: 4096 * MiB is 4294967296, which would overflow a 32-bit int in the
    // last two rows.
    constexpr int64_t KiB = 1024;
    constexpr int64_t MiB = 1024 * KiB;
    // Most rows differ from a neighbour in one deciding input. The C source goes from text to hex
    // when it grows from 10 KiB to 60 MiB, past the limit of 50. The last two rows pin the limit
    // as exclusive: exactly 4096 MiB is still text, one byte more is hex. If the limit were
    // computed in 32 bits it could wrap to 0, and the last row would then turn to hex.
    const HexCase cases[] = {
        {"60 MiB C source", OpenDecide, true, "c", 60 * MiB, false, true, true, 50, true},
        {"small C source", OpenDecide, true, "c", 10 * KiB, false, true, true, 50, false},
        {"unknown extension", OpenDecide, false, "xyz", 10 * KiB, false, true, true, 50, true},
        {"excepted LOG in capitals", OpenDecide, false, "LOG", 10 * KiB, false, true, true, 50, false},
        {"excepted but large", OpenDecide, false, "txt", 60 * MiB, false, true, true, 50, true},
        {"README without NUL", OpenDecide, false, "", 10 * KiB, false, true, true, 50, false},
        {"extensionless with NUL", OpenDecide, false, "", 10 * KiB, true, true, true, 50, true},
        {"both switches off", OpenDecide, false, "xyz", 60 * MiB, true, false, false, 50, false},
        {"hex asked for", OpenAsHex, true, "c", 1, false, false, false, 50, true},
        {"text asked for", OpenAsText, false, "xyz", 60 * MiB, true, true, true, 50, false},
        {"limit of 4096 MiB needs 64 bits", OpenDecide, true, "c", 4096 * MiB + 1, false, true, true, 4096, true},
        {"at the 4096 MiB limit", OpenDecide, true, "c", 4096 * MiB, false, true, true, 4096, false},
    };
    for (const HexCase& c : cases) {
        HexDecision in;
        in.mode = c.mode;
        in.hasLanguage = c.hasLanguage;
        in.suffix = QString::fromLatin1(c.suffix);
        in.size = c.size;
        in.nulInHead = c.nulInHead;
        in.hexModeForUnknown = c.forUnknown;
        in.hexModeForLarge = c.forLarge;
        // Passed on in MiB, unlike the size, so the conversion to bytes is part of what the 4096
        // MiB rows test.
        in.hexFileSize = c.limitMiB;
        EXPECT_EQ(ShouldOpenInHex(in), c.hex) << c.name;
    }
}

TEST(HexOrText, LooksForNulOnlyInTheFirstKiB)
{
    QTemporaryDir dir;
    const QString early = dir.filePath(QStringLiteral("early"));
    const QString late = dir.filePath(QStringLiteral("late"));
    // The explicit length 5 keeps the bytes after the NUL; without it QByteArray would stop at
    // "ab" and the file would hold no NUL at all.
    TestSupport::WriteFile(early, QByteArray("ab\0cd", 5));
    // The 1024 letters fill offsets 0 to 1023, so the NUL at offset 1024 is the first byte outside
    // the range looked at.
    TestSupport::WriteFile(late, QByteArray(1024, 'a') + QByteArray(1, '\0'));
    EXPECT_TRUE(HeadHoldsNul(early));
    EXPECT_FALSE(HeadHoldsNul(late));
    // A file that cannot be read counts as having no NUL.
    EXPECT_FALSE(HeadHoldsNul(dir.filePath(QStringLiteral("missing"))));
}

TEST(DocumentPath, OneFileHasOneKeyWhateverTheSpelling)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    TestSupport::WriteFile(file, "x");
    // The folder has to exist, because the file system resolves "sub/../a.txt" by way of "sub".
    QDir().mkdir(dir.filePath(QStringLiteral("sub")));
    QFile::link(file, dir.filePath(QStringLiteral("link.txt")));
    // Taken after the file is written, since a missing path is only cleaned and not resolved to an
    // existing file.
    const QString key = DocumentKeyPath(file);
    for (const QString& spelling : {dir.filePath(QStringLiteral("link.txt")), dir.filePath(QStringLiteral("sub/../a.txt")),
                                    dir.path() + QStringLiteral("//a.txt"), dir.filePath(QStringLiteral("./a.txt"))})
        EXPECT_EQ(DocumentKeyPath(spelling), key) << qPrintable(spelling);
    // Letter case names another file; a missing file keeps its cleaned path.
    EXPECT_NE(DocumentKeyPath(dir.filePath(QStringLiteral("A.txt"))), key);
    // Compared with a plain path rather than another key, so the exact text of the result is
    // checked: "sub/.." drops out although gone.txt does not exist.
    EXPECT_EQ(DocumentKeyPath(dir.path() + QStringLiteral("/sub/../gone.txt")), dir.filePath(QStringLiteral("gone.txt")));
}

TEST(DocumentPath, OnlyRegularFilesMayBeOpened)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain"));
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    TestSupport::WriteFile(file, "x");
    // An ASSERT, because without the pipe its row below would test a missing file instead.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Expected texts are fragments, so the refusal may carry more wording around them.
    const struct {
        QString path;
        const char* expected;   // empty: may be opened
    } cases[] = {
        {file, ""},
        {dir.path(), "it is a folder"},
        {fifo, "it is a named pipe"},
        {QStringLiteral("/dev/null"), "it is a device"},
        {dir.filePath(QStringLiteral("missing")), "No such file or directory"},
        {QString(), "No file name was given."},
    };
    for (const auto& c : cases) {
        const QString refusal = RefuseToOpen(c.path);
        // The empty case needs its own branch: every string contains the empty string, so the
        // check below would pass even for a refusal.
        if (*c.expected == '\0')
            EXPECT_TRUE(refusal.isEmpty()) << qPrintable(refusal);
        else
            EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.expected))) << qPrintable(refusal);
    }
}

TEST(FileHistory, KeepsOneEntryPerPathAndTheNewestWithinTheLimit)
{
    std::vector<HistoryFile> history;
    ViewState first;
    first.caret = 5;
    ViewState second;
    second.caret = 9;
    // The second record for "/a" replaces the first, leaving caret 9 instead of 5, while "/A" gets
    // its own entry. That makes two entries from three calls.
    RecordClosedFile(history, QStringLiteral("/a"), first, 15);
    RecordClosedFile(history, QStringLiteral("/a"), second, 15);
    RecordClosedFile(history, QStringLiteral("/A"), first, 15);   // another file
    ASSERT_EQ(history.size(), 2u);
    // Stops the test before the next line dereferences a null result.
    ASSERT_NE(FindHistoryFile(history, QStringLiteral("/a")), nullptr);
    EXPECT_EQ(FindHistoryFile(history, QStringLiteral("/a"))->viewState.caret, 9);
    EXPECT_EQ(FindHistoryFile(history, QStringLiteral("/b")), nullptr);

    history.clear();
    // With a limit of 15, twenty records push out /f0 to /f4. The oldest survivor is at the front
    // and the newest at the back, the reverse of RecentFileList.
    for (int i = 0; i < 20; ++i)
        RecordClosedFile(history, QStringLiteral("/f%1").arg(i), first, 15);
    ASSERT_EQ(history.size(), 15u);
    EXPECT_EQ(history.front().path, QStringLiteral("/f5"));
    EXPECT_EQ(history.back().path, QStringLiteral("/f19"));
}

TEST(RecentFileList, NewestFirstEachPathOnceAtMostFifteen)
{
    RecentFileList recent;
    for (int i = 0; i < 20; ++i)
        recent.AddToTop(QStringLiteral("/f%1").arg(i));
    // /f10 is still among the kept /f5 to /f19, so it moves up instead of being added: the size
    // stays 15 and /f19 slips to index 1.
    recent.AddToTop(QStringLiteral("/f10"));
    ASSERT_EQ(recent.Paths().size(), RecentFileList::kMaxEntries);
    EXPECT_EQ(recent.Path(0), QStringLiteral("/f10"));
    EXPECT_EQ(recent.Path(1), QStringLiteral("/f19"));
    EXPECT_EQ(recent.Paths().count(QStringLiteral("/f10")), 1);
    // Valid indexes end at 14; one past the end yields an empty string.
    EXPECT_EQ(recent.Path(15), QString());
    // Setting the list replaces the old content, skips the empty path and keeps only the first
    // "/x".
    recent.SetPaths({QStringLiteral("/x"), QString(), QStringLiteral("/y"), QStringLiteral("/x")});
    EXPECT_EQ(recent.Paths(), QStringList({QStringLiteral("/x"), QStringLiteral("/y")}));
}

// Two instances that read the same list and exit one after the other: the second keeps what the first
// stored, its own opened files on top, and drops only what one of them removed.
TEST(RecentFileList, StoringKeepsWhatAnotherInstanceStoredMeanwhile)
{
    struct Case {
        const char* label;
        // The change this instance makes between reading the list and storing it.
        std::function<void(RecentFileList&)> here;
        QStringList stored; // what the other instance left in the registry
        QStringList kept;
    };
    const QStringList read = {"/a", "/b", "/c"};
    // Paths are judged against the list read at the start. In "emptied here", /a, /b and /c were
    // read and then removed, so they go, but /theirs was never seen here and stays. In "emptied by
    // the other", the three are gone from the stored list and so are dropped, while /mine is new
    // and survives.
    const Case cases[] = {
        {"both opened a file", [](RecentFileList& r) { r.AddToTop("/mine"); }, {"/theirs", "/a", "/b", "/c"},
         {"/mine", "/theirs", "/a", "/b", "/c"}},
        {"an old file opened again here", [](RecentFileList& r) { r.AddToTop("/c"); }, {"/theirs", "/a", "/b", "/c"},
         {"/c", "/theirs", "/a", "/b"}},
        {"removed here", [](RecentFileList& r) { r.Remove("/b"); }, {"/theirs", "/a", "/b", "/c"},
         {"/theirs", "/a", "/c"}},
        {"emptied by the other", [](RecentFileList& r) { r.AddToTop("/mine"); }, {}, {"/mine"}},
        {"emptied here", [](RecentFileList& r) { r.Clear(); }, {"/theirs", "/a", "/b", "/c"}, {"/theirs"}},
        {"nothing stored meanwhile", [](RecentFileList&) {}, read, read},
    };
    for (const Case& c : cases) {
        RecentFileList recent;
        // Has to come before the change, as it sets the starting point from which the merge tells
        // additions and removals.
        recent.SetPaths(read);
        c.here(recent);
        recent.MergeStored(c.stored);
        EXPECT_EQ(recent.Paths(), c.kept) << c.label;
        // Stored once, the next store starts from the merged list.
        recent.MergeStored(recent.Paths());
        // Merging the list with itself must change nothing: /mine is not doubled and earlier
        // removals are not applied afresh.
        EXPECT_EQ(recent.Paths(), c.kept) << c.label;
    }
}

} // namespace
