// The FTP Explorer against a real FTP server: connect off the UI thread, the tree, a failed connect.
#include "FtpExplorer/model/FileObject.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/tasks/FtpState.h"
#include "FtpExplorer/ui/FTPDocker.h"
#include "FtpExplorer/ui/FTPTreeview.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "platform/MessageBox.h"
#include "tests/FtpExplorer/servers/TestServers.h"
#include "tests/support/UiWait.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace TestServers;

namespace {

struct ExplorerRig {
    QTemporaryDir dir;
    QString root = dir.filePath(QStringLiteral("root"));
    AppSettings settings;
    SettingsScope scope{settings};
    std::unique_ptr<ServerProcess> server;
    std::shared_ptr<FtpState> state = FtpState::Create();
    QStringList messages;
    Platform::MessageBoxAnswerer previous;

    ExplorerRig()
    {
        QDir().mkpath(root + QStringLiteral("/docs"));
        WriteFile(root + QStringLiteral("/a %s.txt"), QByteArray("hello"));
        server = std::make_unique<ServerProcess>(
            Python(), QStringList{ScriptPath(QStringLiteral("ftp_server.py")), "--root", root, "--log",
                                  dir.filePath(QStringLiteral("commands.log"))});
        settings.ftp.cacheDirectory = dir.filePath(QStringLiteral("cache"));
        settings.ftp.timeout = 3;
        FtpSite::SetPasswordPrompt([](const FTPSiteInfo&) { return std::optional<QString>(QStringLiteral("secret")); });
        previous = Platform::SetMessageBoxAnswerer([this](const Platform::MessageBoxRequest& request) {
            messages << request.text;
            return 1;
        });
    }
    ~ExplorerRig()
    {
        Platform::SetMessageBoxAnswerer(previous);
        FtpSite::SetPasswordPrompt(nullptr);
    }
    FTPSiteInfo Profile(const QString& label, int port) const
    {
        FTPSiteInfo info(label);
        info.host = QStringLiteral("127.0.0.1");
        info.port = port;
        info.user = QStringLiteral("qdx");
        return info;
    }
};

QStringList ChildNames(const FileObject* folder)
{
    QStringList names;
    for (int i = 0; folder && i < folder->GetChildCount(); ++i)
        names << folder->GetChild(i)->GetName();
    return names;
}

} // namespace

TEST(FTPDocker, ConnectShowsTheSiteTreeAndTheSiteInTheCaption)
{
    ExplorerRig rig;
    ASSERT_GT(rig.server->Port(), 0) << rig.server->Error().toStdString();
    CFTPDocker docker(rig.state);
    docker.ConnectProfile(rig.Profile(QStringLiteral("local <site>"), rig.server->Port()));
    ASSERT_TRUE(UiWait::Until([&] { return docker.Root() && docker.Root()->GetTreeItem() && !docker.Root()->needsListing; }));
    EXPECT_EQ(docker.windowTitle(), "FTP Explorer - local <site>");
    EXPECT_EQ(ChildNames(docker.Root()), QStringList({"docs", "a %s.txt"}));
    EXPECT_EQ(docker.Root()->GetTreeItem()->childCount(), 2);
    EXPECT_TRUE(docker.IsConnected());
    EXPECT_TRUE(docker.Action(40103)->isEnabled());  // the root folder is selected

    docker.Disconnect();
    ASSERT_TRUE(UiWait::Until([&] { return !docker.HasSession(); }));
    EXPECT_EQ(docker.Tree().topLevelItemCount(), 0);
    EXPECT_EQ(docker.windowTitle(), "FTP Explorer");
    EXPECT_FALSE(docker.Action(40103)->isEnabled());
    EXPECT_TRUE(rig.messages.isEmpty());
}

TEST(FTPDocker, AFailedConnectResetsTheSessionAndANewConnectStartsAtOnce)
{
    ExplorerRig rig;
    ASSERT_GT(rig.server->Port(), 0) << rig.server->Error().toStdString();
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int closedPort = closed.serverPort();
    closed.close();

    CFTPDocker docker(rig.state);
    docker.ConnectProfile(rig.Profile(QStringLiteral("gone"), closedPort));
    ASSERT_TRUE(UiWait::Until([&] { return !docker.HasSession(); }));
    EXPECT_EQ(rig.messages, QStringList({"[FTP] Could not connect to server!"}));
    EXPECT_EQ(docker.Tree().topLevelItemCount(), 0);

    docker.ConnectProfile(rig.Profile(QStringLiteral("here"), rig.server->Port()));
    ASSERT_TRUE(UiWait::Until([&] { return docker.Root() && !docker.Root()->needsListing; }));
    EXPECT_EQ(docker.windowTitle(), "FTP Explorer - here");
    docker.Disconnect();
    ASSERT_TRUE(UiWait::Until([&] { return !docker.HasSession(); }));
}
