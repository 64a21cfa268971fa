// Editing a remote file through the main window against real servers: open from the tree, type, save, and
// the server's own file changes; a save whose upload fails leaves the document modified and says why.
#include "FtpExplorer/client/SFTPClient.h"
#include "FtpExplorer/client/FtpPathUtils.h"
#include "FtpExplorer/client/TransferProgress.h"
#include "FtpExplorer/model/FileObject.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/tasks/FtpState.h"
#include "FtpExplorer/tasks/FtpTaskThread.h"
#include "FtpExplorer/ui/FTPDocker.h"
#include "FtpExplorer/ui/FtpSession.h"
#include "FtpExplorer/ui/FTPTreeview.h"
#include "FtpExplorer/ui/FtpTaskListDocker.h"
#include "FtpExplorer/ui/FtpTaskListModel.h"
#include "FtpExplorer/ui/UploadWaitDialog.h"
#include "tests/FtpExplorer/ui/NamePrompt.h"
#include "core/util/BackgroundWork.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "editing/hex/HexEditView.h"
#include "core/util/StringHelpers.h"
#include "panels/FileList/FileListModel.h"
#include "frame/dialogs/UnsavedFilesList.h"
#include "frame/documents/DocumentManager.h"
#include "frame/documents/RecentFileList.h"
#include "frame/documents/RecentFilesMenu.h"
#include "panels/FileExplorer/FileExplorerDialog.h"
#include "panels/FileExplorer/ShellContextMenu.h"
#include "frame/tabs/FileTab.h"
#include "frame/tabs/FileTabbedMDI.h"
#include "frame/tabs/TabGroupArea.h"
#include "frame/panels/PanelManager.h"
#include "frame/splitview/SplitView.h"
#include "frame/statusbar/MyStatusBar.h"
#include "platform/FileNameBytes.h"
#include "platform/MessageBox.h"
#include "tests/FtpExplorer/servers/TestServers.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/stat.h>

using namespace TestServers;

namespace {

// The progress of a save's upload once it shows; null before.
CUploadWaitDialog* VisibleUploadWait()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<CUploadWaitDialog*>(widget); wait && wait->isVisible())
            return wait;
    return nullptr;
}

class RemoteEditing : public EmptyFrameTest {
protected:
    void SetUp() override
    {
        FtpSite::SetPasswordPrompt([this](const FTPSiteInfo&) { return std::optional<QString>(password); });
        previousAnswerer = Platform::SetMessageBoxAnswerer([this](const Platform::MessageBoxRequest& request) {
            boxes << request.text;
            defaultButtons.push_back(request.defaultButton);
            if (onBox)
                onBox(request.text);
            // Enter, where the test asks for it: the box's default button.
            if (pressEnter && request.defaultButton != 0)
                return request.defaultButton;
            return boxAnswer;
        });
        EmptyFrameTest::SetUp();
        // Panels reach the main window through the services, as the application installs it.
        frameService = std::make_unique<ServiceScope<IMainFrame>>(*frame);
        settings.ftp.cacheDirectory = cache.path();
        settings.ftp.timeout = 5;
    }
    void TearDown() override
    {
        if (docker && docker->HasSession()) {
            docker->Disconnect();
            UiWait::Until([this] { return !docker->HasSession(); });
        }
        frameService.reset();
        SetHostKeyDecider(nullptr);
        EmptyFrameTest::TearDown();
        Platform::SetMessageBoxAnswerer(previousAnswerer);
        FtpSite::SetPasswordPrompt(nullptr);
        for (const auto& [name, value] : oldEnvironment) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        if (!home.isEmpty() && home.startsWith(TestUserHome()))
            QDir(home).removeRecursively();
    }
    void SetEnvironment(const char* name, const QByteArray& value)
    {
        oldEnvironment.emplace_back(name, qgetenv(name));
        qputenv(name, value);
    }

    // The vsftpd tests' files live in the local test user's home, which the server logs in to.
    void PrepareVsftpdHome()
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "vsftpd logs in a local user: the test needs root to make one";
        if (!EnsureTestUser())
            GTEST_SKIP() << "could not make the local user " << TestUser;
        ASSERT_TRUE(certs.ok);
        // The session's TLS checks the server against the roots OpenSSL is pointed at.
        SetEnvironment("SSL_CERT_FILE", QFile::encodeName(certs.File(QStringLiteral("ca.crt"))));
        password = TestPassword();
        // One folder per process: other checkouts may run these tests at the same time.
        home = TestUserHome() + QStringLiteral("/qdx-remote-editing-%1").arg(QCoreApplication::applicationPid());
        QDir(home).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/docs")));
        GiveToTestUser(home);
        GiveToTestUser(home + QStringLiteral("/docs"));
    }

    FTPSiteInfo Profile(const QString& label, int port) const
    {
        FTPSiteInfo info(label);
        info.host = QStringLiteral("localhost");
        info.port = port;
        info.user = QString::fromLatin1(TestUser);
        info.protocol = 1;
        info.rootDir = home;
        return info;
    }
    // A file of the test user's on the server, as the server keeps it.
    void Put(const QString& name, const QByteArray& data)
    {
        ASSERT_TRUE(WriteFile(home + '/' + name, data));
        GiveToTestUser(home + '/' + name);
    }
    static void GiveToTestUser(const QString& path)
    {
        const passwd* user = getpwnam(TestUser);
        if (!path.startsWith(TestUserHome()))
            return;  // a server run by this user
        ASSERT_TRUE(user && ::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) == 0);
    }

    // Chooses the profile in the site menu, as the user does, and waits for the root's listing.
    void Connect(const std::vector<FTPSiteInfo>& profiles, int index)
    {
        settings.ftp.profiles = profiles;
        frame->SendCommand(CommandId::ShowFtpExplorer);
        docker = qobject_cast<CFTPDocker*>(frame->Panels().GetDockerByID(PanelFtpExplorer));
        ASSERT_NE(docker, nullptr);
        docker->ChooseSiteMenuItem(index + 4);
        ASSERT_TRUE(UiWait::Until([this] { return docker->Root() && !docker->Root()->needsListing; })) << Boxes();
    }
    QTreeWidgetItem* Item(QTreeWidgetItem* parentItem, const QString& name) const
    {
        for (int i = 0; parentItem && i < parentItem->childCount(); ++i)
            if (parentItem->child(i)->text(0) == name)
                return parentItem->child(i);
        return nullptr;
    }
    // Opens the folder's item (as its arrow does) and waits for its children.
    QTreeWidgetItem* Expand(QTreeWidgetItem* folderItem)
    {
        folderItem->setExpanded(true);
        UiWait::Until([folderItem] { return folderItem->childCount() > 0; });
        return folderItem;
    }
    // Selects the file's item and presses Enter; the document opened from the cache.
    CDocument* Open(QTreeWidgetItem* item)
    {
        docker->Tree().setCurrentItem(item);
        UiWait::SendKey(&docker->Tree(), Qt::Key_Return);
        const QString name = item->text(0);
        UiWait::Until([&] {
            CDocument* doc = frame->GetActiveDocument();
            return doc && doc->GetFileName() == name;
        });
        CDocument* doc = frame->GetActiveDocument();
        return doc && doc->GetFileName() == name ? doc : nullptr;
    }
    void Type(const QString& text)
    {
        CTextEditView* view = frame->GetActiveTextView();
        view->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(view, &press);
        }
    }
    void Save() { Trigger(CommandId::Save); }
    // Chooses the command in the item's menu, as the user does.
    void RunOnItem(QTreeWidgetItem* item, int command)
    {
        docker->Tree().setCurrentItem(item);
        docker->OnCommand(command);
    }
    // The text the active view shows.
    QByteArray Text() const
    {
        CTextEditView* view = frame->GetActiveTextView();
        return view->GetTextRangeA(0, view->GetLength());
    }
    // The box of a save that did not reach the server: the file on its site, then why.
    static QString SaveFailureBox(const CDocument* doc, const QString& why)
    {
        return QStringLiteral("Cannot write file:\n%1\n%2").arg(doc->ShownLocation(), why);
    }
    QString Status() const { return frame->GetStatusBar()->PartText(0); }
    std::string Boxes() const { return boxes.join(QStringLiteral(" | ")).toStdString(); }
    // The names in the folder on the server, temporary ones included.
    QStringList ServerNames(const QString& serverFolder) const
    {
        return QDir(serverFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // A pyftpdlib (protocol 0) or asyncssh (protocol 3) server on 127.0.0.1 serving the folder as "/" to
    // "qdx" with the password "secret"; more arguments go to the server.
    std::unique_ptr<ServerProcess> StartLocalServer(int protocol, const QString& root, const QStringList& more = {})
    {
        password = QStringLiteral("secret");
        const QString name = QFileInfo(root).fileName();
        // FTP over explicit (1) or implicit (2) TLS with the test CA's certificate (LocalProfile trusts it).
        const QStringList tls = protocol == 1 || protocol == 2
                                    ? QStringList{"--tls", protocol == 1 ? "explicit" : "implicit", "--cert",
                                                  certs.File(QStringLiteral("srv.crt")), "--key", certs.File(QStringLiteral("srv.key"))}
                                    : QStringList();
        if (protocol != 3)
            return std::make_unique<ServerProcess>(Python(), QStringList{ScriptPath(QStringLiteral("ftp_server.py")), "--root", root, "--log",
                                                                         serverDir.filePath(name + QStringLiteral(".log"))} + tls + more);
        // The accepted host key goes to a known-hosts file of this test's own.
        if (qgetenv("HOME") != QFile::encodeName(serverDir.filePath(QStringLiteral("home"))))
            SetEnvironment("HOME", QFile::encodeName(serverDir.filePath(QStringLiteral("home"))));
        SetHostKeyDecider([](const QString&, int, const QString&, const QString&) { return true; });
        return std::make_unique<ServerProcess>(Python(), QStringList{ScriptPath(QStringLiteral("sftp_server.py")), "--root", root, "--hostkey",
                                                                     serverDir.filePath(QStringLiteral("hostkey")), "--count",
                                                                     serverDir.filePath(name + QStringLiteral(".count"))} + more);
    }
    FTPSiteInfo LocalProfile(const QString& label, int protocol, int port) const
    {
        FTPSiteInfo profile(label);
        profile.host = QStringLiteral("127.0.0.1");
        profile.port = port;
        profile.user = QStringLiteral("qdx");
        profile.protocol = protocol;
        if (protocol == 1 || protocol == 2)
            profile.caFile = certs.File(QStringLiteral("ca.crt"));
        return profile;
    }
    // Ends a round of a table: the edits dropped, every document closed, the session over.
    void EndRound()
    {
        for (CDocument* doc : frame->Documents().Documents())
            doc->SetModified(false);
        Trigger(CommandId::CloseAll);
        docker->Disconnect();
        ASSERT_TRUE(UiWait::Until([this] { return !docker->HasSession(); }));
    }
    void Reconnect(const std::vector<FTPSiteInfo>& profiles, int index)
    {
        docker->Disconnect();
        ASSERT_TRUE(UiWait::Until([this] { return !docker->HasSession(); }));
        Connect(profiles, index);
    }

    Certificates certs;
    QTemporaryDir serverDir;
    QTemporaryDir cache;
    QString home;
    std::vector<std::pair<const char*, QByteArray>> oldEnvironment;
    QString password;
    QStringList boxes;
    std::vector<int> defaultButtons;   // of each box in boxes
    bool pressEnter = false;
    int boxAnswer = Platform::IdYes;   // to every box, unless Enter is pressed
    // Runs while a box is open, as the event loop of a modal box runs everything else.
    std::function<void(const QString&)> onBox;
    Platform::MessageBoxAnswerer previousAnswerer;
    CFTPDocker* docker = nullptr;
    std::unique_ptr<ServiceScope<IMainFrame>> frameService;
};

} // namespace

TEST_F(RemoteEditing, ASavedRemoteFileIsUploadedToItsServerFileWithNoTemporaryLeft)
{
    PrepareVsftpdHome();
    if (IsSkipped() || HasFatalFailure())
        return;
    Vsftpd server(serverDir, QStringLiteral("edit"), certs, Vsftpd::ExplicitTls);
    ASSERT_TRUE(server.Ready()) << server.Output().toStdString();
    Put(QStringLiteral("docs/notes.txt"), "first line\n");
    Connect({Profile(QStringLiteral("local vsftpd"), server.Port())}, 0);

    QTreeWidgetItem* docs = Expand(Item(docker->Root()->GetTreeItem(), QStringLiteral("docs")));
    CDocument* doc = Open(Item(docs, QStringLiteral("notes.txt")));
    ASSERT_NE(doc, nullptr) << Boxes();
    EXPECT_FALSE(doc->Location().IsLocal());
    EXPECT_EQ(doc->Location().path, home + QStringLiteral("/docs/notes.txt"));
    EXPECT_TRUE(doc->GetPathName().startsWith(cache.path() + '/'));

    // The save is done when the server has the file: the upload is its commit.
    Type(QStringLiteral("typed "));
    Save();
    EXPECT_EQ(ReadAll(home + QStringLiteral("/docs/notes.txt")), "typed first line\n") << Boxes();
    EXPECT_EQ(ReadAll(doc->GetPathName()), "typed first line\n");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Status(), QStringLiteral("Uploaded ") + doc->ShownLocation());
    EXPECT_EQ(ServerNames(home + QStringLiteral("/docs")), QStringList{QStringLiteral("notes.txt")});
    EXPECT_TRUE(boxes.isEmpty()) << Boxes();

    // A second save uploads again.
    Type(QStringLiteral("again "));
    Save();
    ASSERT_TRUE(UiWait::Until([&] { return ReadAll(home + QStringLiteral("/docs/notes.txt")) == "typed again first line\n"; }));

    // In hex mode the save takes the same road: done when the server has the bytes.
    Trigger(CommandId::HexMode);
    ASSERT_TRUE(doc->IsHexMode());
    CHexEditView* hex = CSplitView::Of(doc, 0)->FindHexView();
    ASSERT_NE(hex, nullptr);
    ASSERT_TRUE(hex->SetData(0, "HEX"));
    Save();
    EXPECT_EQ(ReadAll(home + QStringLiteral("/docs/notes.txt")), "HEXed again first line\n") << Boxes();
    EXPECT_EQ(ReadAll(doc->GetPathName()), "HEXed again first line\n");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(hex->GetModifiedStatus());
    EXPECT_TRUE(boxes.isEmpty()) << Boxes();

    // Without its session a hex save writes nothing, here or there, says why and keeps the edit.
    docker->Disconnect();
    ASSERT_TRUE(hex->SetData(0, "hex"));
    Save();
    ASSERT_EQ(boxes.size(), 1) << Boxes();
    EXPECT_TRUE(boxes[0].startsWith(SaveFailureBox(doc, QStringLiteral("its site is not connected"))))
        << Boxes();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(hex->GetModifiedStatus());
    EXPECT_EQ(ReadAll(home + QStringLiteral("/docs/notes.txt")), "HEXed again first line\n");
    EXPECT_EQ(ReadAll(doc->GetPathName()), "HEXed again first line\n");
}

TEST_F(RemoteEditing, AServerStoppedDuringTheUploadKeepsItsOldFileAndTheEditsStayLocal)
{
    PrepareVsftpdHome();
    if (IsSkipped() || HasFatalFailure())
        return;
    // Slow transfers leave time to stop the server while the upload runs.
    Vsftpd server(serverDir, QStringLiteral("slow"), certs, Vsftpd::ExplicitTls, QString(), 200 * 1024);
    ASSERT_TRUE(server.Ready()) << server.Output().toStdString();
    const QByteArray old = QByteArray("old line\n").repeated(50000);
    Put(QStringLiteral("big.txt"), old);
    Connect({Profile(QStringLiteral("slow vsftpd"), server.Port())}, 0);
    CDocument* doc = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("big.txt")));
    ASSERT_NE(doc, nullptr) << Boxes();

    Type(QStringLiteral("edit "));
    // The server stops once the first bytes of the new content have reached its disk, while the save waits.
    const auto arrived = [this] {
        for (const QFileInfo& file : QDir(home).entryInfoList(QDir::Files | QDir::Hidden))
            if (file.fileName() != QStringLiteral("big.txt") && file.size() > 0)
                return true;
        return false;
    };
    // Watched from a thread of its own: the save keeps the window's loop busy while it waits.
    const pid_t serverPid = server.Pid();
    ASSERT_GT(serverPid, 0);
    std::atomic<bool> stopped{false};
    std::atomic<bool> saveOver{false};
    std::thread watcher([&] {
        while (!saveOver.load()) {
            if (arrived()) {
                Vsftpd::Kill(serverPid);
                stopped.store(true);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    Save();
    saveOver.store(true);
    watcher.join();
    server.Stop();
    ASSERT_TRUE(stopped) << "the upload ended before the server had any of it: " << Boxes();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadAll(home + QStringLiteral("/big.txt")), old);
    // The copy is replaced only by an upload that worked; the edits are in the editor.
    EXPECT_EQ(ReadAll(doc->GetPathName()), old);
    EXPECT_EQ(Text(), "edit " + old);
    ASSERT_EQ(boxes.size(), 1) << Boxes();
    EXPECT_TRUE(boxes[0].startsWith(SaveFailureBox(doc, QStringLiteral("Not uploaded: ")))) << Boxes();
    EXPECT_TRUE(Status().contains(QStringLiteral("not uploaded"))) << Status().toStdString();
}

TEST_F(RemoteEditing, AnUploadTheServerRefusesKeepsTheDocumentModifiedAndSaysWhy)
{
    PrepareVsftpdHome();
    if (IsSkipped() || HasFatalFailure())
        return;
    Vsftpd server(serverDir, QStringLiteral("refuse"), certs, Vsftpd::ExplicitTls);
    ASSERT_TRUE(server.Ready()) << server.Output().toStdString();
    const QString docsFolder = home + QStringLiteral("/docs");
    const QString serverFile = docsFolder + QStringLiteral("/locked.txt");
    Put(QStringLiteral("docs/locked.txt"), "kept\n");
    Connect({Profile(QStringLiteral("refusing vsftpd"), server.Port())}, 0);
    QTreeWidgetItem* docs = Expand(Item(docker->Root()->GetTreeItem(), QStringLiteral("docs")));
    CDocument* doc = Open(Item(docs, QStringLiteral("locked.txt")));
    ASSERT_NE(doc, nullptr) << Boxes();

    // The server's user may no longer write there.
    ASSERT_EQ(::chmod(QFile::encodeName(docsFolder).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(serverFile).constData(), 0444), 0);
    Type(QStringLiteral("typed "));
    Save();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadAll(serverFile), "kept\n");
    EXPECT_EQ(ReadAll(doc->GetPathName()), "kept\n");
    EXPECT_EQ(ServerNames(docsFolder), QStringList{QStringLiteral("locked.txt")});
    ASSERT_EQ(boxes.size(), 1) << Boxes();
    // The box names the file, the copy and the server's own refusal.
    EXPECT_TRUE(boxes[0].startsWith(SaveFailureBox(doc, QStringLiteral("Not uploaded: the upload failed: ")))) << Boxes();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("553"))) << Boxes();

    // Allowed again, the next save goes through.
    ASSERT_EQ(::chmod(QFile::encodeName(docsFolder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(serverFile).constData(), 0644), 0);
    Save();
    EXPECT_EQ(ReadAll(serverFile), "typed kept\n") << Boxes();
    EXPECT_FALSE(doc->IsModified());
}

// An account that may read but neither rename nor write: the refused write changed nothing, and the box says so.
TEST_F(RemoteEditing, AWriteRefusedOnAnAccountThatMayNotRenameSaysTheFileOnTheServerIsUnchanged)
{
    const struct {
        const char* name;
        int protocol;
        QStringList server;
    } rows[] = {{"ftp", 0, {"--perm", "elr"}}, {"sftp", 3, {"--no-rename", "--no-write"}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        const QString serverFile = root.filePath(QStringLiteral("notes.txt"));
        ASSERT_TRUE(WriteFile(serverFile, "first\n"));
        const std::unique_ptr<ServerProcess> server = StartLocalServer(row.protocol, root.path(), row.server);
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        Connect({LocalProfile(QStringLiteral("read-only site"), row.protocol, server->Port())}, 0);
        CDocument* doc = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("notes.txt")));
        ASSERT_NE(doc, nullptr) << Boxes();
        Type(QStringLiteral("typed "));
        boxes.clear();
        Save();
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(Text(), "typed first\n");
        EXPECT_EQ(ReadAll(serverFile), "first\n");
        EXPECT_EQ(ServerNames(root.path()), QStringList{QStringLiteral("notes.txt")});
        ASSERT_EQ(boxes.size(), 1) << Boxes();
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("the file on the server is unchanged"))) << Boxes();
        EXPECT_FALSE(boxes[0].contains(QStringLiteral("written in place"))) << Boxes();
        EndRound();
    }
}

// Upload File of a new file, the server killed once the first bytes are on its disk: on an account that
// may rename, into the login folder (whose own rename the server refuses), a folder with a file and an
// empty one, nothing is left under the file's name; where the account may not rename, the file was
// written in place and the box says it may be incomplete. Where the account is learnt to refuse renames
// only by the upload's own temporary copy (an empty folder, a server that says only "failure"), that copy
// is gone before the file is written in place, and the server killed then leaves only the file. Any
// temporary copy still on the server (the connection gone, or a Stop on an account that may not delete)
// is named in the box.
TEST_F(RemoteEditing, ANewFileWhoseUploadIsCutOffLeavesNoFileUnderItsNameWhereTheAccountMayRename)
{
    const struct {
        const char* name;
        int protocol;
        QStringList server;
        const char* folder;
        bool folderHasAFile;
        bool inPlace;
        const char* killOn;   // the server is killed once this file has bytes; null: any new file
        bool stop;            // Stop is chosen then instead
    } rows[] = {
        {"ftp, the login folder", 0, {"--throttle", "262144"}, "", true, false, nullptr, false},
        {"ftp, a folder", 0, {"--throttle", "262144"}, "docs", true, false, nullptr, false},
        {"ftp, an empty folder", 0, {"--throttle", "262144"}, "docs", false, false, nullptr, false},
        {"ftp, may not rename", 0, {"--throttle", "262144", "--perm", "elradmwMT"}, "", true, true, nullptr, false},
        {"ftp, may not rename, an empty folder", 0, {"--pace", "8388608", "--perm", "elradmwMT"}, "docs", false, true,
         "newbig.txt", false},
        {"ftp, may neither rename nor delete, an empty folder", 0, {"--pace", "8388608", "--perm", "elramwMT"}, "docs",
         false, true, "newbig.txt", false},
        {"ftp, stopped, may not delete", 0, {"--pace", "1048576", "--perm", "elrafmwMT"}, "docs", true, false, nullptr, true},
        {"sftp, the login folder", 3, {}, "", true, false, nullptr, false},
        {"sftp, a folder", 3, {}, "docs", true, false, nullptr, false},
        {"sftp, may not rename", 3, {"--no-rename"}, "", true, true, nullptr, false},
        {"sftp, renames refused as a failure", 3, {"--rename-failure"}, "", true, true, "newbig.txt", false},
    };
    QTemporaryDir local;
    const QString newFile = local.filePath(QStringLiteral("newbig.txt"));
    ASSERT_TRUE(WriteFile(newFile, QByteArray("new line\n").repeated(2 * 1024 * 1024)));
    settings.ftp.timeout = 3;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        const QString serverFolder = row.folder[0] ? root.filePath(QString::fromLatin1(row.folder)) : root.path();
        ASSERT_TRUE(QDir().mkpath(serverFolder));
        if (row.folderHasAFile) {
            ASSERT_TRUE(WriteFile(serverFolder + QStringLiteral("/old.txt"), "old\n"));
        }
        const std::unique_ptr<ServerProcess> server = StartLocalServer(row.protocol, root.path(), row.server);
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        Connect({LocalProfile(QStringLiteral("cut site"), row.protocol, server->Port())}, 0);
        boxes.clear();
        // Watched from a thread of its own: the server is killed (or the upload stopped) once new bytes are on
        // its disk.
        const pid_t serverPid = server->Pid();
        std::atomic<bool> killed{false};
        std::atomic<bool> over{false};
        std::thread watcher([&] {
            while (!over.load()) {
                for (const QFileInfo& file : QDir(serverFolder).entryInfoList(QDir::Files | QDir::Hidden))
                    if (file.fileName() != QStringLiteral("old.txt") && file.size() > 0
                        && (!row.killOn || file.fileName() == QLatin1String(row.killOn))) {
                        if (!row.stop)
                            ::kill(serverPid, SIGKILL);
                        killed.store(true);
                        return;
                    }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        const QString remoteFolder = row.folder[0] ? QStringLiteral("/") + QString::fromLatin1(row.folder) : QStringLiteral("/");
        if (row.stop)
            UiWait::When([&] { return killed.load(); }, [&] { docker->OnCommand(CommandId::FtpAbortTransfer); });
        ASSERT_TRUE(docker->UploadFile(newFile, remoteFolder, true));
        EXPECT_TRUE(UiWait::Until([&] { return !boxes.isEmpty(); }, 60000)) << "killed: " << killed.load();
        over.store(true);
        watcher.join();
        ASSERT_TRUE(killed.load()) << "the upload ended before the server had any of it: " << Boxes();
        ASSERT_EQ(boxes.size(), 1) << Boxes();
        const QString shown = ShownFileName(docker->SiteFile(FtpJoinPath(remoteFolder, QStringLiteral("newbig.txt"))));
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Failed to upload file: %1 to %2!").arg(newFile, shown))) << Boxes();
        const bool underItsName = QFileInfo::exists(serverFolder + QStringLiteral("/newbig.txt"));
        if (row.inPlace) {
            EXPECT_TRUE(boxes[0].contains(QStringLiteral("the file on the server was written in place (the account may not rename) "
                                                         "and may be incomplete"))) << Boxes();
        } else {
            EXPECT_FALSE(underItsName) << ServerNames(serverFolder).join(' ').toStdString();
            EXPECT_FALSE(boxes[0].contains(QStringLiteral("incomplete"))) << Boxes();
        }
        for (const QString& left : ServerNames(serverFolder).filter(QStringLiteral(".part")))
            EXPECT_TRUE(boxes[0].contains(left)) << Boxes();
        EndRound();
    }
}

TEST_F(RemoteEditing, AnUploadWhoseFinalRenameGotNoAnswerSaysTheFileMayHaveBeenReplacedAndListsItsFolder)
{
    QTemporaryDir root;
    const QString serverFile = root.filePath(QStringLiteral("small.txt"));
    ASSERT_TRUE(WriteFile(serverFile, "old\n"));
    ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("other.txt")), "other\n"));
    // The server renames the upload's copy over the file and holds its answer past the time-out.
    const std::unique_ptr<ServerProcess> server = StartLocalServer(0, root.path(), {"--fault", "delay-rnto", "--hold", "100"});
    ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
    const QString serverLog = serverDir.filePath(QFileInfo(root.path()).fileName() + QStringLiteral(".log"));
    settings.ftp.timeout = 2;
    Connect({LocalProfile(QStringLiteral("site A"), 0, server->Port())}, 0);
    CDocument* doc = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("small.txt")));
    ASSERT_NE(doc, nullptr) << Boxes();
    Type(QStringLiteral("mine "));
    boxes.clear();
    const qsizetype listingsBefore = ReadAll(serverLog).count("LIST");

    Save();
    ASSERT_EQ(boxes.size(), 1) << Boxes();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("the file on the server may have been replaced (the final rename got no answer); its "
                                                 "folder is listed again")))
        << Boxes();
    EXPECT_FALSE(boxes[0].contains(QStringLiteral("unchanged"))) << Boxes();
    EXPECT_TRUE(Status().contains(QStringLiteral("may have been replaced"))) << Status().toStdString();
    // It was: the save is not counted as done, and the folder's listing shows the server's file.
    EXPECT_EQ(ReadAll(serverFile), "mine old\n");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(UiWait::Until([&] { return ReadAll(serverLog).count("LIST") > listingsBefore; }));

    // The message is the document's: it goes when another document of the site becomes active.
    ASSERT_NE(Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("other.txt"))), nullptr) << Boxes();
    EXPECT_EQ(Status(), QStringLiteral("Ready"));
}

TEST_F(RemoteEditing, WhatIsSaidOfARemoteDocumentNamesItsFileOnItsSiteAndShowsWhole)
{
    QTemporaryDir root;
    ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("small5.txt")), "old\n"));
    const std::unique_ptr<ServerProcess> server = StartLocalServer(0, root.path());
    ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
    // The default window's width.
    frame->resize(1000, 700);
    frame->show();
    Connect({LocalProfile(QStringLiteral("site A"), 0, server->Port())}, 0);
    CDocument* doc = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("small5.txt")));
    ASSERT_NE(doc, nullptr) << Boxes();
    const QString shown = QStringLiteral("/small5.txt on ") + docker->SiteKey();

    // The status bar shows the upload's message whole.
    Type(QStringLiteral("mine "));
    Save();
    ASSERT_EQ(Status(), QStringLiteral("Uploaded ") + shown) << Boxes();
    QApplication::processEvents();
    const auto* message = frame->GetStatusBar()->findChild<QLabel*>(QStringLiteral("statusPart0"));
    ASSERT_NE(message, nullptr);
    EXPECT_LE(message->fontMetrics().horizontalAdvance(Status()), message->contentsRect().width());

    // A read-only document names its file on its site, not its cache copy.
    Type(QStringLiteral("more "));
    boxes.clear();
    doc->SetReadOnly(true);
    Save();
    doc->SetReadOnly(false);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("\"%1\" is read-only. Save it under another name with Save As.").arg(shown)});

    // The exit question's short name says the site, as the tab does.
    CUnsavedFilesList list;
    list.SetupColumns();
    list.FillModifiedDocuments({doc});
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("small5.txt (site A)"));
    EXPECT_EQ(list.topLevelItem(0)->text(1), shown);
    frame->hide();
}

// What is said of a remote file names it on its site, never its cache or staging copy, each in one place:
// the long-line notice, the log and the box of a failed save (the file once), the status bar (of the
// active document only, the site kept after the longest name); an idle session whose server died shows it.
TEST_F(RemoteEditing, MessagesOfARemoteFileNameItOnItsSiteOnce)
{
    const QString longestName = QString(251, u'n') + QStringLiteral(".txt");
    for (const int protocol : {0, 3}) {
        SCOPED_TRACE(protocol);
        QTemporaryDir root;
        ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("long.txt")), QByteArray(200000, 'x') + '\n'));
        ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("small.txt")), "small\n"));
        ASSERT_TRUE(WriteFile(root.filePath(longestName), "longest\n"));
        const std::unique_ptr<ServerProcess> server = StartLocalServer(protocol, root.path());
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        Connect({LocalProfile(QStringLiteral("site A"), protocol, server->Port())}, 0);
        const QString site = docker->SiteKey();

        boxes.clear();
        ASSERT_NE(Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("long.txt"))), nullptr) << Boxes();
        ASSERT_EQ(boxes.size(), 1) << Boxes();
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("/long.txt on %1 has a line").arg(site))) << Boxes();

        // The longest name keeps its site in the status bar.
        ASSERT_NE(Open(Item(docker->Root()->GetTreeItem(), longestName)), nullptr) << Boxes();
        Type(QStringLiteral("more "));
        Save();
        EXPECT_TRUE(Status().startsWith(QStringLiteral("Uploaded /nnn"))) << Status().toStdString();
        EXPECT_TRUE(Status().endsWith(QStringLiteral(".txt on ") + site)) << Status().toStdString();

        CDocument* doc = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("small.txt")));
        ASSERT_NE(doc, nullptr) << Boxes();
        EXPECT_EQ(Status(), QStringLiteral("Ready"));
        Type(QStringLiteral("lost "));
        server->Signal(SIGKILL);
        // An idle SFTP session shows at once that its server went away.
        if (protocol == 3) {
            EXPECT_TRUE(UiWait::Until([&] { return !docker->IsConnected(); }));
        }
        boxes.clear();
        const LogLines log;
        Save();
        ASSERT_EQ(boxes.size(), 1) << Boxes();
        EXPECT_EQ(boxes[0].count(doc->ShownLocation()), 1) << Boxes();
        EXPECT_TRUE(Status().startsWith(doc->ShownLocation() + QStringLiteral(" was not uploaded"))) << Status().toStdString();
        EXPECT_TRUE(log.Contains(doc->ShownLocation())) << log.Lines().join(u'\n').toStdString();
        for (const QString& line : log.Lines()) {
            EXPECT_FALSE(line.contains(cache.path())) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral(".quilldex-save-"))) << line.toStdString();
        }
        EndRound();
    }
}

// A server that ended the idle session, with its goodbye or without: the first save uploads, with no word of
// a lost connection nor of a temporary copy; the session shows as connected while the save's connection
// stands, the listings' one closed; and the next Refresh lists.
TEST_F(RemoteEditing, TheFirstSaveAfterTheServerEndedTheIdleSessionUploads)
{
    ASSERT_TRUE(certs.ok);
    const struct {
        int protocol;
        const char* ending;
    } rows[] = {{0, "421"}, {1, "silent"}, {2, "reset"}, {3, "disconnect"}, {3, "channel"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.protocol) + ", " + row.ending);
        QTemporaryDir root;
        ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("notes.txt")), "first\n"));
        const QString trigger = serverDir.filePath(QStringLiteral("end-idle"));
        const std::unique_ptr<ServerProcess> server =
            StartLocalServer(row.protocol, root.path(), {"--close-idle-when", trigger, "--idle-close", QString::fromLatin1(row.ending)});
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        Connect({LocalProfile(QStringLiteral("idle site"), row.protocol, server->Port())}, 0);
        const QString caption = docker->windowTitle();
        CDocument* doc = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("notes.txt")));
        ASSERT_NE(doc, nullptr) << Boxes();
        Type(QStringLiteral("typed "));
        ASSERT_TRUE(WriteFile(trigger, QByteArray()));
        ASSERT_TRUE(UiWait::Until([&] { return !QFileInfo::exists(trigger); }, 30000));

        boxes.clear();
        Save();
        EXPECT_TRUE(boxes.isEmpty()) << Boxes();
        EXPECT_EQ(ReadAll(root.filePath(QStringLiteral("notes.txt"))), "typed first\n");
        EXPECT_FALSE(doc->IsModified());
        EXPECT_TRUE(Status().startsWith(QStringLiteral("Uploaded"))) << Status().toStdString();
        EXPECT_EQ(ServerNames(root.path()), QStringList{QStringLiteral("notes.txt")});
        // The listings' connection, closed by the server, is closed here too and the panel told; it is not
        // the session's, which the save's connection still holds. (An SFTP channel ended alone leaves the
        // connection standing: nothing is closed.)
        if (std::string_view(row.ending) != "channel") {
            EXPECT_TRUE(UiWait::Until([&] {
                const std::vector<int> states = ConnectionStatesTo(server->Port());
                return std::count(states.begin(), states.end(), Established) == 1
                       && std::count(states.begin(), states.end(), CloseWait) == 0;
            })) << "the listings' connection is not closed";
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(docker->windowTitle(), caption);
        EXPECT_TRUE(docker->IsConnected());

        ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("later.txt")), "later\n"));
        RunOnItem(docker->Root()->GetTreeItem(), CommandId::FtpRefresh);
        EXPECT_TRUE(UiWait::Until([&] { return Item(docker->Root()->GetTreeItem(), QStringLiteral("later.txt")) != nullptr; })) << Boxes();
        EXPECT_TRUE(boxes.isEmpty()) << Boxes();
        EndRound();
    }
}

TEST_F(RemoteEditing, AReloadReadsThroughTheDocumentsLocation)
{
    PrepareVsftpdHome();
    if (IsSkipped() || HasFatalFailure())
        return;
    Vsftpd server(serverDir, QStringLiteral("reload"), certs, Vsftpd::ExplicitTls);
    ASSERT_TRUE(server.Ready()) << server.Output().toStdString();
    Put(QStringLiteral("notes.txt"), "first\n");
    Connect({Profile(QStringLiteral("reloading vsftpd"), server.Port())}, 0);
    QTreeWidgetItem* item = Item(docker->Root()->GetTreeItem(), QStringLiteral("notes.txt"));
    CDocument* doc = Open(item);
    ASSERT_NE(doc, nullptr) << Boxes();

    // The server's file changes; opened again (the copy replaced: Yes), the document shows the new text.
    Put(QStringLiteral("notes.txt"), "second\n");
    docker->Tree().setCurrentItem(item);
    UiWait::SendKey(&docker->Tree(), Qt::Key_Return);
    ASSERT_TRUE(UiWait::Until([&] { return ReadAll(doc->GetPathName()) == "second\n"; })) << Boxes();
    // Reload, discarding an edit, as the File menu offers it.
    Type(QStringLiteral("x"));
    Trigger(CommandId::Reload);
    EXPECT_EQ(Text(), "second\n") << Boxes();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(frame->GetActiveDocument(), doc);

    // Without its session the document's file cannot be read: the reload keeps the text and says why.
    docker->Disconnect();
    ASSERT_TRUE(UiWait::Until([this] { return !docker->HasSession(); }));
    Type(QStringLiteral("y"));
    boxes.clear();
    Trigger(CommandId::Reload);
    EXPECT_EQ(Text(), "ysecond\n");
    ASSERT_EQ(boxes.size(), 2) << Boxes();
    EXPECT_EQ(boxes[0], QStringLiteral("Do you want to reload the file and discard the changes?"));
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("Failed to open the specified file:\n%1\nits site is not connected")
                                        .arg(doc->ShownLocation())))
        << Boxes();
}

TEST_F(RemoteEditing, ACopyFromAnotherProfileIsNotUploadedToTheConnectedOne)
{
    PrepareVsftpdHome();
    if (IsSkipped() || HasFatalFailure())
        return;
    Vsftpd server(serverDir, QStringLiteral("two"), certs, Vsftpd::ExplicitTls);
    ASSERT_TRUE(server.Ready()) << server.Output().toStdString();
    Put(QStringLiteral("same.txt"), "server text\n");
    // Both profiles reach the same account, so their cache folders are the same folder.
    const std::vector<FTPSiteInfo> profiles{Profile(QStringLiteral("first"), server.Port()),
                                            Profile(QStringLiteral("second"), server.Port())};
    Connect(profiles, 1);
    CDocument* doc = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("same.txt")));
    ASSERT_NE(doc, nullptr) << Boxes();
    docker->Disconnect();
    ASSERT_TRUE(UiWait::Until([this] { return !docker->HasSession(); }));
    Connect(profiles, 0);

    Type(QStringLiteral("local "));
    Save();
    // Nothing is written, here or there, and the box says why: the document stays modified.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadAll(doc->GetPathName()), "server text\n");
    EXPECT_EQ(Text(), "local server text\n");
    ASSERT_EQ(boxes.size(), 1) << Boxes();
    EXPECT_TRUE(boxes[0].startsWith(SaveFailureBox(doc, QStringLiteral("its site is not connected"))))
        << Boxes();
    EXPECT_TRUE(FtpSessionState()->Tasks().empty());
    EXPECT_EQ(ReadAll(home + QStringLiteral("/same.txt")), "server text\n");
}

TEST_F(RemoteEditing, AFileEditedOverSftpIsUploadedWithNoTemporaryLeft)
{
    // asyncssh serves a folder of this test as "/", for the user "qdx" with the password "secret".
    home = serverDir.filePath(QStringLiteral("root"));
    ASSERT_TRUE(WriteFile(home + QStringLiteral("/docs/notes.txt"), "over ssh\n"));
    ServerProcess server(Python(), {ScriptPath(QStringLiteral("sftp_server.py")), "--root", home, "--hostkey",
                                    serverDir.filePath(QStringLiteral("hostkey")), "--count",
                                    serverDir.filePath(QStringLiteral("count"))});
    ASSERT_GT(server.Port(), 0) << server.Error().toStdString();
    // The accepted host key goes to a known-hosts file of this test's own.
    SetEnvironment("HOME", QFile::encodeName(serverDir.filePath(QStringLiteral("home"))));
    SetHostKeyDecider([](const QString&, int, const QString&, const QString&) { return true; });
    password = QStringLiteral("secret");
    FTPSiteInfo profile(QStringLiteral("local sftp"));
    profile.host = QStringLiteral("127.0.0.1");
    profile.port = server.Port();
    profile.user = QStringLiteral("qdx");
    profile.protocol = 3;
    Connect({profile}, 0);

    QTreeWidgetItem* docs = Expand(Item(docker->Root()->GetTreeItem(), QStringLiteral("docs")));
    CDocument* doc = Open(Item(docs, QStringLiteral("notes.txt")));
    SetHostKeyDecider(nullptr);
    ASSERT_NE(doc, nullptr) << Boxes();
    Type(QStringLiteral("typed "));
    Save();
    EXPECT_TRUE(Status().contains(QStringLiteral("Uploaded"))) << Boxes();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ReadAll(home + QStringLiteral("/docs/notes.txt")), "typed over ssh\n");
    EXPECT_EQ(ServerNames(home + QStringLiteral("/docs")), QStringList{QStringLiteral("notes.txt")});
    EXPECT_TRUE(QFileInfo::exists(serverDir.filePath(QStringLiteral("home/.ssh/known_hosts"))));
    EXPECT_TRUE(boxes.isEmpty()) << Boxes();
}

TEST_F(RemoteEditing, LinksAreToldApartWhenOpenedAndASaveThroughOneReachesItsTarget)
{
    // pyftpdlib and asyncssh, each serving a folder of this test as "/" to "qdx" with the password "secret".
    SetEnvironment("HOME", QFile::encodeName(serverDir.filePath(QStringLiteral("home"))));
    SetHostKeyDecider([](const QString&, int, const QString&, const QString&) { return true; });
    password = QStringLiteral("secret");
    const struct { const char* name; int protocol; } servers[] = {{"ftp", 0}, {"sftp", 3}};
    for (const auto& server : servers) {
        SCOPED_TRACE(server.name);
        const bool sftp = server.protocol == 3;
        const QString name = QString::fromLatin1(server.name);
        const QString root = serverDir.filePath(name);
        const QString links = root + QStringLiteral("/links-") + name;
        ASSERT_TRUE(WriteFile(links + QStringLiteral("/file.txt"), "target text\n"));
        ASSERT_TRUE(WriteFile(links + QStringLiteral("/folder/inner.txt"), "inner\n"));
        // asyncssh shows a link's target only when it is absolute; pyftpdlib shows it as the link holds it.
        const QString prefix = sftp ? links + '/' : QString();
        ASSERT_TRUE(QFile::link(prefix + QStringLiteral("file.txt"), links + QStringLiteral("/tofile")));
        ASSERT_TRUE(QFile::link(prefix + QStringLiteral("folder"), links + QStringLiteral("/todir")));
        ASSERT_TRUE(QFile::link(QStringLiteral("missing"), links + QStringLiteral("/dangling")));
        ServerProcess process(Python(), sftp ? QStringList{ScriptPath(QStringLiteral("sftp_server.py")), "--root", root,
                                                           "--hostkey", serverDir.filePath(QStringLiteral("hostkey")),
                                                           "--count", serverDir.filePath(QStringLiteral("count"))}
                                             : QStringList{ScriptPath(QStringLiteral("ftp_server.py")), "--root", root,
                                                           "--log", serverDir.filePath(QStringLiteral("ftp.log"))});
        ASSERT_GT(process.Port(), 0) << process.Error().toStdString();
        FTPSiteInfo profile(QStringLiteral("links over ") + name);
        profile.host = QStringLiteral("127.0.0.1");
        profile.port = process.Port();
        profile.user = QStringLiteral("qdx");
        profile.protocol = server.protocol;
        Connect({profile}, 0);
        QTreeWidgetItem* linksItem = Expand(Item(docker->Root()->GetTreeItem(), QStringLiteral("links-") + name));

        // A link shows what it leads to once listed; a link to a folder opens (selected, Enter) as a folder does.
        const struct { const char* name; int type; } expected[] = {
            {"todir", FileObject::LinkToDirectory}, {"dangling", FileObject::File}, {"tofile", FileObject::LinkToFile}};
        for (const auto& link : expected) {
            QTreeWidgetItem* item = Item(linksItem, QString::fromLatin1(link.name));
            ASSERT_NE(item, nullptr) << link.name;
            FileObject* node = FTPTreeview::ObjectOf(item);
            if (node->IsDirectory()) {
                docker->Tree().setCurrentItem(item);
                UiWait::SendKey(&docker->Tree(), Qt::Key_Return);
                ASSERT_TRUE(UiWait::Until([&] { return !node->needsListing; })) << link.name;
            }
            EXPECT_EQ(node->type, link.type) << link.name;
        }
        EXPECT_EQ(FTPTreeview::ObjectOf(Item(linksItem, QStringLiteral("todir")))->GetChildCount(), 1);

        // The link to a file opens as a file does.
        CDocument* doc = nullptr;
        Open(Item(linksItem, QStringLiteral("tofile")));
        ASSERT_TRUE(UiWait::Until([&] { return (doc = frame->GetActiveDocument()) && doc->GetFileName() == "tofile"; }))
            << Boxes();
        EXPECT_EQ(ReadAll(doc->GetPathName()), "target text\n");
        Type(QStringLiteral("typed "));
        Save();
        const QString uploaded = QStringLiteral("Uploaded /links-%1/tofile").arg(name);
        ASSERT_TRUE(UiWait::Until([&] { return Status() == uploaded + QStringLiteral(" on ") + docker->SiteKey(); })) << Boxes();
        EXPECT_EQ(ReadAll(links + QStringLiteral("/file.txt")), "typed target text\n");
        EXPECT_TRUE(QFileInfo(links + QStringLiteral("/tofile")).isSymLink());
        EXPECT_EQ(ServerNames(links), (QStringList{"dangling", "file.txt", "tofile"}));
        EXPECT_TRUE(boxes.isEmpty()) << Boxes();
        Trigger(CommandId::Close);
        docker->Disconnect();
        ASSERT_TRUE(UiWait::Until([this] { return !docker->HasSession(); }));
    }
    SetHostKeyDecider(nullptr);
}

TEST_F(RemoteEditing, TwoSitesOfOneUserOnOneHostEachKeepTheirOwnFile)
{
    // The same user and host, another port and (second row) another protocol: two sites, two files.
    const struct { const char* name; int first; int second; } rows[] = {{"ftp and ftp", 0, 0}, {"ftp and sftp", 0, 3}};
    pressEnter = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir rootA, rootB;
        ASSERT_TRUE(WriteFile(rootA.filePath(QStringLiteral("readme.txt")), "text of A\n"));
        ASSERT_TRUE(WriteFile(rootB.filePath(QStringLiteral("readme.txt")), "text of B\n"));
        const std::unique_ptr<ServerProcess> serverA = StartLocalServer(row.first, rootA.path());
        const std::unique_ptr<ServerProcess> serverB = StartLocalServer(row.second, rootB.path());
        ASSERT_GT(serverA->Port(), 0) << serverA->Error().toStdString();
        ASSERT_GT(serverB->Port(), 0) << serverB->Error().toStdString();
        const std::vector<FTPSiteInfo> profiles{LocalProfile(QStringLiteral("site A"), row.first, serverA->Port()),
                                                LocalProfile(QStringLiteral("site B"), row.second, serverB->Port())};
        Connect(profiles, 0);
        CDocument* docA = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("readme.txt")));
        ASSERT_NE(docA, nullptr) << Boxes();
        Type(QStringLiteral("a "));

        // B's file opens as a document of its own with B's text, whatever Enter answers; A's keeps its edit.
        Reconnect(profiles, 1);
        Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("readme.txt")));
        UiWait::Until([&] { return frame->GetActiveDocument() != docA; });
        CDocument* docB = frame->GetActiveDocument();
        ASSERT_NE(docB, docA) << Boxes();
        EXPECT_NE(docB->GetPathName(), docA->GetPathName());
        EXPECT_EQ(Text(), "text of B\n");
        Type(QStringLiteral("b "));
        Save();
        EXPECT_EQ(ReadAll(rootB.filePath(QStringLiteral("readme.txt"))), "b text of B\n") << Boxes();
        EXPECT_EQ(ReadAll(rootA.filePath(QStringLiteral("readme.txt"))), "text of A\n");
        EXPECT_TRUE(docA->IsModified());

        // A's document saves to A once A is connected again, and only there.
        Reconnect(profiles, 0);
        frame->Documents().ActivateDocument(docA);
        EXPECT_EQ(Text(), "a text of A\n");
        Save();
        EXPECT_EQ(ReadAll(rootA.filePath(QStringLiteral("readme.txt"))), "a text of A\n") << Boxes();
        EXPECT_EQ(ReadAll(rootB.filePath(QStringLiteral("readme.txt"))), "b text of B\n");
        EXPECT_FALSE(docA->IsModified());
        EXPECT_TRUE(boxes.isEmpty()) << Boxes();
        Trigger(CommandId::CloseAll);
        docker->Disconnect();
        ASSERT_TRUE(UiWait::Until([this] { return !docker->HasSession(); }));
    }
}

TEST_F(RemoteEditing, ARemoteFileReopenedFromTheRecentFilesIsStillTheServersFile)
{
    QTemporaryDir root;
    const QString serverFile = root.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteFile(serverFile, "first\n"));
    const std::unique_ptr<ServerProcess> server = StartLocalServer(0, root.path());
    ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
    const std::vector<FTPSiteInfo> profiles{LocalProfile(QStringLiteral("notes site"), 0, server->Port())};
    const QString remoteName = QStringLiteral("/notes.txt on notes site (ftp://qdx@127.0.0.1:%1)").arg(server->Port());
    Connect(profiles, 0);
    QTreeWidgetItem* item = Item(docker->Root()->GetTreeItem(), QStringLiteral("notes.txt"));
    ASSERT_NE(Open(item), nullptr) << Boxes();
    Trigger(CommandId::Close);

    // Reopened from the File menu while the site is connected: downloaded again as from the tree (Yes: the
    // cache copy is replaced), and a save reaches the server.
    Trigger(CommandRanges::RecentFiles.first);
    ASSERT_TRUE(UiWait::Until([this] { return frame->GetActiveDocument() != nullptr; })) << Boxes();
    CDocument* doc = frame->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Location().Describe(), remoteName);
    Type(QStringLiteral("one "));
    Save();
    EXPECT_EQ(ReadAll(serverFile), Text()) << Boxes();
    EXPECT_TRUE(Text().contains("one "));
    EXPECT_FALSE(doc->IsModified());

    // The close question names the server's file (Yes: saved there).
    boxes.clear();
    Type(QStringLiteral("two "));
    const QByteArray closed = Text();
    const QString copy = doc->GetPathName();
    Trigger(CommandId::Close);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes[0], QStringLiteral("Save file \"%1\" ?").arg(remoteName));
    EXPECT_EQ(ReadAll(serverFile), closed) << Boxes();

    // The cache copy opened (through the open dialog) while the site is not connected: the save says so and
    // keeps the edit, here and there.
    docker->Disconnect();
    ASSERT_TRUE(UiWait::Until([this] { return !docker->HasSession(); }));
    ASSERT_TRUE(frame->OpenFile(copy, CmdLinePos()));
    doc = frame->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Location().Describe(), remoteName);
    Type(QStringLiteral("three "));
    const QByteArray edited = Text();
    boxes.clear();
    Save();
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(boxes.size(), 1) << Boxes();
    EXPECT_TRUE(boxes[0].startsWith(SaveFailureBox(doc, QStringLiteral("its site is not connected")))) << Boxes();
    EXPECT_EQ(ReadAll(copy), closed);
    EXPECT_EQ(ReadAll(serverFile), closed);

    // Opening it from the panel again asks before replacing the copy, and Enter keeps the edit.
    Connect(profiles, 0);
    pressEnter = true;
    boxes.clear();
    defaultButtons.clear();
    docker->Tree().setCurrentItem(Item(docker->Root()->GetTreeItem(), QStringLiteral("notes.txt")));
    UiWait::SendKey(&docker->Tree(), Qt::Key_Return);
    ASSERT_EQ(boxes, QStringList{doc->ShownLocation()
                                 + QStringLiteral(" is open with unsaved changes.\nDo you want to download it again and discard the changes?")});
    EXPECT_EQ(defaultButtons[0], static_cast<int>(Platform::IdNo));
    EXPECT_EQ(Text(), edited);
    // Connected again, the same document saves to the server.
    Save();
    EXPECT_EQ(ReadAll(serverFile), edited) << Boxes();
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(RemoteEditing, ASaveWaitingForItsUploadShowsItKeepsTheKeysTypedMeanwhileAndStops)
{
    // 192 KiB in lines: a single line that long would open read-only, broken for reading.
    const QByteArray old = QByteArray(1023, 'o').append('\n').repeated(192);
    // The upload runs to its end (after Save, or Save As under its own name); or it waits behind a download,
    // or for the server's final reply once all its bytes are sent, and Stop is chosen. The server holds the
    // final reply of the transfer the save waits on until the test lets it go: the wait lasts as long as the
    // test needs, however slow the machine.
    enum Stop { None, WhileQueued, WhileTheReplyIsHeld };
    const struct {
        const char* name;
        Stop stop;
        bool saveAs;
        QStringList server;
    } rows[] = {
        // 64 KiB a second: the keys come while the bytes go.
        {"upload ends", None, false, {"--throttle", "65536", "--fault", "delay-226", "--held", "STOR"}},
        {"Save As its own name", None, true, {"--throttle", "65536", "--fault", "delay-226", "--held", "STOR"}},
        {"Stop while queued", WhileQueued, false, {"--fault", "delay-226", "--held", "RETR", "--held-name", "other.txt"}},
        // The final reply of the first upload never comes.
        {"Stop while the final reply is held", WhileTheReplyIsHeld, false, {"--fault", "delay-226", "--held", "STOR"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        const QString serverFile = root.filePath(QStringLiteral("slow.txt"));
        ASSERT_TRUE(WriteFile(serverFile, old));
        ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("other.txt")), QByteArray(1023, 'd').append('\n').repeated(320)));
        const QString release = serverDir.filePath(QFileInfo(root.path()).fileName() + QStringLiteral(".release"));
        const std::unique_ptr<ServerProcess> server = StartLocalServer(0, root.path(), row.server + QStringList{"--release", release});
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        const QString serverLog = serverDir.filePath(QFileInfo(root.path()).fileName() + QStringLiteral(".log"));
        // Longer than the test holds a reply, shorter than the test's bounds.
        settings.ftp.timeout = 60;
        Connect({LocalProfile(QStringLiteral("slow site"), 0, server->Port())}, 0);
        CDocument* doc = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("slow.txt")));
        ASSERT_NE(doc, nullptr) << Boxes();
        Type(QStringLiteral("edit "));
        boxes.clear();
        if (row.stop == WhileQueued) {
            docker->Tree().setCurrentItem(Item(docker->Root()->GetTreeItem(), QStringLiteral("other.txt")));
            UiWait::SendKey(&docker->Tree(), Qt::Key_Return);
            ASSERT_TRUE(UiWait::Until([] { return m_pActiveTransTask.load() != nullptr; }));
        }

        // While the save waits its progress shows; keys go to the text as the user types them; Stop is clicked.
        const auto replyHeld = [&] { return ReadAll(serverLog).contains("DELAYED 226"); };
        bool typed = false;
        QElapsedTimer sinceStop;
        UiWait::When([&] { return VisibleUploadWait() != nullptr && (row.stop != WhileTheReplyIsHeld || replyHeld()); }, [&] {
            CUploadWaitDialog* wait = VisibleUploadWait();
            QTest::keyClicks(frame->GetActiveTextView(), QStringLiteral("typed "));
            if (row.stop != None) {
                EXPECT_EQ(wait->Running(), row.stop == WhileTheReplyIsHeld);
                sinceStop.start();
                QTest::mouseClick(wait->StopButton(), Qt::LeftButton);
                EXPECT_TRUE(wait->Stopped());
            } else {
                ASSERT_TRUE(WriteFile(release, ""));
            }
            typed = true;
        });
        if (row.saveAs) {
            frame->Documents().SetSavePathChooser([](CDocument& saved, QString&) { return saved.GetPathName(); });
            Trigger(CommandId::SaveAs);
            frame->Documents().SetSavePathChooser(nullptr);
        } else {
            Save();
        }
        ASSERT_TRUE(typed) << "the save ended before its progress showed: " << Boxes();
        EXPECT_EQ(Text(), "edit typed " + old);
        // The keys came after the text the save took: the document stays modified either way.
        EXPECT_TRUE(doc->IsModified());
        if (row.stop != None) {
            EXPECT_LT(sinceStop.elapsed(), 30000) << "the save waited on after Stop";
            EXPECT_EQ(ReadAll(serverFile), old);
            ASSERT_EQ(boxes.size(), 1) << Boxes();
            EXPECT_TRUE(boxes[0].contains(QStringLiteral("the upload was stopped"))) << Boxes();
            if (row.stop == WhileQueued) {
                // The download before it ends now; its document opens, and the edited one is shown again.
                ASSERT_TRUE(WriteFile(release, ""));
                ASSERT_TRUE(UiWait::Until([&] { return frame->GetActiveDocument() != doc; })) << Boxes();
                frame->Documents().ActivateDocument(doc);
            }
            // The next save goes through.
            boxes.clear();
            Save();
            EXPECT_TRUE(boxes.isEmpty()) << Boxes();
            EXPECT_FALSE(doc->IsModified());
            EXPECT_EQ(ReadAll(serverFile), "edit typed " + old);
        } else {
            EXPECT_EQ(ReadAll(serverFile), "edit " + old) << Boxes();
            EXPECT_TRUE(boxes.isEmpty()) << Boxes();
        }
        EndRound();
    }
}

TEST_F(RemoteEditing, ACopyOpenedWhileItsSiteIsNotConnectedKeepsItsEditsWhenTheSiteConnects)
{
    QTemporaryDir root;
    const QString serverFile = root.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteFile(serverFile, "first\n"));
    const std::unique_ptr<ServerProcess> server = StartLocalServer(0, root.path());
    ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
    const std::vector<FTPSiteInfo> profiles{LocalProfile(QStringLiteral("notes site"), 0, server->Port())};
    Connect(profiles, 0);
    CDocument* opened = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("notes.txt")));
    ASSERT_NE(opened, nullptr) << Boxes();
    const QString copy = opened->GetPathName();
    Trigger(CommandId::Close);
    docker->Disconnect();
    ASSERT_TRUE(UiWait::Until([this] { return !docker->HasSession(); }));

    // The cache copy reopened (through the open dialog) while the site is not connected, and edited.
    ASSERT_TRUE(frame->OpenFile(copy, CmdLinePos()));
    CDocument* doc = frame->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    Type(QStringLiteral("kept "));
    frame->Documents().CheckFilesChangedOutside();

    // Connecting changes nothing of the file: no question, whatever Enter would answer, and the edits stay.
    pressEnter = true;
    boxes.clear();
    Connect(profiles, 0);
    frame->Documents().CheckFilesChangedOutside();
    EXPECT_TRUE(boxes.isEmpty()) << Boxes();
    EXPECT_EQ(Text(), "kept first\n");
    EXPECT_TRUE(doc->IsModified());
    Save();
    EXPECT_EQ(ReadAll(serverFile), "kept first\n") << Boxes();

    // A real change of the copy is still seen; with unsaved edits Enter keeps them.
    Type(QStringLiteral("again "));
    ASSERT_TRUE(WriteFile(doc->GetPathName(), "changed copy\n"));
    frame->Documents().CheckFilesChangedOutside();
    ASSERT_FALSE(boxes.isEmpty()) << Boxes();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("The following file is modified from outside"))) << Boxes();
    EXPECT_TRUE(boxes[0].endsWith(doc->ShownLocation())) << Boxes();
    for (const int button : defaultButtons)
        EXPECT_EQ(button, static_cast<int>(Platform::IdNo)) << Boxes();
    EXPECT_EQ(Text(), "kept again first\n");
}

// The lists that keep documents across runs, with the main window closed and started again between keeping a
// site's file and opening it from the list.
class RemoteStores : public RemoteEditing {
protected:
    void SetUp() override
    {
        // config.xml in the program folder: the close writes the settings and the restart reads them.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLDEX_SOURCE_DIR "/data/config.xml"), folder.FilePath(QStringLiteral("config.xml"))));
        ASSERT_TRUE(settings.LoadConfig());
        RemoteEditing::SetUp();
    }
    void RestartWindow()
    {
        docker = nullptr;  // goes with its window, which ends its session
        frameService.reset();
        RestartOnStoredSettings();
        frameService = std::make_unique<ServiceScope<IMainFrame>>(*frame);
    }
    // The active document once it is the site's file; null when it never becomes so.
    CDocument* AwaitActive(const DocumentLocation& file)
    {
        UiWait::Until([&] { return frame->GetActiveDocument() && frame->GetActiveDocument()->Location() == file; });
        CDocument* doc = frame->GetActiveDocument();
        return doc && doc->Location() == file ? doc : nullptr;
    }
};

TEST_F(RemoteStores, ASiteFileKeptInEachListOpensFromItsSiteAfterARestartAndItsSaveReachesTheServer)
{
    QTemporaryDir root;
    const QString serverFile = root.filePath(QStringLiteral("notes.txt"));
    const std::unique_ptr<ServerProcess> server = StartLocalServer(0, root.path());
    ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
    const std::vector<FTPSiteInfo> profiles{LocalProfile(QStringLiteral("notes site"), 0, server->Port())};
    const DocumentLocation file = DocumentLocation::Remote(FtpSite::KeyOf(profiles[0]), QStringLiteral("/notes.txt"));

    // Each list that keeps a document (DocumentStoresTest finds every place that writes one), how the site's
    // open file is kept in it, and how the user opens it from there after a restart.
    const struct {
        const char* name;
        std::function<void(CDocument& doc)> keep;
        std::function<void()> reopen;
        bool caretKept;
    } stores[] = {
        {"recent files", [](CDocument&) {}, [this] { Trigger(CommandRanges::RecentFiles.first); }, false},
        // An older run kept the site's file by its cache copy.
        {"recent files of an older run", [this](CDocument& doc) { frame->Documents().RecentFiles().SetPaths({doc.GetPathName()}); },
         [this] { Trigger(CommandRanges::RecentFiles.first); }, false},
        // The caret's place is kept by the file history when the document closes.
        {"file history",
         [this](CDocument&) {
             frame->GetActiveTextView()->Calls().GotoLine(2);
             Trigger(CommandId::Close);
         },
         [this] { Trigger(CommandRanges::RecentFiles.first); }, true},
        // Added with the File Explorer's menu on its cache copy; opened from the favourites' menu, which hands
        // the entry to the main window's open.
        {"File Explorer favourites",
         [this](CDocument& doc) {
             frame->SendCommand(CommandId::ShowFileExplorer);
             CShellContextMenu menu(frame->findChild<CFileExplorerDialog*>());
             menu.SetObjects({doc.GetPathName()});
             const CShellContextMenu::Prompt previous = CShellContextMenu::SetPrompt([](const QString&, const QString&, QString&) { return true; });
             menu.Run(CShellContextMenu::IdAddToFavorites);
             CShellContextMenu::SetPrompt(previous);
         },
         [this] {
             ASSERT_EQ(Settings->fileExplorer.favorites.size(), 1u);
             EXPECT_EQ(Settings->fileExplorer.favorites.front().label, QStringLiteral("notes.txt"));
             frame->OpenFile(Settings->fileExplorer.favorites.front().path, CmdLinePos());
         },
         false},
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(store.name);
        ASSERT_TRUE(WriteFile(serverFile, "one\ntwo\nthree\n"));
        Settings->fileExplorer.favorites.clear();
        Settings->historyFiles.clear();
        Connect(profiles, 0);
        CDocument* opened = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("notes.txt")));
        ASSERT_NE(opened, nullptr) << Boxes();
        store.keep(*opened);
        RestartWindow();

        // Opened from the list: the site is connected and the file downloaded into its cache (Yes: the
        // old copy is replaced), as from the FTP Explorer's tree.
        ASSERT_TRUE(WriteFile(serverFile, "one\ntwo\nthree\nfour\n"));
        boxes.clear();
        store.reopen();
        CDocument* doc = AwaitActive(file);
        ASSERT_NE(doc, nullptr) << Boxes();
        docker = qobject_cast<CFTPDocker*>(frame->Panels().GetDockerByID(PanelFtpExplorer));
        ASSERT_NE(docker, nullptr);
        EXPECT_EQ(docker->SiteKey(), file.site);
        EXPECT_EQ(Text(), "one\ntwo\nthree\nfour\n");
        EXPECT_EQ(frame->GetActiveTextView()->GetCurrentLine(), store.caretKept ? 2 : 0);
        Type(QStringLiteral("edit "));
        Save();
        EXPECT_FALSE(doc->IsModified()) << Boxes();
        EXPECT_EQ(ReadAll(serverFile), Text()) << Boxes();
        EXPECT_EQ(frame->Documents().RecentFiles().Path(0), file.Reference());
        EndRound();
    }

    // The site renamed in the Site Manager (its label only): the entry kept under the old name opens the
    // same file from it, and the list names the site as it is now, once.
    Settings->ftp.profiles.front().label = QStringLiteral("notes site renamed");
    const DocumentLocation renamed = DocumentLocation::Remote(FtpSite::KeyOf(Settings->ftp.profiles.front()), file.path);
    ASSERT_EQ(frame->Documents().RecentFiles().Path(0), file.Reference());
    boxes.clear();
    Trigger(CommandRanges::RecentFiles.first);
    CDocument* doc = AwaitActive(renamed);
    ASSERT_NE(doc, nullptr) << Boxes();
    EXPECT_EQ(frame->Documents().RecentFiles().Paths().filter(QStringLiteral("notes")),
              QStringList{renamed.Reference()});
    Type(QStringLiteral("renamed "));
    Save();
    EXPECT_EQ(ReadAll(serverFile), Text()) << Boxes();
    EndRound();

    // A site taken out of the Site Manager: its file's entry says so, and nothing opens.
    Settings->ftp.profiles.clear();
    boxes.clear();
    Trigger(CommandRanges::RecentFiles.first);
    ASSERT_EQ(boxes.size(), 1) << Boxes();
    EXPECT_EQ(boxes[0], QStringLiteral("%1 cannot be opened: its site is no longer in the Site Manager.\n"
                                       "Add the site again (the same host, port, user and protocol) to open it.")
                            .arg(renamed.Describe()));
    EXPECT_EQ(frame->GetActiveDocument(), nullptr);
}

TEST_F(RemoteEditing, AFileDownloadedAgainOverAnOpenDocumentShowsTheNewTextAfterOneQuestion)
{
    const QString cacheQuestion = QStringLiteral("The cache copy of %1 exists, do you want to overwrite it?");
    const QString editsQuestion = QStringLiteral("is open with unsaved changes.\nDo you want to download it again and discard the changes?");
    const struct {
        const char* name;
        bool edited;
        int answer;   // to the one question; 0: Enter
        QByteArray shown;
    } rows[] = {
        {"no edits, Yes: the new text", false, Platform::IdYes, "second\n"},
        {"edits, Enter: they stay and nothing is downloaded", true, 0, "mine first\n"},
        {"edits, Yes: the new text", true, Platform::IdYes, "second\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        const QString serverFile = root.filePath(QStringLiteral("readme.txt"));
        ASSERT_TRUE(WriteFile(serverFile, "first\n"));
        const std::unique_ptr<ServerProcess> server = StartLocalServer(0, root.path());
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        Connect({LocalProfile(QStringLiteral("readme site"), 0, server->Port())}, 0);
        QTreeWidgetItem* item = Item(docker->Root()->GetTreeItem(), QStringLiteral("readme.txt"));
        CDocument* doc = Open(item);
        ASSERT_NE(doc, nullptr) << Boxes();
        if (row.edited)
            Type(QStringLiteral("mine "));

        // The server's file changes; the user opens it again.
        ASSERT_TRUE(WriteFile(serverFile, "second\n"));
        boxes.clear();
        defaultButtons.clear();
        const Platform::MessageBoxAnswerer fixture = Platform::SetMessageBoxAnswerer(
            [&](const Platform::MessageBoxRequest& request) {
                boxes << request.text;
                defaultButtons.push_back(request.defaultButton);
                return row.answer != 0 ? row.answer : request.defaultButton;
            });
        docker->Tree().setCurrentItem(item);
        UiWait::SendKey(&docker->Tree(), Qt::Key_Return);
        // The check for outside changes runs all the while: the program's own download is none.
        ASSERT_TRUE(UiWait::Until([&] {
            frame->Documents().CheckFilesChangedOutside();
            return Text() == row.shown && FtpSessionState()->Tasks().empty();
        })) << Text().toStdString() << " | " << Boxes();
        frame->Documents().CheckFilesChangedOutside();
        Platform::SetMessageBoxAnswerer(fixture);
        ASSERT_EQ(boxes.size(), 1) << Boxes();
        if (row.edited)
            EXPECT_EQ(boxes[0], QStringLiteral("%1 %2").arg(doc->ShownLocation(), editsQuestion));
        else
            EXPECT_EQ(boxes[0], cacheQuestion.arg(doc->ShownLocation()));
        EXPECT_EQ(defaultButtons.at(0), static_cast<int>(Platform::IdNo));
        EXPECT_EQ(ReadAll(doc->GetPathName()), row.shown == "second\n" ? "second\n" : "first\n");
        EXPECT_EQ(frame->GetActiveDocument(), doc);
        EXPECT_EQ(doc->IsModified(), row.shown != "second\n");
        // Nothing is left of the download beside the copy.
        EXPECT_EQ(QDir(QFileInfo(doc->GetPathName()).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("readme.txt")});
        // The next save writes what the editor shows, nothing older.
        boxes.clear();
        Save();
        EXPECT_EQ(ReadAll(serverFile), row.edited ? row.shown : QByteArray("second\n")) << Boxes();
        EndRound();
    }
}

TEST_F(RemoteEditing, AnOpenEditedFileRenamedInThePanelIsSavedUnderItsNewName)
{
    const struct {
        const char* name;
        int protocol;
        QString renamed;   // the item renamed, in the top folder
        QString newName;
        QString before;    // the open file
        QString after;
    } rows[] = {
        {"ftp, the file", 0, "small.txt", "small2.txt", "/small.txt", "/small2.txt"},
        {"ftp, its folder", 0, "dir", "dir2", "/dir/inner.txt", "/dir2/inner.txt"},
        {"sftp, the file", 3, "small.txt", "small2.txt", "/small.txt", "/small2.txt"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("small.txt")), "old\n"));
        ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("dir/inner.txt")), "old\n"));
        const std::unique_ptr<ServerProcess> server = StartLocalServer(row.protocol, root.path());
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        Connect({LocalProfile(QStringLiteral("site A"), row.protocol, server->Port())}, 0);
        QTreeWidgetItem* top = docker->Root()->GetTreeItem();
        CDocument* doc = Open(row.before.startsWith(QStringLiteral("/dir/"))
                                  ? Item(Expand(Item(top, QStringLiteral("dir"))), QStringLiteral("inner.txt"))
                                  : Item(top, QStringLiteral("small.txt")));
        ASSERT_NE(doc, nullptr) << Boxes();
        const QString oldCopy = doc->GetPathName();
        Type(QStringLiteral("mine "));
        boxes.clear();

        QTreeWidgetItem* renamed = Item(top, row.renamed);
        AnswerNamePrompt(row.newName);
        RunOnItem(renamed, FTPTreeview::ObjectOf(renamed)->IsDirectory() ? CommandId::FtpRenameFolder : CommandId::FtpRenameFile);
        ASSERT_TRUE(UiWait::Until([&] { return doc->Location().path == row.after; })) << Boxes();

        // The document follows with its edits and its cache copy, under the new name everywhere it is named.
        const QString shown = row.after + QStringLiteral(" on ") + docker->SiteKey();
        EXPECT_EQ(doc->Location().site, docker->SiteKey());
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(Text(), "mine old\n");
        EXPECT_TRUE(doc->GetPathName().endsWith(row.after)) << doc->GetPathName().toStdString();
        EXPECT_EQ(ReadAll(doc->GetPathName()), "old\n");
        EXPECT_FALSE(QFileInfo::exists(oldCopy));
        EXPECT_EQ(doc->ShownTabName(), QFileInfo(row.after).fileName() + QStringLiteral(" (site A)"));
        EXPECT_EQ(frame->windowTitle(), shown + QStringLiteral(" - Quilldex"));
        const QStringList recent = frame->Documents().RecentFiles().Paths();
        EXPECT_TRUE(recent.contains(doc->Location().Reference()));
        EXPECT_FALSE(recent.contains(DocumentLocation::Remote(docker->SiteKey(), row.before).Reference()));
        EXPECT_FALSE(recent.contains(oldCopy));
        // Moving the copy is no change from outside.
        frame->Documents().CheckFilesChangedOutside();
        EXPECT_TRUE(boxes.isEmpty()) << Boxes();

        Save();
        EXPECT_EQ(ReadAll(root.path() + row.after), "mine old\n") << Boxes();
        EXPECT_FALSE(QFileInfo::exists(root.path() + row.before));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(Status(), QStringLiteral("Uploaded ") + shown);
        EXPECT_TRUE(boxes.isEmpty()) << Boxes();
        EndRound();
    }
}

TEST_F(RemoteEditing, ASavePressedWhileARenameMoveOrDeleteOfItsFileWaitsGoesWhereTheServerLeftTheFile)
{
    enum Change { RenameFile, RenameFolder, DeleteFile };
    const struct {
        const char* name;
        int protocol;
        Change change;
        bool uploadRefused = false;   // the account may rename but not write
        bool stopped = false;         // Stop is chosen while the save waits for the change
    } rows[] = {
        {"ftp, the file renamed", 0, RenameFile},   {"ftp, its folder renamed", 0, RenameFolder},   {"ftp, the file deleted", 0, DeleteFile},
        {"sftp, the file renamed", 3, RenameFile},  {"sftp, its folder renamed", 3, RenameFolder},  {"sftp, the file deleted", 3, DeleteFile},
        {"ftp, the file renamed, the upload refused", 0, RenameFile, true},
        {"ftp, the file renamed, the wait stopped", 0, RenameFile, false, true},
        {"sftp, its folder renamed, the wait stopped", 3, RenameFolder, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("small.txt")), "old\n"));
        ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("dir/inner.txt")), "old\n"));
        const std::unique_ptr<ServerProcess> server =
            StartLocalServer(row.protocol, root.path(), row.uploadRefused ? QStringList{"--perm", "elradfmMT"} : QStringList());
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        Connect({LocalProfile(QStringLiteral("site A"), row.protocol, server->Port())}, 0);
        QTreeWidgetItem* top = docker->Root()->GetTreeItem();
        const bool inFolder = row.change == RenameFolder;
        const QString before = inFolder ? QStringLiteral("/dir/inner.txt") : QStringLiteral("/small.txt");
        const QString after = inFolder ? QStringLiteral("/dir2/inner.txt") : QStringLiteral("/small2.txt");
        CDocument* doc = Open(inFolder ? Item(Expand(Item(top, QStringLiteral("dir"))), QStringLiteral("inner.txt"))
                                       : Item(top, QStringLiteral("small.txt")));
        ASSERT_NE(doc, nullptr) << Boxes();
        Type(QStringLiteral("mine "));
        boxes.clear();

        // The server holds its answer to the change; the save is pressed meanwhile, and the server answers
        // once the save is seen waiting.
        server->Signal(SIGSTOP);
        QTreeWidgetItem* changed = Item(top, inFolder ? QStringLiteral("dir") : QStringLiteral("small.txt"));
        const QString site = docker->SiteKey();
        if (row.change == DeleteFile) {
            // The question names the edits that are not on the server.
            RunOnItem(changed, CommandId::FtpDeleteFile);
            EXPECT_EQ(boxes, QStringList{QStringLiteral("Are you sure you want to delete the file /small.txt on %1?\n\n/small.txt on %1 is open "
                                                        "with unsaved changes. They stay in the editor; saving asks before putting the file back.")
                                             .arg(site)});
        } else {
            AnswerNamePrompt(QFileInfo(inFolder ? QStringLiteral("/dir2") : after).fileName());
            RunOnItem(changed, inFolder ? CommandId::FtpRenameFolder : CommandId::FtpRenameFile);
        }
        boxes.clear();
        bool released = false;
        UiWait::When([] { return VisibleUploadWait() != nullptr; }, [&] {
            if (row.stopped)
                QTest::mouseClick(VisibleUploadWait()->StopButton(), Qt::LeftButton);
            else
                server->Signal(SIGCONT);
            released = true;
        });
        // After a delete the save asks before it puts the file back: Enter puts nothing back. The check for
        // files gone, run meanwhile, leaves the document alone while its save runs.
        pressEnter = row.change == DeleteFile;
        onBox = [&](const QString& text) {
            if (text.contains(QStringLiteral("while the save waited")))
                frame->Documents().CheckFilesChangedOutside();
        };
        Save();
        onBox = nullptr;
        pressEnter = false;
        server->Signal(SIGCONT);
        ASSERT_TRUE(released) << "the save did not wait for the change: " << Boxes();

        if (row.stopped) {
            // The box names the file once: the change it waited for is its own, or its folder's.
            const QString waited = inFolder ? QStringLiteral("the rename of /dir on %1").arg(site) : QStringLiteral("its rename");
            ASSERT_EQ(boxes.size(), 1) << Boxes();
            EXPECT_EQ(boxes[0], QStringLiteral("Cannot write file:\n%1 on %2\nNot uploaded: it was stopped while it waited for %3 to end; "
                                               "nothing was uploaded; the edits are still in the editor.")
                                    .arg(before, site, waited))
                << Boxes();
            // The change still goes through; the document follows it with its edits unsaved.
            EXPECT_TRUE(UiWait::Until([&] { return doc->Location().path == after; })) << Boxes();
            EXPECT_EQ(ReadAll(root.path() + after), "old\n");
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(Text(), "mine old\n");
        } else if (row.change == DeleteFile) {
            ASSERT_EQ(boxes.size(), 2) << Boxes();
            EXPECT_EQ(boxes[0], QStringLiteral("\"/small.txt on %1\" is no longer on its site: it was deleted while the save waited.\n"
                                               "Do you want to upload it there again?").arg(site));
            EXPECT_TRUE(boxes[1].contains(QStringLiteral("it was deleted from its site while the save waited"))) << Boxes();
            EXPECT_EQ(ServerNames(root.path()), QStringList());
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(doc->GetState(), DocMissing);
            EXPECT_EQ(Text(), "mine old\n");
            EXPECT_TRUE(Status().contains(QStringLiteral("was not uploaded: it was deleted from its site"))) << Status().toStdString();
        } else if (row.uploadRefused) {
            // The document went along with the rename: the box names the file it is now, the edits stay.
            ASSERT_EQ(boxes.size(), 1) << Boxes();
            EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Cannot write file:\n%1 on %2\nNot uploaded: ").arg(after, site))) << Boxes();
            EXPECT_EQ(boxes[0].count(QStringLiteral("%1 on %2").arg(after, site)), 1) << Boxes();
            EXPECT_EQ(doc->Location().path, after);
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(ReadAll(root.path() + after), "old\n");
            EXPECT_EQ(Text(), "mine old\n");
        } else {
            // One file on the server, under the name it answered, with the edits; the document is that file, saved.
            EXPECT_TRUE(boxes.isEmpty()) << Boxes();
            EXPECT_EQ(ReadAll(root.path() + after), "mine old\n");
            EXPECT_FALSE(QFileInfo::exists(root.path() + before));
            EXPECT_EQ(ServerNames(QFileInfo(root.path() + after).path()), QStringList{QFileInfo(after).fileName()});
            EXPECT_EQ(doc->Location().path, after);
            EXPECT_FALSE(doc->IsModified());
            EXPECT_EQ(ReadAll(doc->GetPathName()), "mine old\n");
            EXPECT_EQ(doc->ShownTabName(), QFileInfo(after).fileName() + QStringLiteral(" (site A)"));
            EXPECT_EQ(Status(), QStringLiteral("Uploaded %1 on %2").arg(after, site));
        }
        EndRound();
    }
}

namespace {

// A rename or delete of an open edited file that the server never answers: the client's time-out ends its
// wait whatever the machine's speed. Ctrl+S pressed meanwhile asks whether to put the file back, and the
// listing that follows the time-out settles the change while that question is open: the server carried it
// out (Done) or never did (NotDone).
class LateAnswer : public RemoteEditing {
protected:
    enum Change { RenameFile, RenameFolder, DeleteFile };
    enum Outcome { Done, NotDone };
    struct Round {
        CDocument* doc = nullptr;
        QString before;   // the file's path when the change was asked
        QString after;    // where the change would leave it (empty: deleted)
    };

    // root holds small5.txt and dir5/small5.txt; the round's server is kept in server. The answer (0: Enter)
    // is given to every question of the save.
    Round SaveDuringLateChange(int protocol, Change change, const QString& root, int answerGiven = Platform::IdYes, Outcome outcome = Done)
    {
        Round round;
        EXPECT_TRUE(WriteFile(root + QStringLiteral("/small5.txt"), "old\n"));
        EXPECT_TRUE(WriteFile(root + QStringLiteral("/dir5/small5.txt"), "old\n"));
        // The first rename or delete is done on the server (or not) and its answer never sent.
        const QStringList faults =
            outcome == Done ? (protocol == 3 ? QStringList{"--late", "rename,remove"}
                                             : QStringList{"--fault", "delay-rename", "--fault", "delay-dele", "--hold", "600"})
                            : (protocol == 3 ? QStringList{"--swallow", "rename,remove"} : QStringList{"--fault", "swallow-rename", "--fault", "swallow-dele"});
        server = StartLocalServer(protocol, root, faults);
        EXPECT_GT(server->Port(), 0) << server->Error().toStdString();
        // The deliberate wait is this long; the listing after it meets a server that answers.
        settings.ftp.timeout = 3;
        Connect({LocalProfile(QStringLiteral("site A"), protocol, server->Port())}, 0);
        if (::testing::Test::HasFatalFailure())
            return round;
        QTreeWidgetItem* top = docker->Root()->GetTreeItem();
        const bool inFolder = change == RenameFolder;
        round.before = inFolder ? QStringLiteral("/dir5/small5.txt") : QStringLiteral("/small5.txt");
        round.after = change == DeleteFile ? QString() : inFolder ? QStringLiteral("/dir7/small5.txt") : QStringLiteral("/small7.txt");
        round.doc = Open(inFolder ? Item(Expand(Item(top, QStringLiteral("dir5"))), QStringLiteral("small5.txt"))
                                : Item(top, QStringLiteral("small5.txt")));
        if (!round.doc)
            return round;
        Type(QStringLiteral("mine "));
        QTreeWidgetItem* changed = Item(top, inFolder ? QStringLiteral("dir5") : QStringLiteral("small5.txt"));
        if (change == DeleteFile) {
            RunOnItem(changed, CommandId::FtpDeleteFile);
        } else {
            AnswerNamePrompt(inFolder ? QStringLiteral("dir7") : QStringLiteral("small7.txt"));
            RunOnItem(changed, inFolder ? CommandId::FtpRenameFolder : CommandId::FtpRenameFile);
        }
        boxes.clear();
        // The top folder is listed after the time-out to settle the change; the first question waits for it.
        bool listed = false;
        const QMetaObject::Connection listing = QObject::connect(docker, &CFTPDocker::ListingHandled, [&listed](const QString& path, bool ok) {
            listed = listed || (ok && path == QStringLiteral("/"));
        });
        CDocument* doc = round.doc;
        const bool moves = outcome == Done;
        const QString after = round.after;
        bool waited = false;
        onBox = [&, doc, moves, after](const QString& text) {
            if (waited || !text.contains(QStringLiteral("may no longer be on its site")))
                return;
            waited = true;
            EXPECT_TRUE(UiWait::Until([&] {
                return listed && (!moves || (after.isEmpty() ? doc->GetState() == DocMissing : doc->Location().path == after));
            }, 30000)) << "the listing did not settle the change: " << Boxes();
        };
        pressEnter = answerGiven == 0;
        boxAnswer = answerGiven == 0 ? static_cast<int>(Platform::IdYes) : answerGiven;
        Save();
        // A box held while the save ran comes now, unless what it tells has passed.
        UiWait::RunDueWork();
        pressEnter = false;
        boxAnswer = Platform::IdYes;
        onBox = nullptr;
        QObject::disconnect(listing);
        return round;
    }

    std::unique_ptr<ServerProcess> server;
};

} // namespace

// A rename: the Yes uploads to the file as it is now, never to the old name beside it.
TEST_F(LateAnswer, ASaveAskedAboutARenameGoesWhereTheListingFoundTheFile)
{
    const struct {
        const char* name;
        int protocol;
        Change change;
    } rows[] = {
        {"ftp, the file", 0, RenameFile},  {"ftp, its folder", 0, RenameFolder},
        {"sftp, the file", 3, RenameFile}, {"sftp, its folder", 3, RenameFolder},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        const Round round = SaveDuringLateChange(row.protocol, row.change, root.path());
        ASSERT_NE(round.doc, nullptr) << Boxes();
        CDocument* doc = round.doc;

        const QString site = docker->SiteKey();
        // The Yes was for the old name: it is asked again for the new one. No box tells of the unanswered
        // rename: the listing settled it before its turn came.
        ASSERT_EQ(boxes.size(), 2) << Boxes();
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("\"%1 on %2\" may no longer be on its site").arg(round.before, site))) << Boxes();
        EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("\"%1 on %2\" is on its site: the listing showed that it was renamed to this name")
                                            .arg(round.after, site)))
            << Boxes();
        EXPECT_FALSE(QFileInfo::exists(root.path() + round.before));
        EXPECT_EQ(ServerNames(QFileInfo(root.path() + round.after).path()), QStringList{QFileInfo(round.after).fileName()});
        EXPECT_EQ(ReadAll(root.path() + round.after), "mine old\n");
        EXPECT_EQ(doc->Location().path, round.after);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(ReadAll(doc->GetPathName()), "mine old\n");
        EXPECT_EQ(doc->ShownTabName(), QFileInfo(round.after).fileName() + QStringLiteral(" (site A)"));
        EXPECT_EQ(Status(), QStringLiteral("Uploaded %1 on %2").arg(round.after, site));
        EndRound();
    }
}

// A delete: the file goes back only when the user says so again, so Enter (or No) to the first question
// never re-creates it.
TEST_F(LateAnswer, ASaveAskedAboutADeleteTheListingFoundDoneAsksAgainBeforeItPutsTheFileBack)
{
    const struct {
        const char* name;
        int protocol;
        bool enter;   // Enter to both questions; else Yes
    } rows[] = {
        {"ftp, Enter", 0, true},
        {"ftp, Yes", 0, false},
        {"sftp, Enter", 3, true},
        {"sftp, Yes", 3, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        const Round round = SaveDuringLateChange(row.protocol, DeleteFile, root.path(), row.enter ? 0 : Platform::IdYes);
        ASSERT_NE(round.doc, nullptr) << Boxes();
        const QString serverFile = root.path() + round.before;

        const QString site = docker->SiteKey();
        // Enter: then the save says why it did not upload.
        ASSERT_EQ(boxes.size(), row.enter ? 3 : 2) << Boxes();
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("\"/small5.txt on %1\" may no longer be on its site").arg(site))) << Boxes();
        EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("\"/small5.txt on %1\" is no longer on its site: it was deleted").arg(site))) << Boxes();
        if (row.enter) {
            // Why it was not uploaded, said once.
            EXPECT_EQ(boxes[2], QStringLiteral("Cannot write file:\n/small5.txt on %1\nNot uploaded: it was deleted from its site while the "
                                               "save waited; the edits are still in the editor.")
                                    .arg(site));
            EXPECT_FALSE(QFileInfo::exists(serverFile));
        } else {
            EXPECT_EQ(ReadAll(serverFile), "mine old\n");
        }
        EXPECT_EQ(round.doc->IsModified(), row.enter);
        EXPECT_EQ(Text(), "mine old\n");
        EndRound();
    }
}

// Whatever the answer to the save's question, a listing that settles the change while it is open has it
// asked again, naming the file as it is now; only a Yes to that uploads, and only there. No box tells of the
// unanswered change once the listing has settled it.
TEST_F(LateAnswer, AQuestionWhoseFileChangedWhileItWasOpenIsAskedAgainAndOnlyYesUploads)
{
    const struct {
        const char* name;
        Change change;
        Outcome outcome;
        const char* askedAgain;   // how the second question begins after the file's name
    } changes[] = {
        {"renamed", RenameFile, Done, "is on its site: the listing showed that it was renamed to this name"},
        {"not renamed", RenameFile, NotDone, "is on its site: the listing showed that it was not renamed"},
        {"deleted", DeleteFile, Done, "is no longer on its site: it was deleted"},
    };
    const struct {
        const char* name;
        int answer;
    } answers[] = {{"Yes", Platform::IdYes}, {"No", Platform::IdNo}, {"Cancel", Platform::IdCancel}};
    const auto content = [](const QString& path) { return QFileInfo::exists(path) ? ReadAll(path) : QByteArray("(none)"); };
    for (const int protocol : {0, 3}) {
        for (const auto& change : changes) {
            for (const auto& given : answers) {
                SCOPED_TRACE(std::string(protocol == 0 ? "ftp, " : "sftp, ") + change.name + ", " + given.name);
                QTemporaryDir root;
                const Round round = SaveDuringLateChange(protocol, change.change, root.path(), given.answer, change.outcome);
                ASSERT_NE(round.doc, nullptr) << Boxes();
                const QString site = docker->SiteKey();
                const bool moved = change.change == RenameFile && change.outcome == Done;
                const QString present = moved ? round.after : round.before;
                const bool uploaded = given.answer == Platform::IdYes;

                ASSERT_EQ(boxes.size(), uploaded ? 2 : 3) << Boxes();
                EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("\"%1 on %2\" may no longer be on its site").arg(round.before, site))) << Boxes();
                EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("\"%1 on %2\" %3").arg(present, site, QString::fromUtf8(change.askedAgain))))
                    << Boxes();
                if (!uploaded) {
                    // The file is named once: the box names it as it is now, the reason does not name it again.
                    EXPECT_TRUE(boxes[2].startsWith(QStringLiteral("Cannot write file:\n%1 on %2\nNot uploaded: ").arg(present, site))) << Boxes();
                    EXPECT_EQ(boxes[2].count(QStringLiteral("%1 on %2").arg(present, site)), 1) << Boxes();
                }
                // The server keeps what the change left, and the edits only after a Yes.
                const QByteArray kept = change.change == DeleteFile ? QByteArray("(none)") : QByteArray("old\n");
                EXPECT_EQ(content(root.path() + present), uploaded ? QByteArray("mine old\n") : kept);
                if (change.change == RenameFile) {
                    EXPECT_EQ(content(root.path() + (moved ? round.before : round.after)), "(none)");
                }
                EXPECT_EQ(round.doc->Location().path, present);
                EXPECT_EQ(round.doc->IsModified(), !uploaded);
                EXPECT_EQ(Text(), "mine old\n");
                if (uploaded) {
                    EXPECT_EQ(Status(), QStringLiteral("Uploaded %1 on %2").arg(present, site));
                }
                EndRound();
            }
        }
    }
}

// A download of an open edited file and a save of it, the server held so that each waits for the other:
// whichever was asked first, the text shown, the cache copy and the server's file end the same, saved. A
// download that waits for the save reads the file where the save left it.
TEST_F(RemoteEditing, ADownloadAndASaveOfOneFileLeaveTextCacheCopyAndServerAgreeingInEitherOrder)
{
    const struct {
        const char* name;
        int protocol;
        bool downloadFirst;
        bool renamed = false;   // the save waits for a rename of the file, the download asked meanwhile
    } rows[] = {
        {"ftp, download then save", 0, true},  {"ftp, save then download", 0, false},
        {"sftp, download then save", 3, true}, {"sftp, save then download", 3, false},
        {"ftp, save waiting for a rename then download", 0, false, true},
        {"sftp, save waiting for a rename then download", 3, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        const QString serverFile = root.filePath(QStringLiteral("small.txt"));
        ASSERT_TRUE(WriteFile(serverFile, "old\n"));
        const std::unique_ptr<ServerProcess> server = StartLocalServer(row.protocol, root.path());
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        Connect({LocalProfile(QStringLiteral("site A"), row.protocol, server->Port())}, 0);
        QTreeWidgetItem* item = Item(docker->Root()->GetTreeItem(), QStringLiteral("small.txt"));
        CDocument* doc = Open(item);
        ASSERT_NE(doc, nullptr) << Boxes();
        Type(QStringLiteral("mine "));
        boxes.clear();

        server->Signal(SIGSTOP);
        if (row.downloadFirst) {
            // Opened again from the tree, Yes to dropping the edits; typed again, then saved.
            docker->Tree().setCurrentItem(item);
            UiWait::SendKey(&docker->Tree(), Qt::Key_Return);
            ASSERT_EQ(boxes.size(), 1) << Boxes();
            Type(QStringLiteral("more "));
        }
        if (row.renamed) {
            AnswerNamePrompt(QStringLiteral("small2.txt"));
            RunOnItem(item, CommandId::FtpRenameFile);
            ASSERT_TRUE(boxes.isEmpty()) << Boxes();
        }
        UiWait::When([] { return VisibleUploadWait() != nullptr; }, [&] {
            // While the save waits, the file is opened again (as a walk to it does at its end).
            if (!row.downloadFirst)
                docker->DownloadFile(QStringLiteral("/small.txt"));
            server->Signal(SIGCONT);
        });
        Save();
        server->Signal(SIGCONT);
        ASSERT_TRUE(UiWait::Until([&] {
            return FtpSessionState()->Tasks().empty() && (row.downloadFirst || boxes.size() == 1);
        }, 30000)) << Boxes();
        frame->Documents().CheckFilesChangedOutside();

        const QByteArray edited = row.downloadFirst ? "mine more old\n" : "mine old\n";
        const QString remoteNow = row.renamed ? QStringLiteral("/small2.txt") : QStringLiteral("/small.txt");
        EXPECT_EQ(Text(), edited) << Boxes();
        EXPECT_EQ(doc->Location().path, remoteNow);
        EXPECT_EQ(ReadAll(doc->GetPathName()), edited);
        EXPECT_EQ(ReadAll(root.path() + remoteNow), edited);
        EXPECT_EQ(ServerNames(root.path()), QStringList{remoteNow.mid(1)});
        EXPECT_FALSE(doc->IsModified());
        // One question: the download's, asked before the save's wait (download first) or after it, naming
        // the file as it is then.
        ASSERT_EQ(boxes.size(), 1) << Boxes();
        EXPECT_FALSE(boxes[0].contains(QStringLiteral("reload"))) << Boxes();
        EXPECT_TRUE(boxes[0].contains(remoteNow + QStringLiteral(" on "))) << Boxes();
        EndRound();
    }
}

// Upload File into a folder whose rename the server holds: the upload waits for it (its progress shows) and
// goes into the folder's new name, as a save does, never to the old path.
TEST_F(RemoteEditing, AnUploadIntoAFolderWhoseRenameWaitsGoesIntoTheFoldersNewName)
{
    for (const int protocol : {0, 3}) {
        SCOPED_TRACE(protocol);
        QTemporaryDir root;
        ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("dir/inner.txt")), "old\n"));
        QTemporaryDir local;
        const QString file = local.filePath(QStringLiteral("new.txt"));
        ASSERT_TRUE(WriteFile(file, "uploaded\n"));
        const std::unique_ptr<ServerProcess> server = StartLocalServer(protocol, root.path());
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        Connect({LocalProfile(QStringLiteral("site A"), protocol, server->Port())}, 0);
        boxes.clear();

        server->Signal(SIGSTOP);
        AnswerNamePrompt(QStringLiteral("dir2"));
        RunOnItem(Item(docker->Root()->GetTreeItem(), QStringLiteral("dir")), CommandId::FtpRenameFolder);
        bool released = false;
        UiWait::When([] { return VisibleUploadWait() != nullptr; }, [&] {
            server->Signal(SIGCONT);
            released = true;
        });
        EXPECT_TRUE(docker->UploadFile(file, QStringLiteral("/dir"), true)) << Boxes();
        server->Signal(SIGCONT);
        ASSERT_TRUE(released) << "the upload did not wait for the rename: " << Boxes();
        ASSERT_TRUE(UiWait::Until([&] { return ReadAll(root.path() + QStringLiteral("/dir2/new.txt")) == "uploaded\n"; })) << Boxes();
        ASSERT_TRUE(UiWait::Until([this] { return FtpSessionState()->Tasks().empty(); })) << Boxes();
        EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/dir")));
        EXPECT_EQ(ServerNames(root.path() + QStringLiteral("/dir2")), (QStringList{QStringLiteral("inner.txt"), QStringLiteral("new.txt")}));
        EXPECT_TRUE(boxes.isEmpty()) << Boxes();
        EndRound();
    }
}

TEST_F(RemoteEditing, ARenameOrDeleteTheServerDidNotAnswerIsSettledByTheNextListingAndNeverMakesTwoFiles)
{
    const struct {
        const char* name;
        int command;
        const char* box;   // what the box says of the outcome
    } rows[] = {
        {"rename", CommandId::FtpRenameFile, "so it may have been renamed"},
        {"delete", CommandId::FtpDeleteFile, "so it may have been deleted"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        const QString oldFile = root.filePath(QStringLiteral("small.txt"));
        const QString newFile = root.filePath(QStringLiteral("small3.txt"));
        ASSERT_TRUE(WriteFile(oldFile, "old\n"));
        const std::unique_ptr<ServerProcess> server = StartLocalServer(3, root.path());
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        settings.ftp.timeout = 2;
        Connect({LocalProfile(QStringLiteral("site A"), 3, server->Port())}, 0);
        CDocument* doc = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("small.txt")));
        ASSERT_NE(doc, nullptr) << Boxes();
        Type(QStringLiteral("mine "));
        boxes.clear();

        // The server stops with the request sent: its answer never comes within the site's time-out.
        server->Signal(SIGSTOP);
        if (row.command == CommandId::FtpRenameFile)
            AnswerNamePrompt(QStringLiteral("small3.txt"));
        RunOnItem(Item(docker->Root()->GetTreeItem(), QStringLiteral("small.txt")), row.command);
        ASSERT_TRUE(UiWait::Until([&] { return Boxes().find(row.box) != std::string::npos; }, 30000)) << Boxes();
        EXPECT_NE(Boxes().find("/small.txt on " + docker->SiteKey().toStdString()), std::string::npos) << Boxes();

        // Until a listing tells, a save asks first, and Enter uploads nothing.
        boxes.clear();
        pressEnter = true;
        Save();
        pressEnter = false;
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("may no longer be on its site"))) << Boxes();
        EXPECT_TRUE(doc->IsModified());

        // The server resumes and carries the request out; the next listing settles it.
        server->Signal(SIGCONT);
        ASSERT_TRUE(UiWait::Until([&] { return !QFileInfo::exists(oldFile); }, 30000));
        RunOnItem(docker->Root()->GetTreeItem(), CommandId::FtpRefresh);
        if (row.command == CommandId::FtpRenameFile) {
            ASSERT_TRUE(UiWait::Until([&] { return doc->Location().path == QStringLiteral("/small3.txt"); }, 30000)) << Boxes();
            boxes.clear();
            Save();
            EXPECT_EQ(ReadAll(newFile), "mine old\n") << Boxes();
            EXPECT_FALSE(doc->IsModified());
        } else {
            ASSERT_TRUE(UiWait::Until([&] { return doc->GetState() == DocMissing; }, 30000)) << Boxes();
            boxes.clear();
            pressEnter = true;
            Save();
            pressEnter = false;
            ASSERT_FALSE(boxes.isEmpty());
            EXPECT_TRUE(boxes[0].contains(QStringLiteral("is no longer on its site"))) << Boxes();
        }
        // Never the old name made again beside the new one.
        EXPECT_FALSE(QFileInfo::exists(oldFile)) << Boxes();
        EndRound();
    }
}

TEST_F(RemoteEditing, ARenameOntoANameInUseIsRefusedSoNoTwoDocumentsShareAFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("a.txt")), "a\n"));
    ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("b.txt")), "b\n"));
    const std::unique_ptr<ServerProcess> server = StartLocalServer(0, root.path());
    ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
    Connect({LocalProfile(QStringLiteral("site A"), 0, server->Port())}, 0);
    QTreeWidgetItem* top = docker->Root()->GetTreeItem();
    CDocument* docA = Open(Item(top, QStringLiteral("a.txt")));
    CDocument* docB = Open(Item(top, QStringLiteral("b.txt")));
    ASSERT_TRUE(docA && docB) << Boxes();
    Type(QStringLiteral("edit "));
    const QString shownB = QStringLiteral("/b.txt on ") + docker->SiteKey();

    // The name is listed: refused as the File Explorer refuses it.
    boxes.clear();
    AnswerNamePrompt(QStringLiteral("b.txt"));
    RunOnItem(Item(top, QStringLiteral("a.txt")), CommandId::FtpRenameFile);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("\"%1\" already exists.").arg(shownB)});

    // Gone from the listing but open in the editor: refused too.
    ASSERT_TRUE(QFile::remove(root.filePath(QStringLiteral("b.txt"))));
    docker->RequestListing(docker->Root()->GetPath());
    ASSERT_TRUE(UiWait::Until([&] { return Item(top, QStringLiteral("b.txt")) == nullptr && !docker->HasListingUnderWay(); }));
    boxes.clear();
    AnswerNamePrompt(QStringLiteral("b.txt"));
    RunOnItem(Item(top, QStringLiteral("a.txt")), CommandId::FtpRenameFile);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("%1 is open in the editor. Close it first, or choose another name.").arg(shownB)});

    EXPECT_EQ(ServerNames(root.path()), QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(docA->Location().path, QStringLiteral("/a.txt"));
    EXPECT_EQ(docB->Location().path, QStringLiteral("/b.txt"));
    EXPECT_NE(docA->GetPathName(), docB->GetPathName());
}

TEST_F(RemoteEditing, AnOpenEditedFileDeletedInThePanelGoesBackOnItsSiteOnlyWhenTheUserSaysSo)
{
    const struct {
        const char* name;
        int answer;   // to the save's question; 0: Enter
        QByteArray onServer;   // empty: the file stays deleted
        bool savedHere;        // saved under another name on this computer
        int protocol = 0;      // FTP; 3: SFTP
    } rows[] = {
        {"Enter: nothing is written", 0, "", false},
        {"Yes: uploaded again", Platform::IdYes, "mine old\n", false},
        {"No: saved under another name", Platform::IdNo, "", true},
        {"SFTP, Yes: uploaded again", Platform::IdYes, "mine old\n", false, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        QTemporaryDir elsewhere;
        const QString serverFile = root.filePath(QStringLiteral("small.txt"));
        ASSERT_TRUE(WriteFile(serverFile, "old\n"));
        const std::unique_ptr<ServerProcess> server = StartLocalServer(row.protocol, root.path());
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        Connect({LocalProfile(QStringLiteral("site A"), row.protocol, server->Port())}, 0);
        CDocument* doc = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("small.txt")));
        ASSERT_NE(doc, nullptr) << Boxes();
        Type(QStringLiteral("mine "));
        const QString shown = QStringLiteral("/small.txt on ") + docker->SiteKey();

        // Deleted through the item's menu (Yes to the panel's question): the document keeps its edits.
        boxes.clear();
        RunOnItem(Item(docker->Root()->GetTreeItem(), QStringLiteral("small.txt")), CommandId::FtpDeleteFile);
        ASSERT_TRUE(UiWait::Until([&] { return !QFileInfo::exists(serverFile) && doc->GetState() == DocMissing; })) << Boxes();
        EXPECT_EQ(Text(), "mine old\n");
        EXPECT_TRUE(doc->IsModified());
        // One question for one change: the delete's said the edits stay, so no check asks again, and the tab
        // says the file is gone from its site.
        frame->Documents().CheckFilesChangedOutside();
        EXPECT_EQ(boxes, (QStringList{QStringLiteral("Are you sure you want to delete the file %1?\n\n%1 is open with unsaved changes. "
                                                     "They stay in the editor; saving asks before putting the file back.").arg(shown)}));
        EXPECT_EQ(doc->ShownTabName(), QStringLiteral("small.txt (no longer on site A)"));

        // The save asks before the old name is made again.
        boxes.clear();
        defaultButtons.clear();
        const QString here = elsewhere.filePath(QStringLiteral("small.txt"));
        frame->Documents().SetSavePathChooser([&](CDocument&, QString&) { return here; });
        const Platform::MessageBoxAnswerer fixture = Platform::SetMessageBoxAnswerer([&](const Platform::MessageBoxRequest& request) {
            boxes << request.text;
            defaultButtons.push_back(request.defaultButton);
            return row.answer != 0 ? row.answer : request.defaultButton;
        });
        Save();
        Platform::SetMessageBoxAnswerer(fixture);
        frame->Documents().SetSavePathChooser(nullptr);
        ASSERT_EQ(boxes.size(), 1) << Boxes();
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("\"%1\" is no longer on its site.").arg(shown))) << Boxes();
        EXPECT_EQ(defaultButtons.at(0), static_cast<int>(Platform::IdCancel));
        const auto content = [](const QString& path) { return QFileInfo::exists(path) ? ReadAll(path) : QByteArray(); };
        EXPECT_EQ(content(serverFile), row.onServer);
        EXPECT_EQ(content(here), row.savedHere ? QByteArray("mine old\n") : QByteArray());
        EXPECT_EQ(doc->IsModified(), row.answer == 0);
        EXPECT_EQ(doc->Location().IsLocal(), row.savedHere);
        EndRound();
    }
}

// The main window's questions before a remote save (a file gone from its site, the Save question of a
// close): when its folder is renamed while one is open, the answer was for the old name, so it is asked
// again naming the file where it is now; only a Yes to that uploads, and there.
TEST_F(RemoteEditing, AWindowsSaveQuestionWhoseFileMovedWhileItWasOpenIsAskedAgainWithItsNewName)
{
    enum Road { GoneFromItsSite, Closing };
    const struct {
        const char* name;
        Road road;
        int answer;
        int protocol;
    } rows[] = {
        {"gone from its site, Yes", GoneFromItsSite, Platform::IdYes, 0}, {"gone from its site, Cancel", GoneFromItsSite, Platform::IdCancel, 0},
        {"closing, Yes", Closing, Platform::IdYes, 0},                    {"closing, Cancel", Closing, Platform::IdCancel, 0},
        {"sftp, gone from its site, Cancel", GoneFromItsSite, Platform::IdCancel, 3}, {"sftp, closing, Yes", Closing, Platform::IdYes, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("dir/inner.txt")), "old\n"));
        const std::unique_ptr<ServerProcess> server = StartLocalServer(row.protocol, root.path());
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        Connect({LocalProfile(QStringLiteral("site A"), row.protocol, server->Port())}, 0);
        QTreeWidgetItem* top = docker->Root()->GetTreeItem();
        CDocument* doc = Open(Item(Expand(Item(top, QStringLiteral("dir"))), QStringLiteral("inner.txt")));
        ASSERT_NE(doc, nullptr) << Boxes();
        Type(QStringLiteral("mine "));
        const QString site = docker->SiteKey();
        if (row.road == GoneFromItsSite) {
            RunOnItem(Item(Item(top, QStringLiteral("dir")), QStringLiteral("inner.txt")), CommandId::FtpDeleteFile);
            ASSERT_TRUE(UiWait::Until([&] { return doc->GetState() == DocMissing; })) << Boxes();
        }

        boxes.clear();
        bool renamed = false;
        onBox = [&](const QString&) {
            if (renamed)
                return;
            renamed = true;
            AnswerNamePrompt(QStringLiteral("dir2"));
            RunOnItem(Item(top, QStringLiteral("dir")), CommandId::FtpRenameFolder);
            EXPECT_TRUE(UiWait::Until([&] { return doc->Location().path == QStringLiteral("/dir2/inner.txt"); })) << Boxes();
        };
        boxAnswer = row.answer;
        Trigger(row.road == Closing ? CommandId::Close : CommandId::Save);
        boxAnswer = Platform::IdYes;
        onBox = nullptr;

        const auto open = [&] {
            const std::vector<CDocument*> docs = frame->Documents().Documents();
            return std::find(docs.begin(), docs.end(), doc) != docs.end();
        };
        const bool uploaded = row.answer == Platform::IdYes;
        const QString question = row.road == Closing ? QStringLiteral("Save file \"%1 on %2\" ?") : QStringLiteral("\"%1 on %2\" is no longer on its site.");
        ASSERT_EQ(boxes.size(), 2) << Boxes();
        EXPECT_TRUE(boxes[0].startsWith(question.arg(QStringLiteral("/dir/inner.txt"), site))) << Boxes();
        EXPECT_TRUE(boxes[1].startsWith(question.arg(QStringLiteral("/dir2/inner.txt"), site))) << Boxes();
        const QString serverFile = root.filePath(QStringLiteral("dir2/inner.txt"));
        const QByteArray left = row.road == Closing ? QByteArray("old\n") : QByteArray("(none)");
        EXPECT_EQ(QFileInfo::exists(serverFile) ? ReadAll(serverFile) : QByteArray("(none)"), uploaded ? QByteArray("mine old\n") : left);
        EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("dir/inner.txt"))));
        // Cancel keeps the document open with its edits; a Yes to Close closes it once it is saved.
        EXPECT_EQ(open(), !(uploaded && row.road == Closing));
        if (open()) {
            EXPECT_EQ(doc->IsModified(), !uploaded);
        }
        EndRound();
    }
}

TEST_F(RemoteEditing, TwoSitesOfOneAccountAreToldApartWhereverTheirFilesAreNamed)
{
    QTemporaryDir rootA, rootB;
    ASSERT_TRUE(WriteFile(rootA.filePath(QStringLiteral("readme.txt")), "text of A\n"));
    ASSERT_TRUE(WriteFile(rootB.filePath(QStringLiteral("readme.txt")), "text of B\n"));
    const std::unique_ptr<ServerProcess> serverA = StartLocalServer(0, rootA.path());
    const std::unique_ptr<ServerProcess> serverB = StartLocalServer(0, rootB.path());
    ASSERT_GT(serverA->Port(), 0) << serverA->Error().toStdString();
    ASSERT_GT(serverB->Port(), 0) << serverB->Error().toStdString();
    const std::vector<FTPSiteInfo> profiles{LocalProfile(QStringLiteral("site A"), 0, serverA->Port()),
                                            LocalProfile(QStringLiteral("site B"), 0, serverB->Port())};
    const QString nameA = QStringLiteral("/readme.txt on site A (ftp://qdx@127.0.0.1:%1)").arg(serverA->Port());
    const QString nameB = QStringLiteral("/readme.txt on site B (ftp://qdx@127.0.0.1:%1)").arg(serverB->Port());
    Connect(profiles, 0);
    CDocument* docA = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("readme.txt")));
    ASSERT_NE(docA, nullptr) << Boxes();
    Reconnect(profiles, 1);
    Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("readme.txt")));
    ASSERT_TRUE(UiWait::Until([&] { return frame->GetActiveDocument() != docA; })) << Boxes();
    CDocument* docB = frame->GetActiveDocument();
    ASSERT_NE(docB, nullptr) << Boxes();

    // The window title and the tab name the site's file, never the cache copy.
    const auto tabText = [this](CDocument* doc) {
        CFileTab* tab = frame->TabGroups().MainGroup()->GetTab();
        return tab->GetTabText(tab->FindDocumentTab(doc));
    };
    EXPECT_EQ(frame->windowTitle(), nameB + QStringLiteral(" - Quilldex"));
    frame->Documents().ActivateDocument(docA);
    EXPECT_EQ(frame->windowTitle(), nameA + QStringLiteral(" - Quilldex"));
    EXPECT_EQ(tabText(docA), QStringLiteral("readme.txt (site A)"));
    EXPECT_EQ(tabText(docB), QStringLiteral("readme.txt (site B)"));
    // The File List's rows too.
    FileListModel rows;
    rows.Refresh({docB, docA});
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.data(rows.index(0), Qt::DisplayRole).toString(), QStringLiteral("readme.txt (site A)"));
    EXPECT_EQ(rows.data(rows.index(1), Qt::DisplayRole).toString(), QStringLiteral("readme.txt (site B)"));
    EXPECT_EQ(rows.data(rows.index(1), Qt::ToolTipRole).toString(), nameB);

    // So do the recent files, once closed.
    const QString copyB = docB->GetPathName();
    Trigger(CommandId::CloseAll);
    UpdateRecentFilesMenu(frame->Actions(), frame->Documents().RecentFiles().Paths());
    QStringList entries;
    for (const int id : {CommandRanges::RecentFiles.first, CommandRanges::RecentFiles.first + 1})
        entries << frame->GetCommandAction(id)->text().mid(3);
    const qsizetype indexOfB = entries.indexOf(MenuCaption(nameB));
    EXPECT_TRUE(entries.contains(MenuCaption(nameA))) << entries.join(" | ").toStdString();
    ASSERT_GE(indexOfB, 0) << entries.join(" | ").toStdString();

    // A save of B's file while A is connected names B's file in its box: its cache copy, opened through the
    // open dialog (the recent files connect to its site).
    Reconnect(profiles, 0);
    ASSERT_TRUE(frame->OpenFile(copyB, CmdLinePos()));
    CDocument* doc = frame->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    Type(QStringLiteral("b "));
    boxes.clear();
    Save();
    ASSERT_EQ(boxes.size(), 1) << Boxes();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Cannot write file:\n%1\nits site is not connected").arg(nameB))) << Boxes();
    EXPECT_EQ(ReadAll(rootB.filePath(QStringLiteral("readme.txt"))), "text of B\n");
    EXPECT_EQ(ReadAll(rootA.filePath(QStringLiteral("readme.txt"))), "text of A\n");
}

TEST_F(RemoteEditing, AStoppedOrTimedOutUploadEndsSoonAndItsTemporaryCopyGoes)
{
    const QByteArray old("old\n");
    const struct {
        const char* name;
        QStringList server;
        bool stop;
        int timeout;
        QString why;
    } rows[] = {
        // The server reads slowly: what is sent waits in the connection, long after Stop.
        {"stopped, the server answers late", {"--pace", "8192"}, true, 60, QStringLiteral("the upload was stopped")},
        {"stopped, the server answers at once", {"--throttle", "16384"}, true, 60, QStringLiteral("the upload was stopped")},
        // The final reply comes long after the time-out, but the server took every byte: its size, read on a
        // new connection, shows the whole file, and the save is done (an empty reason: no box).
        {"the final reply is late", {"--fault", "delay-226", "--held", "STOR", "--hold", "30"}, false, 2, QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        const QString serverFile = root.filePath(QStringLiteral("slow.txt"));
        ASSERT_TRUE(WriteFile(serverFile, old));
        ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("other.txt")), "other\n"));
        const std::unique_ptr<ServerProcess> server = StartLocalServer(0, root.path(), row.server);
        ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
        settings.ftp.timeout = row.timeout;
        Connect({LocalProfile(QStringLiteral("slow site"), 0, server->Port())}, 0);
        CDocument* doc = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("slow.txt")));
        ASSERT_NE(doc, nullptr) << Boxes();
        // Enough new content for the upload to last while the server reads it slowly, in lines short enough
        // for the text to stay editable.
        frame->GetActiveTextView()->InsertText(0, QStringLiteral("nnnnnnn\n").repeated(64 * 1024));
        boxes.clear();
        const auto temporaries = [&] {
            return ServerNames(root.path()).filter(QStringLiteral(".part"));
        };

        // Stop is clicked once the server has some of the new content.
        QElapsedTimer sinceStop;
        bool stopped = false;
        if (row.stop)
            UiWait::When([&] { return VisibleUploadWait() != nullptr && !temporaries().isEmpty()
                                      && QFileInfo(root.filePath(temporaries().first())).size() > 0; },
                         [&] {
                             sinceStop.start();
                             QTest::mouseClick(VisibleUploadWait()->StopButton(), Qt::LeftButton);
                             stopped = true;
                         });
        Save();
        EXPECT_EQ(stopped, row.stop) << Boxes();
        if (row.stop) {
            EXPECT_LT(sinceStop.elapsed(), 15000) << "the save waited for the server to read what was sent";
        }
        if (row.why.isEmpty()) {
            EXPECT_FALSE(doc->IsModified());
            EXPECT_EQ(ReadAll(serverFile), QByteArray("nnnnnnn\n").repeated(64 * 1024) + old);
            EXPECT_TRUE(boxes.isEmpty()) << Boxes();
        } else {
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(ReadAll(serverFile), old);
            ASSERT_EQ(boxes.size(), 1) << Boxes();
            EXPECT_TRUE(boxes[0].contains(row.why)) << Boxes();
            EXPECT_FALSE(boxes[0].contains(QStringLiteral(".;"))) << Boxes();
        }

        // The session's next connection (a download here) deletes what the upload left on the server.
        ASSERT_NE(Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("other.txt"))), nullptr) << Boxes();
        EXPECT_TRUE(UiWait::Until([&] { return temporaries().isEmpty(); })) << ServerNames(root.path()).join(' ').toStdString();
        EndRound();
    }
}

TEST_F(RemoteEditing, AFailedTransfersRowSaysItFailedWhileItsBoxIsOpen)
{
    QTemporaryDir root;
    ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("gone.txt")), "soon gone\n"));
    const std::unique_ptr<ServerProcess> server = StartLocalServer(0, root.path());
    ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
    Connect({LocalProfile(QStringLiteral("gone site"), 0, server->Port())}, 0);
    QTreeWidgetItem* item = Item(docker->Root()->GetTreeItem(), QStringLiteral("gone.txt"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(QFile::remove(root.filePath(QStringLiteral("gone.txt"))));

    // What the FTP Task List shows for the download while its error box waits for the user.
    QStringList shownWithBox;
    const Platform::MessageBoxAnswerer fixture = Platform::SetMessageBoxAnswerer([&](const Platform::MessageBoxRequest& request) {
        boxes << request.text;
        auto* list = qobject_cast<CFTPTaskListDocker*>(frame->Panels().GetDockerByID(PanelFtpTaskList));
        for (int row = 0; list && row < list->Model().rowCount(); ++row)
            shownWithBox << list->Model().index(row, FtpTaskListModel::ColumnStatus).data().toString();
        return static_cast<int>(Platform::IdOk);
    });
    docker->Tree().setCurrentItem(item);
    UiWait::SendKey(&docker->Tree(), Qt::Key_Return);
    EXPECT_TRUE(UiWait::Until([&] { return !boxes.isEmpty(); }));
    Platform::SetMessageBoxAnswerer(fixture);
    ASSERT_EQ(boxes.size(), 1) << Boxes();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("[FTP] Failed to download file: /gone.txt on %1!").arg(docker->SiteKey()))) << Boxes();
    EXPECT_EQ(shownWithBox, QStringList{QStringLiteral("Failed")});
}

// A save that finds the session gone connects again, and the panel shows the session connected as soon as
// the connection is made, while the upload still runs, not once the save ends.
TEST_F(RemoteEditing, ASaveThatConnectsAgainShowsTheSessionConnectedWhileItUploads)
{
    const QString root = serverDir.filePath(QStringLiteral("reconnecting"));
    // Long enough that the slow server below takes a few seconds to read it.
    ASSERT_TRUE(WriteFile(root + QStringLiteral("/notes.txt"), QByteArray("a line of the notes\n").repeated(16 << 10)));
    std::unique_ptr<ServerProcess> server = StartLocalServer(0, root);
    const int port = server->Port();
    ASSERT_GT(port, 0) << server->Error().toStdString();
    Connect({LocalProfile(QStringLiteral("reconnecting"), 0, port)}, 0);
    if (HasFatalFailure())
        return;
    const QString caption = docker->windowTitle();
    CDocument* doc = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("notes.txt")));
    ASSERT_NE(doc, nullptr) << Boxes();
    Type(QStringLiteral("typed "));
    server->Signal(SIGKILL);
    RunOnItem(docker->Root()->GetTreeItem(), CommandId::FtpRefresh);
    ASSERT_TRUE(UiWait::Until([&] { return !docker->IsConnected(); })) << Boxes();
    ASSERT_TRUE(docker->windowTitle().endsWith(QStringLiteral("(not connected)")));
    server = StartLocalServer(0, root, {"--port", QString::number(port), "--pace", "131072", "--rcvbuf", "65536"});
    ASSERT_EQ(server->Port(), port) << server->Error().toStdString();
    boxes.clear();
    // The caption while the upload's temporary copy is on the server, last seen before the copy takes the
    // file's place (the news of the connection may come a moment after the copy was begun).
    QString shownDuringTheUpload;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!QDir(root).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden).isEmpty())
            shownDuringTheUpload = docker->windowTitle();
    });
    look.start(10);
    Save();
    look.stop();
    EXPECT_FALSE(doc->IsModified()) << Boxes();
    EXPECT_EQ(ReadAll(root + QStringLiteral("/notes.txt")).left(6), "typed ") << Boxes();
    ASSERT_FALSE(shownDuringTheUpload.isEmpty()) << "the upload's temporary copy was never seen";
    EXPECT_EQ(shownDuringTheUpload.toStdString(), caption.toStdString());
    EndRound();
}

// Last: the window it closes leaves the process-wide session token taken.
// A server that went away and came back, on each protocol: the first action that finds it gone says so
// and the session shows it is not connected; once the server is back, a save (on a connection the outage
// never touched) and a Refresh connect again, as the first connection did, with no Disconnect; a save while
// the server is gone says why it cannot reach the site, not that the site is not connected.
TEST_F(RemoteEditing, ASessionWhoseServerWentAwayShowsItAndConnectsAgainWhenItIsBack)
{
    ASSERT_TRUE(certs.ok);
    for (const int protocol : {0, 1, 2, 3}) {
        SCOPED_TRACE(protocol);
        const QString root = serverDir.filePath(QStringLiteral("back%1").arg(protocol));
        ASSERT_TRUE(WriteFile(root + QStringLiteral("/notes.txt"), "first\n"));
        ASSERT_TRUE(WriteFile(root + QStringLiteral("/gone.txt"), "gone\n"));
        std::unique_ptr<ServerProcess> server = StartLocalServer(protocol, root);
        const int port = server->Port();
        ASSERT_GT(port, 0) << server->Error().toStdString();
        Connect({LocalProfile(QStringLiteral("coming back"), protocol, port)}, 0);
        if (HasFatalFailure())
            return;
        const QString caption = docker->windowTitle();
        CDocument* doc = Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("notes.txt")));
        ASSERT_NE(doc, nullptr) << Boxes();
        Type(QStringLiteral("typed "));
        boxes.clear();

        server->Signal(SIGKILL);
        RunOnItem(docker->Root()->GetTreeItem(), CommandId::FtpRefresh);
        ASSERT_TRUE(UiWait::Until([&] { return !docker->IsConnected(); })) << Boxes();
        EXPECT_TRUE(UiWait::Until([&] { return boxes.size() == 1; })) << Boxes();
        EXPECT_TRUE(docker->windowTitle().endsWith(QStringLiteral("(not connected)"))) << docker->windowTitle().toStdString();
        // What connects again stays at hand.
        EXPECT_TRUE(docker->HasOpenSession());
        EXPECT_TRUE(docker->Action(CommandId::FtpRefresh)->isEnabled());
        EXPECT_TRUE(docker->Action(CommandId::FtpUploadFile)->isEnabled());
        EXPECT_TRUE(docker->Action(CommandId::FtpFavorites)->isEnabled());

        server = StartLocalServer(protocol, root, {"--port", QString::number(port)});
        ASSERT_EQ(server->Port(), port) << server->Error().toStdString();
        // The first action after it is back is one the server refuses (its file went meanwhile): the server
        // answered, so the session shows as connected.
        ASSERT_TRUE(QFile::remove(root + QStringLiteral("/gone.txt")));
        boxes.clear();
        docker->Tree().setCurrentItem(Item(docker->Root()->GetTreeItem(), QStringLiteral("gone.txt")));
        UiWait::SendKey(&docker->Tree(), Qt::Key_Return);
        EXPECT_TRUE(UiWait::Until([&] { return boxes.size() == 1; })) << Boxes();
        EXPECT_TRUE(docker->IsConnected());
        EXPECT_EQ(docker->windowTitle(), caption);
        boxes.clear();
        Save();
        EXPECT_EQ(ReadAll(root + QStringLiteral("/notes.txt")), "typed first\n") << Boxes();
        EXPECT_FALSE(doc->IsModified());
        EXPECT_TRUE(UiWait::Until([&] { return docker->IsConnected(); }));
        EXPECT_EQ(docker->windowTitle(), caption);
        ASSERT_TRUE(WriteFile(root + QStringLiteral("/later.txt"), "later\n"));
        RunOnItem(docker->Root()->GetTreeItem(), CommandId::FtpRefresh);
        EXPECT_TRUE(UiWait::Until([&] { return Item(docker->Root()->GetTreeItem(), QStringLiteral("later.txt")) != nullptr; })) << Boxes();
        EXPECT_TRUE(boxes.isEmpty()) << Boxes();

        server->Signal(SIGKILL);
        Type(QStringLiteral("again "));
        Save();
        ASSERT_EQ(boxes.size(), 1) << Boxes();
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Cannot write file:"))) << Boxes();
        EXPECT_FALSE(boxes[0].contains(QStringLiteral("its site is not connected"))) << Boxes();
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(ReadAll(root + QStringLiteral("/notes.txt")), "typed first\n");
        EndRound();
    }
}

TEST_F(RemoteEditing, ATransferCutOffByClosingTheWindowLeavesTheOldFile)
{
    const QString root = serverDir.filePath(QStringLiteral("throttled"));
    ASSERT_TRUE(WriteFile(root + QStringLiteral("/big.bin"), QByteArray(4 << 20, 'n')));
    // 256 KiB a second: the download lasts about 16 seconds.
    ServerProcess server(Python(), {ScriptPath(QStringLiteral("ftp_server.py")), "--root", root, "--log",
                                    serverDir.filePath(QStringLiteral("throttled.log")), "--throttle", "262144"});
    if (server.Port() == 0)
        GTEST_SKIP() << "pyftpdlib did not start here: " << qPrintable(server.Error());
    password = QStringLiteral("secret");
    FTPSiteInfo info(QStringLiteral("throttled"));
    info.host = QStringLiteral("127.0.0.1");
    info.port = server.Port();
    info.user = QStringLiteral("qdx");
    Connect({info}, 0);
    const QString cacheFolder = cache.filePath(QStringLiteral("ftp-qdx@127.0.0.1:%1").arg(server.Port()));
    const QString cached = cacheFolder + QStringLiteral("/big.bin");
    ASSERT_TRUE(WriteFile(cached, "old content"));

    // Enter on the file downloads it over the cache copy (the question to replace it is answered Yes).
    docker->Tree().setCurrentItem(Item(docker->Root()->GetTreeItem(), QStringLiteral("big.bin")));
    UiWait::SendKey(&docker->Tree(), Qt::Key_Return);
    ASSERT_TRUE(UiWait::Until([] {
        const TransferProgress* running = m_pActiveTransTask.load();
        return running && running->percent.load() > 0;
    })) << Boxes();

    // The window's close stops the transfer: no job is left behind after the bound of every background job,
    // and the cache copy is not replaced.
    ASSERT_TRUE(frame->close());
    EXPECT_EQ(FtpSessionState()->RunningThreads(), 0);
    EXPECT_EQ(m_pActiveTransTask.load(), nullptr);
    EXPECT_EQ(ReadAll(cached), "old content");
    EXPECT_EQ(QDir(cacheFolder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.bin")});
    // The session ended with the window: a later window of this process may connect.
    EXPECT_EQ(FtpSessionState()->disconnectEvent.available(), 1);
    EXPECT_FALSE(docker->HasSession());
    docker = nullptr;
}


TEST_F(RemoteEditing, ClosingTheWindowWhileTheServerHoldsAnOperationNeverClosesTheSessionUnderIt)
{
    ASSERT_TRUE(certs.ok);
    // Each operation of the panel, started while the server is stopped: it is in its call when the window
    // closes. The session goes only once the call has ended (no crash, the process lives on).
    struct Step {
        const char* what;
        int command;          // 0: Enter on the file, which downloads it
        const char* answer;   // the name prompt's answer
        bool onFolder;
    };
    const Step steps[] = {
        {"list", CommandId::FtpRefresh, nullptr, true},          {"download", 0, nullptr, false},
        {"rename", CommandId::FtpRenameFile, "renamed.txt", false}, {"delete", CommandId::FtpDeleteFile, nullptr, false},
        {"new folder", CommandId::FtpNewFolder, "made", true},
    };
    for (const int protocol : {0, 3}) {
        for (const Step& step : steps) {
            SCOPED_TRACE(QStringLiteral("protocol %1, %2").arg(protocol).arg(QString::fromLatin1(step.what)).toStdString());
            const QString root = serverDir.filePath(QStringLiteral("closing%1-%2").arg(protocol).arg(&step - steps));
            ASSERT_TRUE(WriteFile(root + QStringLiteral("/small.txt"), "kept\n"));
            ASSERT_TRUE(WriteFile(root + QStringLiteral("/opened.txt"), "opened\n"));
            std::unique_ptr<ServerProcess> server = StartLocalServer(protocol, root);
            ASSERT_GT(server->Port(), 0) << server->Error().toStdString();
            Connect({LocalProfile(QStringLiteral("closing"), protocol, server->Port())}, 0);
            if (HasFatalFailure())
                return;
            // A file open from the site: the session's transfers have their connection too.
            ASSERT_NE(Open(Item(docker->Root()->GetTreeItem(), QStringLiteral("opened.txt"))), nullptr) << Boxes();
            QTreeWidgetItem* item = step.onFolder ? docker->Root()->GetTreeItem()
                                                  : Item(docker->Root()->GetTreeItem(), QStringLiteral("small.txt"));
            ASSERT_NE(item, nullptr);
            server->Signal(SIGSTOP);
            if (step.answer)
                AnswerNamePrompt(QString::fromLatin1(step.answer));
            pressEnter = step.command == CommandId::FtpDeleteFile;
            if (step.command == 0) {
                docker->Tree().setCurrentItem(item);
                UiWait::SendKey(&docker->Tree(), Qt::Key_Return);
            } else {
                RunOnItem(item, step.command);
            }
            pressEnter = false;
            ASSERT_TRUE(UiWait::Until([] {
                const auto tasks = FtpSessionState()->Tasks();
                return std::any_of(tasks.begin(), tasks.end(), [](const auto& task) {
                    return task->IsUnderWay() && task->GetKind() != CFtpTaskThread::Kind::KeepAlive;
                });
            })) << Boxes();

            docker->OnWindowClosing();
            EXPECT_TRUE(BackgroundWork::Instance().WaitForLane(WorkLane{"ftp disconnect", 2}, 60000));
            EXPECT_TRUE(UiWait::Until([] { return FtpSessionState()->RunningThreads() == 0; }, 60000));
            EXPECT_FALSE(docker->HasSession());
            server->Signal(SIGCONT);
            boxes.clear();
        }
    }
}
