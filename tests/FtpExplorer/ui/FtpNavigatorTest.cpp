// Walking the remote tree to a path against a real FTP server: folders never listed are listed on the
// way, exact case wins over other case, failures end the walk with the message, one walk at a time.
#include "tests/FtpExplorer/ui/FtpSessionRig.h"

#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"

namespace {

struct OpeningFrame : NullMainFrame {
    QStringList opened;
    bool OpenFile(const QString& path, const CmdLinePos&) override
    {
        opened << path;
        return true;
    }
};

} // namespace

TEST(FtpNavigator, ReachesFoldersNeverListedAndPrefersTheExactCase)
{
    FtpSessionRig rig;
    ASSERT_TRUE(rig.Connect()) << rig.server->Error().toStdString();
    struct Case {
        const char* path;
        const char* selected;
    };
    const Case cases[] = {
        {"/a/b/c", "/a/b/c"},  // two levels below the root, never listed: each level waits for its listing
        {"/A/B/", "/a/b"},     // other case, trailing "/"
        {"/docs", "/docs"},    // "Docs" and "docs" both exist: the exact one
        {"/Docs/", "/Docs"},
        {"/", "/"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(rig.Walk(QString::fromLatin1(c.path))) << c.path;
        EXPECT_EQ(rig.SelectedPath(), QString::fromLatin1(c.selected)) << c.path;
        EXPECT_TRUE(rig.docker->Tree().currentItem()->isExpanded()) << c.path;
    }
    EXPECT_FALSE(rig.docker->FindFileObject(QStringLiteral("/a/b"))->needsListing);
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join(u'|').toStdString();
}

TEST(FtpNavigator, AFileOnTheWayIsDownloadedIntoTheCacheAndOpened)
{
    struct Case {
        const char* path;
        bool found;  // a file before the end is opened all the same, and the walk fails
    };
    const Case cases[] = {{"/A/File.txt", true}, {"/a/file.txt/x", false}};
    for (const Case& c : cases) {
        OpeningFrame frame;
        ServiceScope<IMainFrame> scope(frame);
        FtpSessionRig rig;
        ASSERT_TRUE(rig.Connect()) << rig.server->Error().toStdString();
        EXPECT_EQ(rig.Walk(QString::fromLatin1(c.path)), c.found) << c.path;
        EXPECT_EQ(rig.SelectedPath(), "/a/file.txt") << c.path;
        ASSERT_TRUE(UiWait::Until([&] { return !frame.opened.isEmpty(); })) << c.path;
        const std::optional<QString> cached = rig.docker->Site()->RemoteToLocalPath(QStringLiteral("/a/file.txt"));
        ASSERT_TRUE(cached);
        EXPECT_EQ(frame.opened, QStringList{*cached}) << c.path;
        EXPECT_EQ(TestServers::ReadAll(*cached), "text");
        const QStringList message{QStringLiteral("Failed to open item:\n") + QString::fromLatin1(c.path)};
        EXPECT_EQ(rig.messages, c.found ? QStringList{} : message) << c.path;
    }
}

TEST(FtpNavigator, AWalkThatCannotGoOnEndsWithTheMessageAndThePathAsText)
{
    FtpSessionRig rig;
    ASSERT_TRUE(rig.Connect()) << rig.server->Error().toStdString();
    // Listed at the connect, gone on the server since: its own listing fails.
    ASSERT_TRUE(QDir(rig.root + QStringLiteral("/Docs")).removeRecursively());
    const char* paths[] = {
        "/Docs/x",         // a listing that fails
        "/nowhere %s%n",   // no such item; the path is shown as text
        "/a/file.txt/x",   // a file before the end
        "relative",
    };
    for (const char* path : paths) {
        rig.messages.clear();
        EXPECT_FALSE(rig.Walk(QString::fromLatin1(path))) << path;
        EXPECT_EQ(rig.messages, QStringList{QStringLiteral("Failed to open item:\n") + QString::fromLatin1(path)});
        EXPECT_FALSE(rig.docker->Navigator().IsWalking());
    }
}

TEST(FtpNavigator, ASecondWalkReplacesTheFirstAndDisconnectingEndsOne)
{
    FtpSessionRig rig;
    ASSERT_TRUE(rig.Connect()) << rig.server->Error().toStdString();
    rig.docker->NavigateTo(QStringLiteral("/a/b/c"));
    ASSERT_TRUE(rig.docker->Navigator().IsWalking());  // waits for the listing of /a
    EXPECT_TRUE(rig.Walk(QStringLiteral("/docs")));
    EXPECT_EQ(rig.finished, std::vector<bool>{true});  // the first walk ended without a word
    EXPECT_EQ(rig.SelectedPath(), "/docs");
    // Its listing still arrives and moves nothing.
    ASSERT_TRUE(UiWait::Until([&] { return rig.state->Tasks().empty() && !rig.docker->HasListingUnderWay(); }));
    EXPECT_EQ(rig.SelectedPath(), "/docs");
    EXPECT_TRUE(rig.messages.isEmpty());

    rig.docker->NavigateTo(QStringLiteral("/a/b/c"));
    rig.docker->Disconnect();
    ASSERT_TRUE(UiWait::Until([&] { return !rig.docker->HasSession(); }));
    EXPECT_EQ(rig.finished, (std::vector<bool>{true, false}));
    EXPECT_EQ(rig.messages, QStringList{"Failed to open item:\n/a/b/c"});
}

TEST(FtpNavigator, ClosingThePanelMidWalkLeavesNothingBehind)
{
    FtpSessionRig rig;
    ASSERT_TRUE(rig.Connect()) << rig.server->Error().toStdString();
    rig.docker->NavigateTo(QStringLiteral("/a/b/c"));
    ASSERT_TRUE(rig.docker->Navigator().IsWalking());
    rig.docker.reset();
    ASSERT_TRUE(UiWait::Until([&] { return rig.state->Tasks().empty(); }));
    EXPECT_TRUE(rig.finished.empty());
    EXPECT_TRUE(rig.messages.isEmpty());
    // A new panel walks at once.
    ASSERT_TRUE(UiWait::Until([&] { return rig.state->disconnectEvent.available() == 1; }));
    ASSERT_TRUE(rig.Connect());
    EXPECT_TRUE(rig.Walk(QStringLiteral("/a/b")));
    EXPECT_EQ(rig.SelectedPath(), "/a/b");
}
