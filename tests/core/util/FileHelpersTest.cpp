// The quick-search filter, file-type labels, file-name checks and file date texts.
#include "core/util/FileDateInfo.h"
#include "core/util/FileNameCheck.h"
#include "core/util/FilterMatch.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Runs the small text and file helpers over tables of inputs and over real files in a temporary
// folder. The filter matches when its letters occur in the text in the same order, gaps allowed:
// "tev" is found in "TestView", but "vet" is not, as no "t" follows the "e" of "View". Name checks
// report through a message box, so that test holds a message capture while it calls them.
TEST(FileHelpers, MatchFilter)
{
    struct Case { const char* text; const char* filter; bool match; };
    const Case cases[] = {
        {"TestView", "tev", true},
        {"TestView", "vet", false},
        {"", "", true},
        {"abc", "", true},
        {"ab", "abc", false},
        {"ABC", "abc", true},
        {"a_b_c", "abc", true},
        {"ÄB", "äb", false},  // only ASCII letters fold
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchFilter(QString::fromUtf8(c.text), QString::fromUtf8(c.filter)), c.match)
            << c.text << " / " << c.filter;
    // Longer than any path: the whole text takes part.
    EXPECT_TRUE(MatchFilter(QString(400, u'x') + "end", "xend"));
}

TEST(FileHelpers, ExtractFilterSpec)
{
    // The text inside the first closed pair of parentheses is taken, so "a (x) (y)" gives "x".
    // With no closed pair the whole text comes back.
    EXPECT_EQ(ExtractFilterSpec("C/C++ (*.c;*.h)"), "*.c;*.h");
    EXPECT_EQ(ExtractFilterSpec("All Types(*.*)"), "*.*");
    EXPECT_EQ(ExtractFilterSpec("*.txt"), "*.txt");
    EXPECT_EQ(ExtractFilterSpec("open (only"), "open (only");
    EXPECT_EQ(ExtractFilterSpec("a (x) (y)"), "x");
}

TEST(FileHelpers, CheckFileNameChars)
{
    struct Case { const char* name; bool ok; };
    const Case cases[] = {
        {"a|b.txt", true}, {"notes.txt", true}, {"a/b", false}, {"a\\b", false}, {"a:b", false},
        {"a*", false}, {"a?", false}, {"\"a\"", false}, {"<a>", false}, {"..", false}, {".", false}, {"", false},
    };
    for (const Case& c : cases) {
        // A new capture for each name starts the count at zero, so a refused name must show
        // exactly one message and an accepted one none.
        TestSupport::MessageCapture messages;
        EXPECT_EQ(CheckFileNameChars(QString::fromUtf8(c.name)), c.ok) << c.name;
        EXPECT_EQ(messages.Messages().size(), c.ok ? 0u : 1u) << c.name;
    }
    // Filled beforehand, so that the empty result proves the call clears it even when it returns
    // false.
    QString drive = "x";
    EXPECT_FALSE(UncPathToDrivePath("//server/share/a", drive));
    EXPECT_TRUE(drive.isEmpty());
}

TEST(FileHelpers, FileDateInfo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(".dotfile");
    TestSupport::WriteFile(path, "x");
    // Without write permission the file counts as read-only, which gives the "R". The leading dot
    // of its name gives the "H".
    QFile::setPermissions(path, QFile::ReadOwner);
    const FileDateInfo info(path);
    EXPECT_FALSE(info.date.isEmpty());
    EXPECT_FALSE(info.time.isEmpty());
    // Root may write whatever the permission bits say, so "R" is missing there.
    EXPECT_EQ(info.attributes, getuid() == 0 ? "H" : "RH");
    const FileDateInfo missing(dir.filePath("absent"));
    EXPECT_TRUE(missing.date.isEmpty() && missing.time.isEmpty() && missing.attributes.isEmpty());
    const FileDateInfo folder(dir.path());
    // A folder exists, yet it gives no date, just like a missing file.
    EXPECT_TRUE(folder.date.isEmpty());
    EXPECT_FALSE(CurrentDateInfo().date.isEmpty());
}

} // namespace
