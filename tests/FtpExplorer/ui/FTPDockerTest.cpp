// The FTP Explorer against a real FTP server: connect off the UI thread, the tree, a failed connect.
#include "FtpExplorer/model/FileObject.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/tasks/FtpState.h"
#include "FtpExplorer/ui/FTPDocker.h"
#include "FtpExplorer/ui/FTPTreeview.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/document/Document.h"
#include "core/fileaccess/FileAccess.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "platform/MessageBox.h"
#include "tests/FtpExplorer/servers/TestServers.h"
#include "tests/FtpExplorer/ui/NamePrompt.h"
#include "tests/FtpExplorer/tasks/TestFtpState.h"
#include "tests/support/UiWait.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTcpServer>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace TestServers;

namespace {

// Opens files as documents of its own and remembers the status text.
class RecordingFrame : public NullMainFrame {
public:
    // A path that is already open becomes the active document again and gets no second one, so
    // docs.size() counts different files.
    bool OpenFile(const QString& path, const CmdLinePos&) override
    {
        for (const auto& doc : docs)
            if (doc->GetPathName() == path)
                return (active = doc.get()) != nullptr;
        docs.push_back(std::make_unique<CDocument>(DocSaved, path, true));
        active = docs.back().get();
        return true;
    }
    CDocument* GetActiveDocument() const override { return active; }
    void SetStatusText(int, const QString& text) override { status = text; }

    std::vector<std::unique_ptr<CDocument>> docs;
    CDocument* active = nullptr;
    QString status;
};

// The members depend on each other in this order: root on dir, scope on settings, frameScope on
// frame. They are destroyed in reverse, so each scope ends before the object it refers to.
struct ExplorerRig {
    QTemporaryDir dir;
    QString root = dir.filePath(QStringLiteral("root"));
    AppSettings settings;
    SettingsScope scope{settings};
    std::unique_ptr<ServerProcess> server;
    std::shared_ptr<FtpState> state = TestFtpState();
    QStringList messages;
    // The reply to every box that offers more than OK. A test sets it to IdNo to decline.
    int answer = Platform::IdYes;
    Platform::MessageBoxAnswerer previous;
    RecordingFrame frame;
    ServiceScope<IMainFrame> frameScope{frame};

    ExplorerRig()
    {
        QDir().mkpath(root + QStringLiteral("/docs"));
        // The name holds a space and a %s, so code that splits it or takes it for a format string
        // breaks the tests.
        WriteFile(root + QStringLiteral("/a %s.txt"), QByteArray("hello"));
        server = std::make_unique<ServerProcess>(
            Python(), QStringList{ScriptPath(QStringLiteral("ftp_server.py")), "--root", root, "--log",
                                  dir.filePath(QStringLiteral("commands.log"))});
        // The cache lies in the rig's own folder, so the tests never write to the user's cache and
        // each starts with an empty one.
        settings.ftp.cacheDirectory = dir.filePath(QStringLiteral("cache"));
        settings.ftp.timeout = 3;
        FtpSite::SetPasswordPrompt([](const FTPSiteInfo&) { return std::optional<QString>(QStringLiteral("secret")); });
        previous = Platform::SetMessageBoxAnswerer([this](const Platform::MessageBoxRequest& request) {
            messages << request.text;
            // A box with only an OK button gets OK, whatever answer says.
            return request.buttons == Platform::MessageButtons::Ok ? static_cast<int>(Platform::IdOk) : answer;
        });
    }
    ~ExplorerRig()
    {
        // The answerer refers to this rig, so it must be replaced before the rig goes.
        Platform::SetMessageBoxAnswerer(previous);
        FtpSite::SetPasswordPrompt(nullptr);
    }
    // Connects and waits for the root's listing.
    void Connect(CFTPDocker& docker)
    {
        // A port of 0 means that the server did not start; Error() then says why.
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        docker.ConnectProfile(Profile(QStringLiteral("pyftpdlib"), server->Port()));
        // The root node can be there before its children, so the wait goes on until its listing
        // has come in.
        ASSERT_TRUE(UiWait::Until([&] { return docker.Root() && !docker.Root()->needsListing; }));
    }
    static void Disconnect(CFTPDocker& docker)
    {
        docker.Disconnect();
        // The session may end only after Disconnect() has returned, so the event loop runs until
        // it is gone.
        ASSERT_TRUE(UiWait::Until([&] { return !docker.HasSession(); }));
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
    // The loop condition also covers a null folder, which gives an empty list.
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
    // The angle brackets check that the caption shows the label as plain text.
    docker.ConnectProfile(rig.Profile(QStringLiteral("local <site>"), rig.server->Port()));
    ASSERT_TRUE(UiWait::Until([&] { return docker.Root() && docker.Root()->GetTreeItem() && !docker.Root()->needsListing; }));
    EXPECT_EQ(docker.windowTitle(), "FTP Explorer - local <site>");
    // Folders come before files: by name alone "a %s.txt" would stand first.
    EXPECT_EQ(ChildNames(docker.Root()), QStringList({"docs", "a %s.txt"}));
    EXPECT_EQ(docker.Root()->GetTreeItem()->childCount(), 2);
    EXPECT_TRUE(docker.IsConnected());
    EXPECT_TRUE(docker.Action(40103)->isEnabled());  // the root folder is selected

    docker.Disconnect();
    ASSERT_TRUE(UiWait::Until([&] { return !docker.HasSession(); }));
    EXPECT_EQ(docker.Tree().topLevelItemCount(), 0);
    EXPECT_EQ(docker.windowTitle(), "FTP Explorer");
    EXPECT_FALSE(docker.Action(40103)->isEnabled());
    // A connect and a disconnect that both work show no box.
    EXPECT_TRUE(rig.messages.isEmpty());
}

TEST(FTPDocker, ToolBarSiteMenuAndTabShowTheirPictures)
{
    AppSettings settings;
    SettingsScope scope{settings};
    settings.ftp.profiles = {FTPSiteInfo(QStringLiteral("plain")), FTPSiteInfo(QStringLiteral("secure"))};
    // Only the protocol differs in kind, so it alone can give the second site another picture in
    // the menu.
    settings.ftp.profiles[1].protocol = 1;
    CFTPDocker docker(TestFtpState());
    EXPECT_EQ(docker.GetContainer()->GetTabIcon(), 139);
    QList<QImage> pictures;
    for (int id : {40003, 50071, 40135, 40004, 40103}) {
        ASSERT_FALSE(docker.Action(id)->icon().isNull()) << id;
        // Icons are compared as 16 by 16 images, because two QIcon objects cannot be compared by
        // what they show.
        pictures << docker.Action(id)->icon().pixmap(16, 16).toImage();
    }
    EXPECT_NE(pictures.front(), pictures.back());  // one picture per button, not the first one repeated

    QMenu menu;
    docker.FillSiteMenu(menu);
    QList<QImage> icons;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        ASSERT_FALSE(action->icon().isNull()) << action->text().toStdString();
        icons << action->icon().pixmap(16, 16).toImage();
    }
    ASSERT_EQ(icons.size(), 4);  // Disconnect, Site Manager..., the plain site, the secure site
    EXPECT_NE(icons[2], icons[3]);
}

TEST(FTPDocker, AFailedConnectResetsTheSessionAndANewConnectStartsAtOnce)
{
    ExplorerRig rig;
    ASSERT_GT(rig.server->Port(), 0) << rig.server->Error().toStdString();
    // Gives a port on which nothing listens: the system picks a free one, its number is kept and
    // the socket is closed again.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int closedPort = closed.serverPort();
    closed.close();

    CFTPDocker docker(rig.state);
    docker.ConnectProfile(rig.Profile(QStringLiteral("gone"), closedPort));
    ASSERT_TRUE(UiWait::Until([&] { return !docker.HasSession(); }));
    // Exactly one box for one failed connect, although the session is reset as well.
    ASSERT_EQ(rig.messages.size(), 1);
    // The box says why.
    EXPECT_TRUE(rig.messages[0].startsWith(QStringLiteral("[FTP] Could not connect to server!\ngone (ftp://qdx@127.0.0.1:%1)\n\nCould not reach the server: ")
                                               .arg(closedPort)))
        << rig.messages[0].toStdString();
    EXPECT_EQ(docker.Tree().topLevelItemCount(), 0);

    // The same docker connects again with no step in between, so the failed attempt must have left
    // nothing behind that blocks it.
    docker.ConnectProfile(rig.Profile(QStringLiteral("here"), rig.server->Port()));
    ASSERT_TRUE(UiWait::Until([&] { return docker.Root() && !docker.Root()->needsListing; }));
    EXPECT_EQ(docker.windowTitle(), "FTP Explorer - here");
    docker.Disconnect();
    ASSERT_TRUE(UiWait::Until([&] { return !docker.HasSession(); }));
}

namespace {

// The first child of that name, or null when there is none or the folder itself is null. A new
// listing replaces the children, so the pointer is good only until then.
FileObject* Child(const FileObject* folder, const QString& name)
{
    for (int i = 0; folder && i < folder->GetChildCount(); ++i)
        if (folder->GetChild(i)->GetName() == name)
            return folder->GetChild(i);
    return nullptr;
}

// Runs the command on the node and waits until its task and the listing after it have ended.
void RunOn(ExplorerRig& rig, CFTPDocker& docker, FileObject* node, int command)
{
    ASSERT_NE(node, nullptr);
    // The command works on the selected node, so the selection comes first.
    docker.Tree().SetSelectedObject(node);
    docker.OnCommand(command);
    // Between the end of the operation and the start of its listing the task list can be empty, so
    // the listing is asked about as well.
    ASSERT_TRUE(UiWait::Until([&] { return rig.state->Tasks().empty() && !docker.HasListingUnderWay(); }));
}

// Connects and opens "/a %s.txt" from the cache; its remote path.
QString OpenRemoteFile(ExplorerRig& rig, CFTPDocker& docker)
{
    rig.Connect(docker);
    const QString remote = Child(docker.Root(), QStringLiteral("a %s.txt"))->GetPath();
    // EXPECT_ here, because ASSERT_ cannot be used in a function that returns a value. The callers
    // check the active document themselves.
    EXPECT_TRUE(docker.DownloadFile(remote));
    EXPECT_TRUE(UiWait::Until([&] { return rig.frame.active != nullptr; }));
    return remote;
}

} // namespace

TEST(FTPDocker, AFailedConnectSaysWhyInTheBox)
{
    ExplorerRig rig;
    // Made once for the process and kept, as the table below needs several of them.
    static const Certificates certs;
    ASSERT_TRUE(certs.ok);
    QTemporaryDir dir;
    const QString hostKeys = dir.filePath(QStringLiteral("known_hosts"));
    // The system completes the connection for a listening socket even though the test never takes
    // it up, so the client connects and then waits for a greeting.
    QTcpServer silent;   // accepts, never greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    struct Case {
        const char* what;
        const char* server;   // "ftps:<certificate>", "ftp", "silent", "sftp"
        const char* password;
        bool changedKey;      // SFTP: another key is stored for the host
        // Each part must occur in the last box, after the line that names the site.
        QStringList expected; // in the box
    };
    const Case cases[] = {
        {"certificate for another host", "ftps:other", "secret", false, {"The server certificate is not valid for this host"}},
        {"expired certificate", "ftps:expired", "secret", false, {"The server certificate has expired."}},
        {"self-signed certificate", "ftps:self", "secret", false, {"The server certificate is not trusted"}},
        {"login refused", "ftp", "wrong", false, {"The server refused the login"}},
        {"no answer", "silent", "secret", false, {"The connection timed out"}},
        {"changed host key", "sftp", "secret", true, {"The host key of the server has changed", "Stored key: SHA256:", "Offered key: SHA256:"}},
        {"unknown host key, Enter pressed", "sftp", "secret", false, {"The host key of the server was not accepted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString kind = QString::fromLatin1(c.server);
        QStringList arguments;
        // Kept aside, because a known-hosts line also needs the server's port, which is known only
        // after the start.
        QByteArray storedKey;   // the other key's known-hosts fields
        FTPSiteInfo profile = rig.Profile(QString::fromLatin1(c.what), 0);
        if (kind.startsWith(u"ftps:")) {
            // The text after "ftps:" names the files: "ftps:expired" gives expired.crt and
            // expired.key.
            const QString stem = kind.mid(5);
            arguments = {ScriptPath(QStringLiteral("ftp_server.py")), "--root", rig.root, "--log", dir.filePath(QStringLiteral("log")),
                         "--cert", certs.File(stem + ".crt"), "--key", certs.File(stem + ".key"), "--tls", "explicit"};
            profile.protocol = 1;
            profile.host = QStringLiteral("localhost");
            // With the test authority given, a certificate signed by it can fail for its date or
            // its host and not for an unknown issuer.
            profile.caFile = certs.File(QStringLiteral("ca.crt"));
        } else if (kind == u"ftp") {
            profile.port = rig.server->Port();
        } else if (kind == u"silent") {
            profile.port = silent.serverPort();
        } else {
            arguments = {ScriptPath(QStringLiteral("sftp_server.py")), "--root", rig.root, "--hostkey", dir.filePath(QStringLiteral("hostkey")),
                         "--methods", "password", "--count", dir.filePath(QStringLiteral("count"))};
            profile.protocol = 3;
            profile.knownHostsFile = hostKeys;
            // Each SFTP case starts without a known host, so the changed key of one case cannot
            // reach the next.
            QFile::remove(hostKeys);
            if (c.changedKey) {
                const QString other = dir.filePath(QStringLiteral("otherkey"));
                // ssh-keygen asks before it replaces an existing file, and nobody would answer.
                QFile::remove(other);
                ASSERT_TRUE(TestServers::Run(QStringLiteral("ssh-keygen"), {"-q", "-t", "ed25519", "-N", "", "-f", other}, dir.path()));
                // A public key file holds the type, the key and a comment, parted by spaces. A
                // known-hosts line needs the first two.
                const QList<QByteArray> fields = ReadAll(other + QStringLiteral(".pub")).split(' ');
                ASSERT_GE(fields.size(), 2);
                storedKey = fields[0] + ' ' + fields[1];
            }
        }
        std::unique_ptr<ServerProcess> server;
        // The "ftp" and "silent" cases have no arguments: they use the rig's server and the silent
        // socket.
        if (!arguments.isEmpty()) {
            server = std::make_unique<ServerProcess>(Python(), arguments);
            if (server->Port() == 0)
                GTEST_SKIP() << "the test server did not start here: " << qPrintable(server->Error());
            profile.port = server->Port();
            if (!storedKey.isEmpty()) {
                // For a port other than 22 the host is written in brackets with its port, so the
                // stored key is found for this very server.
                ASSERT_TRUE(WriteFile(hostKeys, "[127.0.0.1]:" + QByteArray::number(profile.port) + ' ' + storedKey + '\n'));
            }
        }
        // pyftpdlib answers a refused login only after 3 seconds.
        rig.settings.ftp.timeout = kind == u"silent" ? 2 : 6;
        const QString password = QString::fromLatin1(c.password);
        FtpSite::SetPasswordPrompt([password](const FTPSiteInfo&) { return std::optional<QString>(password); });
        std::vector<Platform::MessageBoxRequest> boxes;
        // Takes the place of the rig's answerer for this case only. It keeps the whole request,
        // because the default button is checked too.
        const Platform::MessageBoxAnswerer previous = Platform::SetMessageBoxAnswerer([&boxes](const Platform::MessageBoxRequest& request) {
            boxes.push_back(request);
            // Enter: the box's default button.
            return request.defaultButton != 0 ? request.defaultButton
                                               : static_cast<int>(request.buttons == Platform::MessageButtons::YesNo ? Platform::IdYes : Platform::IdOk);
        });
        CFTPDocker docker(rig.state);
        docker.ConnectProfile(profile);
        EXPECT_TRUE(UiWait::Until([&] { return !docker.HasSession(); }));
        // Put back before the assertions, which can leave the test while the lambda still refers
        // to boxes.
        Platform::SetMessageBoxAnswerer(previous);
        ASSERT_FALSE(boxes.empty());
        // The last box tells of the failure; with an unknown host key a question comes before it.
        const QString text = boxes.back().text;
        // The site is named: two sites may share a host.
        EXPECT_TRUE(text.startsWith(QStringLiteral("[FTP] Could not connect to server!\n%1\n\n").arg(FtpSite::KeyOf(profile))))
            << text.toStdString();
        for (const QString& part : c.expected)
            EXPECT_TRUE(text.contains(part)) << text.toStdString();
        if (QString::fromLatin1(c.what).startsWith(u"unknown host key")) {
            // First the question about the key, then the failure. The question's default is No, so
            // pressing Enter refuses the key and ends the connect.
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[0].defaultButton, static_cast<int>(Platform::IdNo));
            EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("its ssh-ed25519 host key"))) << boxes[0].text.toStdString();
        }
    }
    FtpSite::SetPasswordPrompt([](const FTPSiteInfo&) { return std::optional<QString>(QStringLiteral("secret")); });
}

TEST(FTPDocker, AConnectInProgressIsCancelledByDisconnect)
{
    ExplorerRig rig;
    QTcpServer silent;   // accepts, never greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // A timeout far beyond the wait below: only the disconnect can end the session within it.
    rig.settings.ftp.timeout = 3600;
    CFTPDocker docker(rig.state);
    docker.ConnectProfile(rig.Profile(QStringLiteral("silent"), silent.serverPort()));
    QMenu menu;
    docker.FillSiteMenu(menu);
    // The same button connects and disconnects, so it has to stay usable while the connect is
    // still running.
    ASSERT_TRUE(docker.Action(40003)->isEnabled()) << "the Connect/Disconnect button while connecting";
    ASSERT_TRUE(menu.actions().at(0)->isEnabled()) << "Disconnect while connecting";
    // Item 1 is Disconnect, the first action of the menu just filled.
    docker.ChooseSiteMenuItem(1);
    ASSERT_TRUE(UiWait::Until([&] { return !docker.HasSession(); }, 60000));
    // The user ended the connect, so it is not reported as a failure.
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join(u'|').toStdString();
}

// Each row starts one command against a server that cannot answer, disconnects and checks that no
// failure box follows the command's own questions.
TEST(FTPDocker, AFolderOrFileOperationStoppedByDisconnectShowsNoBox)
{
    ExplorerRig rig;
    // Only the disconnect can end an operation on the stopped server within the test.
    rig.settings.ftp.timeout = 3600;
    CFTPDocker docker(rig.state);
    const struct {
        const char* name;
        const char* node;
        int command;
        bool named;        // asks for a name first
        QStringList boxes;   // the questions before it; nothing after
    } rows[] = {
        {"new folder", "docs", 50062, true, {}},
        {"rename", "a %s.txt", 50068, true, {}},
        {"delete file", "a %s.txt", 50058, false, {"Are you sure you want to delete the file %1?"}},
        {"delete folder", "docs", 50057, false, {"Are you sure you want to delete the directory %1?"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The row before left the server stopped, and it has to run again to accept a connect.
        rig.server->Signal(SIGCONT);
        rig.Connect(docker);
        rig.messages.clear();
        // Stopped only after the listing is in: the connection stays open, but the next request
        // gets no answer.
        rig.server->Signal(SIGSTOP);
        if (row.named)
            AnswerNamePrompt(QStringLiteral("made"));
        // Looked up anew in each row, because every connect builds a new tree.
        docker.Tree().SetSelectedObject(Child(docker.Root(), QString::fromUtf8(row.node)));
        docker.OnCommand(row.command);
        // The command has started its task, which cannot have ended while the server is stopped.
        ASSERT_FALSE(rig.state->Tasks().empty());
        // Taken before the disconnect, while the node and the session can still be asked.
        const QString shown = docker.SiteFile(Child(docker.Root(), QString::fromUtf8(row.node))->GetPath());
        ExplorerRig::Disconnect(docker);
        QStringList boxes;
        for (const QString& box : row.boxes)
            boxes << box.arg(shown);
        // For "new folder" and "rename" the list is empty; for the deletes it holds just the
        // question.
        EXPECT_EQ(rig.messages, boxes) << rig.messages.join(u'|').toStdString();
    }
}

TEST(FTPDocker, ARefusedTransferSaysWhyInTheBox)
{
    ExplorerRig rig;
    QTemporaryDir local;
    // A link to a file that does not exist. The upload to it must be refused with a reason and
    // must not create the target.
    ASSERT_TRUE(QFile::link(QStringLiteral("missing"), rig.root + QStringLiteral("/dangling")));
    const QString file = local.filePath(QStringLiteral("up.txt"));
    ASSERT_TRUE(WriteFile(file, "text"));
    CFTPDocker docker(rig.state);
    rig.Connect(docker);
    const struct {
        bool upload;
        QString remote;
        // The download's text includes the start of the server's own reply, 550. The upload's
        // reason is made on this side.
        QString box;   // its start; the server's or the local reason follows
        QString reason;
    } cases[] = {
        {false, QStringLiteral("/missing.txt"), QStringLiteral("[FTP] Failed to download file: %1!\n\n550 ").arg(docker.SiteFile("/missing.txt")),
         QString()},
        {true, QStringLiteral("/dangling"), QStringLiteral("Failed to upload file: %1 to %2!\n\n").arg(file, docker.SiteFile("/dangling")),
         QStringLiteral("which the server does not show")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote.toStdString());
        rig.messages.clear();
        // True only says that the transfer was started. The refusal comes later in a box, which
        // the next line waits for.
        ASSERT_TRUE(c.upload ? docker.UploadFile(file, c.remote, false) : docker.DownloadFile(c.remote, local.path(), true));
        ASSERT_TRUE(UiWait::Until([&] { return !rig.messages.isEmpty(); }));
        EXPECT_TRUE(rig.messages.first().startsWith(c.box)) << rig.messages.first().toStdString();
        EXPECT_TRUE(rig.messages.first().contains(c.reason)) << rig.messages.first().toStdString();
        // The box names the file once: the reason below it does not name it again.
        EXPECT_EQ(rig.messages.first().count(c.remote), 1) << rig.messages.first().toStdString();
    }
    ExplorerRig::Disconnect(docker);
}

TEST(FTPDocker, FolderAndFileOperationsListTheFolderAgainOnlyWhenTheyWork)
{
    ExplorerRig rig;
    WriteFile(rig.root + QStringLiteral("/docs/old.txt"), "x");
    QDir().mkpath(rig.root + QStringLiteral("/docs/empty"));
    CFTPDocker docker(rig.state);
    rig.Connect(docker);
    FileObject* docs = Child(docker.Root(), QStringLiteral("docs"));
    // The root's listing brings only "docs" itself; old.txt and empty become nodes when this one
    // has come in.
    docker.RequestListing(docs->GetPath());
    ASSERT_TRUE(UiWait::Until([&] { return !docs->needsListing; }));

    AnswerNamePrompt(QStringLiteral("made"));
    // 50062 is New Folder. RunOn() also waits for the listing that follows, so the new node can be
    // looked up at once.
    RunOn(rig, docker, docs, 50062);
    EXPECT_TRUE(QFileInfo(rig.root + QStringLiteral("/docs/made")).isDir());
    EXPECT_NE(Child(docs, QStringLiteral("made")), nullptr);

    AnswerNamePrompt(QStringLiteral("new.txt"));
    // 50068 renames a file. The node is looked up at each call, because the listing before has
    // replaced the children of docs; docs itself stays.
    RunOn(rig, docker, Child(docs, QStringLiteral("old.txt")), 50068);
    EXPECT_TRUE(QFileInfo::exists(rig.root + QStringLiteral("/docs/new.txt")));
    EXPECT_NE(Child(docs, QStringLiteral("new.txt")), nullptr);

    // 50057 deletes a folder and the 50058 below a file. Each asks first, and the rig answers Yes.
    RunOn(rig, docker, Child(docs, QStringLiteral("empty")), 50057);
    EXPECT_FALSE(QFileInfo::exists(rig.root + QStringLiteral("/docs/empty")));
    RunOn(rig, docker, Child(docs, QStringLiteral("new.txt")), 50058);
    EXPECT_FALSE(QFileInfo::exists(rig.root + QStringLiteral("/docs/new.txt")));
    // Only the two deletes asked, in the order they were run; creating and renaming showed no box.
    EXPECT_EQ(rig.messages, QStringList({QStringLiteral("Are you sure you want to delete the directory %1?").arg(docker.SiteFile(docs->GetPath() + QStringLiteral("/empty"))),
                                         QStringLiteral("Are you sure you want to delete the file %1?").arg(docker.SiteFile(docs->GetPath() + QStringLiteral("/new.txt")))}));

    // Failures: the server's refusal is shown with the path, and nothing is listed again.
    rig.messages.clear();
    // The folder was made above, so the server refuses the same name now.
    AnswerNamePrompt(QStringLiteral("made"));
    RunOn(rig, docker, docs, 50062);
    const QString made = docs->GetPath() + QStringLiteral("/made");
    ASSERT_EQ(rig.messages.size(), 1);
    EXPECT_TRUE(rig.messages[0].startsWith(QStringLiteral("Failed to create directory %1!\n\n550 ").arg(docker.SiteFile(made))))
        << rig.messages[0].toStdString();
    // A name that is not one plain name is refused before any task.
    rig.messages.clear();
    AnswerNamePrompt(QStringLiteral("../escape"));
    // No task is started, so the wait in RunOn() ends at once.
    RunOn(rig, docker, docs, 50062);
    EXPECT_EQ(rig.messages, QStringList({"\"../escape\" is not a valid name."}));
    // Under docs, "../escape" would have become a folder beside docs, directly in the root.
    EXPECT_FALSE(QFileInfo::exists(rig.root + QStringLiteral("/escape")));

    ExplorerRig::Disconnect(docker);
}

TEST(FTPDocker, RefreshFreesTheOldChildrenAndMovesASelectionInsideThemToTheFolder)
{
    ExplorerRig rig;
    WriteFile(rig.root + QStringLiteral("/docs/a.txt"), "a");
    CFTPDocker docker(rig.state);
    rig.Connect(docker);
    FileObject* docs = Child(docker.Root(), QStringLiteral("docs"));
    // Opening the folder in the tree asks for its listing, without a command.
    docs->GetTreeItem()->setExpanded(true);
    ASSERT_TRUE(UiWait::Until([&] { return Child(docs, QStringLiteral("a.txt")) != nullptr; }));
    // Written after the first listing, so b.txt can appear in the tree only through the second.
    WriteFile(rig.root + QStringLiteral("/docs/b.txt"), "b");

    // Refresh the folder, then select a file in it while the listing runs.
    docker.Tree().setCurrentItem(docs->GetTreeItem());
    docker.OnCommand(40103);
    // The old node is still in the tree while the listing runs, and it is freed when the new
    // children arrive.
    docker.Tree().setCurrentItem(Child(docs, QStringLiteral("a.txt"))->GetTreeItem());
    ASSERT_TRUE(UiWait::Until([&] { return Child(docs, QStringLiteral("b.txt")) != nullptr; }));
    // The selected node is gone, so the selection has moved to its folder, which outlives the
    // refresh.
    EXPECT_EQ(docker.Tree().SelectedObject(), docs);
    EXPECT_EQ(ChildNames(docs), QStringList({"a.txt", "b.txt"}));
    ExplorerRig::Disconnect(docker);
}

TEST(FTPDocker, TheContextMenuFollowsTheSelectedNode)
{
    ExplorerRig rig;
    CFTPDocker docker(rig.state);
    rig.Connect(docker);
    const auto texts = [&] {
        QStringList list;
        // An id of 0 is a separator and is shown as "-"; other items become their id and text,
        // such as "40103 Refresh".
        for (const auto& [id, text] : docker.ContextMenuItems())
            list << (id == 0 ? QStringLiteral("-") : QStringLiteral("%1 %2").arg(id).arg(text));
        return list;
    };
    docker.Tree().SetSelectedObject(Child(docker.Root(), QStringLiteral("docs")));
    EXPECT_EQ(texts(), QStringList({"50062 New Folder...", "50067 Rename...", "50057 Delete", "-", "40135 Upload File...", "-",
                                    "40103 Refresh", "-", "50053 Add To Favorites..."}));
    docker.Tree().SetSelectedObject(Child(docker.Root(), QStringLiteral("a %s.txt")));
    EXPECT_EQ(texts(), QStringList({"40004 Download...", "-", "50068 Rename...", "50058 Delete", "-",
                                    "50053 Add To Favorites..."}));
    // With nothing selected there is no menu at all.
    docker.Tree().SetSelectedObject(nullptr);
    EXPECT_TRUE(texts().isEmpty());
    ExplorerRig::Disconnect(docker);
}

TEST(FTPDocker, ADownloadOpensTheCacheCopyAsARemoteCopyAndAsksBeforeReplacingIt)
{
    ExplorerRig rig;
    CFTPDocker docker(rig.state);
    const QString remote = OpenRemoteFile(rig, docker);
    CDocument* doc = rig.frame.active;
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ReadAll(doc->GetPathName()), "hello");
    // Each site has its own folder in the cache, named by protocol, user, host and port, so equal
    // paths on two sites do not meet.
    EXPECT_TRUE(doc->GetPathName().startsWith(rig.dir.filePath(QStringLiteral("cache/ftp-qdx@127.0.0.1:%1/").arg(rig.server->Port()))));
    // Path and site together tell where the document belongs; its own path name is that of the
    // cache copy.
    EXPECT_EQ(doc->Location().path, remote);
    EXPECT_EQ(doc->Location().site, docker.SiteKey());

    // No to the question: nothing is downloaded, the copy keeps what it has.
    WriteFile(doc->GetPathName(), "local");
    // The copy now differs from the server's "hello", so an overwrite after this No would show in
    // its text.
    rig.answer = Platform::IdNo;
    EXPECT_FALSE(docker.DownloadFile(remote));
    EXPECT_EQ(rig.messages, QStringList({QStringLiteral("The cache copy of %1 exists, do you want to overwrite it?").arg(docker.SiteFile(remote))}));
    EXPECT_EQ(ReadAll(doc->GetPathName()), "local");
    // A path that climbs out of the cache gets no copy at all.
    EXPECT_FALSE(docker.DownloadFile(QStringLiteral("/../../evil")));
    // From the site's folder in the cache, "/../../evil" would lead two levels up, to "evil" in
    // the rig's folder.
    EXPECT_FALSE(QFileInfo::exists(rig.dir.filePath(QStringLiteral("evil"))));
    ExplorerRig::Disconnect(docker);
}

TEST(FTPDocker, EachTransferKeepsItsOwnFlags)
{
    ExplorerRig rig;
    QTemporaryDir chosen;
    CFTPDocker docker(rig.state);
    // A manual download and the upload of a save queued together: the download still asks before
    // opening (while the save waits), and the file in the user's folder is not taken for a remote copy.
    const QString remote = OpenRemoteFile(rig, docker);
    CDocument* copy = rig.frame.active;
    ASSERT_NE(copy, nullptr);
    // This text goes to the server with the save, and it is what the root holds at the end.
    WriteFile(copy->GetPathName(), "saved");
    rig.answer = Platform::IdNo;
    // With a folder of the user's and true as the third argument, the download asks before it
    // opens the file. This question is the one answered No.
    ASSERT_TRUE(docker.DownloadFile(remote, chosen.path(), true));
    QString reason;
    QString target = remote;
    // Queued while the download is under way: the flags of one transfer must not be taken for
    // those of the other.
    ASSERT_TRUE(docker.UploadSavedCopy(copy->GetPathName(), target, reason)) << qPrintable(reason);
    EXPECT_EQ(target, remote);
    ASSERT_TRUE(UiWait::Until([&] { return !rig.messages.isEmpty(); }));
    EXPECT_EQ(rig.messages, QStringList({QStringLiteral("%1 has been downloaded completely, would you like to open it?").arg(docker.SiteFile(remote))}));
    // Still only the cache copy, because the question about opening was answered No.
    EXPECT_EQ(rig.frame.docs.size(), 1u);
    EXPECT_EQ(rig.frame.status, QStringLiteral("Uploaded ") + docker.SiteFile(remote));
    EXPECT_EQ(ReadAll(rig.root + QStringLiteral("/a %s.txt")), "saved");

    rig.answer = Platform::IdYes;
    rig.messages.clear();
    ASSERT_TRUE(docker.DownloadFile(remote, chosen.path(), true));  // asks to overwrite, then to open
    // Both questions are answered Yes: the file is left from the first download, so it is
    // overwritten and then opened as a second document.
    ASSERT_TRUE(UiWait::Until([&] { return rig.frame.docs.size() == 2; }));
    EXPECT_EQ(rig.frame.active->GetPathName(), chosen.filePath(QStringLiteral("a %s.txt")));
    // Its bytes came from the site, but it lies in the user's folder, so a save stays there.
    EXPECT_TRUE(rig.frame.active->Location().IsLocal());
    ExplorerRig::Disconnect(docker);
}

TEST(FTPDocker, APipeOrAFolderIsNeitherUploadedNorReplaced)
{
    ExplorerRig rig;
    QTemporaryDir local;
    CFTPDocker docker(rig.state);
    rig.Connect(docker);
    const QString pipe = local.filePath(QStringLiteral("-pipe"));
    // Opening a pipe for reading waits for a writer, which would hang an upload, so it has to be
    // refused before it is opened.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Bears the name of the remote file, so the download's target below is a folder.
    QDir().mkpath(local.filePath(QStringLiteral("a %s.txt")));
    const struct {
        QString path;
        QString box;
    } uploads[] = {{pipe, pipe + QStringLiteral(" is not a readable file.")},
                   {local.path(), local.path() + QStringLiteral(" is not a readable file.")},
                   {local.filePath(QStringLiteral("missing")), local.filePath(QStringLiteral("missing")) + QStringLiteral(" is not a readable file.")}};
    // A pipe, a folder and a missing file get the same text, which starts with the local path.
    for (const auto& upload : uploads) {
        rig.messages.clear();
        EXPECT_FALSE(docker.UploadFile(upload.path, QStringLiteral("/docs"), true));
        EXPECT_EQ(rig.messages, QStringList{upload.box});
    }
    // A download whose target name is a folder of the user's replaces nothing.
    rig.messages.clear();
    EXPECT_FALSE(docker.DownloadFile(QStringLiteral("/a %s.txt"), local.path(), true));
    EXPECT_EQ(rig.messages, QStringList{local.filePath(QStringLiteral("a %s.txt")) +
                                        QStringLiteral(" exists and is not a file: it is not replaced.")});
    // All four were refused before a task was made, so nothing reached the server.
    EXPECT_TRUE(rig.state->Tasks().empty());
    ExplorerRig::Disconnect(docker);
}

TEST(FTPDocker, ADocumentLivesOnItsSiteAsItsCacheCopyWhileItsSessionIsOpen)
{
    ExplorerRig rig;
    CFTPDocker docker(rig.state);
    const QString remote = OpenRemoteFile(rig, docker);
    CDocument* doc = rig.frame.active;
    ASSERT_NE(doc, nullptr);
    const QString cachePath = doc->GetPathName();

    // Saved under another name, the new file is the user's; back at the copy, it is the site's again.
    const QString elsewhere = rig.dir.filePath(QStringLiteral("elsewhere.txt"));
    // The location follows the path name: any path other than the cache copy's is a local file,
    // and the way back restores the remote path.
    doc->SetPathName(elsewhere);
    EXPECT_TRUE(doc->Location().IsLocal());
    EXPECT_EQ(doc->Location().path, elsewhere);
    doc->SetPathName(cachePath);
    EXPECT_EQ(doc->Location().path, remote);

    // After its session ended nothing is written, here or there, and the reason says why.
    ExplorerRig::Disconnect(docker);
    QString reason;
    // No writer is handed out without a session. The reason is ready to be shown to the user.
    EXPECT_EQ(FileAccessFor(doc->Location()).OpenWrite(remote, reason), nullptr);
    EXPECT_TRUE(reason.startsWith(QStringLiteral("its site is not connected"))) << qPrintable(reason);
    QString target = remote;
    // The second way to write, the upload of a saved copy, is refused as well and starts no task.
    EXPECT_FALSE(docker.UploadSavedCopy(cachePath, target, reason));
    EXPECT_EQ(reason, QStringLiteral("its site is not connected"));
    EXPECT_TRUE(rig.state->Tasks().empty());
    // Neither the server's file nor the cache copy was touched by the two attempts.
    EXPECT_EQ(ReadAll(rig.root + QStringLiteral("/a %s.txt")), "hello");
    EXPECT_EQ(ReadAll(cachePath), "hello");
}

TEST(FTPDocker, ALargeFolderListedAgainWhileItsItemsComeInIsHandledOnlyWithAllItsItems)
{
    // Three passes of the event loop bring the items in, and the second listing comes while they do; more
    // files only add their making and removal on a busy machine.
    constexpr int kFiles = 3 * FTPTreeview::kItemsPerPass;
    ExplorerRig rig;
    QDir().mkpath(rig.root + QStringLiteral("/many"));
    for (int i = 0; i < kFiles; ++i) {
        QFile file(rig.root + QStringLiteral("/many/f%1").arg(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    CFTPDocker docker(rig.state);
    rig.Connect(docker);
    const QString path = Child(docker.Root(), QStringLiteral("many"))->GetPath();
    // How many items the folder had at each handled listing of it.
    std::vector<int> itemsWhenHandled;
    // Records at the moment of the signal, since a count taken after the waits would not show that
    // a listing was handled too early.
    QObject::connect(&docker, &CFTPDocker::ListingHandled, [&](const QString& listed, bool filled) {
        if (listed == path && filled)
            itemsWhenHandled.push_back(docker.FindFileObject(path)->GetTreeItem()->childCount());
    });
    docker.RequestListing(path);
    // Some items are in the tree by now and others are still to come, which is when the second
    // listing has to arrive.
    ASSERT_TRUE(UiWait::Until([&] { return docker.Tree().IsAddingChildren(); }));
    docker.RequestListing(path);  // its nodes replace the ones whose items are coming in
    ASSERT_TRUE(UiWait::Until([&] { return rig.state->Tasks().empty() && !docker.HasListingUnderWay(); }));
    // How often the folder is handled is left open, but it must be at least once, and each time
    // with all its items.
    ASSERT_FALSE(itemsWhenHandled.empty());
    for (int items : itemsWhenHandled)
        EXPECT_EQ(items, kFiles);
    QTreeWidgetItem* item = docker.FindFileObject(path)->GetTreeItem();
    ASSERT_EQ(item->childCount(), kFiles);
    // The last item must belong to the node now in the tree and not to one that the second listing
    // replaced.
    EXPECT_EQ(FTPTreeview::ObjectOf(item->child(kFiles - 1))->GetParent(), docker.FindFileObject(path));
}
