// The FTP and FTPS client against a real server on 127.0.0.1 (pyftpdlib), with scripted faults.
#include "FtpExplorer/client/FTPSClient.h"
#include "FtpExplorer/client/TransferProgress.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "tests/FtpExplorer/servers/TestServers.h"
#include "tests/support/UiWait.h"

#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace TestServers;

namespace {

// Runs the FTP client against a real server process and checks the client's results against the
// files on the server's disk and the server's command log. A rig owns a temporary folder, a server
// that offers /data.bin and an empty /sub/empty.txt, and a site pointing at the server's port. A
// test builds a rig with server options, skips if no port came up, then creates a client from the
// site and connects it. The password prompt is shared by all sites, so a rig installs it when
// built and clears it when destroyed.
struct FtpRig {
    // Declared first because root and log are built from it, and destroyed last, after the server
    // that uses the folder is gone.
    QTemporaryDir dir;
    QString root = dir.filePath(QStringLiteral("root"));
    QString log = dir.filePath(QStringLiteral("commands.log"));
    std::unique_ptr<ServerProcess> server;
    std::shared_ptr<FtpSite> site;

    // The options go after the fixed arguments. A server that fails to start leaves port 0, which
    // REQUIRE_SERVER turns into a skip.
    explicit FtpRig(QStringList options, int protocol = 0, const QString& host = QStringLiteral("127.0.0.1"))
    {
        QDir().mkpath(root);
        WriteFile(root + QStringLiteral("/data.bin"), AllByteValues());
        WriteFile(root + QStringLiteral("/sub/empty.txt"), QByteArray());
        server = std::make_unique<ServerProcess>(
            Python(),
            QStringList{ScriptPath(QStringLiteral("ftp_server.py")), "--root", root, "--log", log} + options);
        FTPSiteInfo info(QStringLiteral("test"));
        info.host = host;
        info.port = server->Port();
        info.user = QStringLiteral("qdx");
        info.protocol = protocol;
        info.savePassword = false;
        site = std::make_shared<FtpSite>(info);
        site->timeoutSeconds = 3;
        // No password is saved in the site, so the login takes it from this prompt; a test that
        // wants another answer must replace the prompt after building the rig.
        FtpSite::SetPasswordPrompt([](const FTPSiteInfo&) { return std::optional<QString>(QStringLiteral("secret")); });
    }
    ~FtpRig() { FtpSite::SetPasswordPrompt(nullptr); }

    // Reads the log file afresh on every call, so a test can poll it while the server is still
    // writing.
    QStringList Commands() const { return QString::fromUtf8(ReadAll(log)).split(u'\n', Qt::SkipEmptyParts); }
    QString Local(const QString& name) const { return dir.filePath(QStringLiteral("cache/") + name); }
};

// GTEST_SKIP returns from the enclosing function, so this belongs directly in a test body; inside
// a loop it also ends the remaining rounds.
#define REQUIRE_SERVER(rig) \
    if ((rig).server->Port() == 0) \
        GTEST_SKIP() << "pyftpdlib did not start here: " << qPrintable((rig).server->Error())

// Returns the index of the first logged command with this prefix, or -1 if there is none, so a
// result of 0 or more means the command was sent.
qsizetype IndexOfCommand(const QStringList& commands, const QString& prefix)
{
    for (qsizetype i = 0; i < commands.size(); ++i) {
        if (commands[i].startsWith(prefix))
            return i;
    }
    return -1;
}

} // namespace

// Runs the same sequence of operations twice, with connection mode 1 for passive and 0 for active,
// on a new server each time.
TEST(FtpClientServer, OperationsInPassiveAndActiveMode)
{
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        FtpRig rig({});
        REQUIRE_SERVER(rig);
        // The mode is part of the site's info, so a second site is built from a changed copy
        // before the client is created.
        FTPSiteInfo info = rig.site->Info();
        info.connectionMode = mode;
        auto site = std::make_shared<FtpSite>(info);
        auto client = site->CreateClient();
        auto* ftp = dynamic_cast<CFTPSClient*>(client.get());
        ASSERT_NE(ftp, nullptr);
        ASSERT_EQ(client->Connect(), 0);
        EXPECT_TRUE(client->IsConnected());
        EXPECT_EQ(client->CheckConnection(), 0);

        FileObjectList listing;
        // A successful listing returns its number of entries: here data.bin and sub.
        ASSERT_EQ(client->ListDirectory(QStringLiteral("/"), listing), 2);
        QStringList names;
        for (const auto& node : listing)
            names << node->GetPath() + (node->IsDirectory() ? "/" : "");
        // Sorted so that the check does not depend on the order in which the server lists the
        // names.
        names.sort();
        EXPECT_EQ(names, (QStringList{"/data.bin", "/sub/"}));

        // Type 1 is binary, sent as "TYPE I"; a text transfer could change line-end bytes in the
        // data, which holds all byte values.
        EXPECT_EQ(ftp->SetTransferType(1), 0);
        // The folders a/b do not exist yet, so this also shows that the download creates the local
        // path.
        EXPECT_EQ(client->DownloadFile(rig.Local(QStringLiteral("a/b/data.bin")), QStringLiteral("/data.bin")), 0);
        EXPECT_EQ(ReadAll(rig.Local(QStringLiteral("a/b/data.bin"))), AllByteValues());
        EXPECT_EQ(client->DownloadFile(rig.Local(QStringLiteral("empty.txt")), QStringLiteral("/sub/empty.txt")), 0);
        EXPECT_EQ(ReadAll(rig.Local(QStringLiteral("empty.txt"))), QByteArray());
        // The client returns -1 for a refused download and keeps the server's reply; 550 is FTP's
        // code for a file that is not available.
        EXPECT_EQ(client->DownloadFile(rig.Local(QStringLiteral("none.txt")), QStringLiteral("/sub/none.txt")), -1);
        EXPECT_TRUE(client->OperationFailure().startsWith(QStringLiteral("550 "))) << qPrintable(client->OperationFailure());

        ASSERT_TRUE(WriteFile(rig.Local(QStringLiteral("up.bin")), AllByteValues() + "new"));
        EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.bin")), QStringLiteral("/sub/up.bin")), 0);
        EXPECT_EQ(ReadAll(rig.root + QStringLiteral("/sub/up.bin")), AllByteValues() + "new");
        // Hidden files are included, so a temporary upload copy left beside the target would show
        // here.
        EXPECT_EQ(QDir(rig.root + QStringLiteral("/sub")).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"empty.txt", "up.bin"}));

        EXPECT_EQ(client->Rename(QStringLiteral("/sub/up.bin"), QStringLiteral("/sub/moved.bin")), 0);
        EXPECT_EQ(client->MakeDirectory(QStringLiteral("/made")), 0);
        EXPECT_EQ(client->ChangeDirectory(QStringLiteral("/made")), 0);
        EXPECT_EQ(client->RemoveDirectory(QStringLiteral("/made")), 0);
        // The same call succeeded before the removal, so -1 now shows that the folder is really
        // gone from the server.
        EXPECT_EQ(client->ChangeDirectory(QStringLiteral("/made")), -1);
        EXPECT_EQ(client->DeleteFile(QStringLiteral("/sub/moved.bin")), 0);
        EXPECT_EQ(client->DeleteFile(QStringLiteral("/sub/moved.bin")), -1);
        client->Disconnect();
        EXPECT_FALSE(client->IsConnected());

        const QStringList commands = rig.Commands();
        EXPECT_GE(IndexOfCommand(commands, mode ? "PASV" : "PORT"), 0);
        // The other mode's command must be absent too: a client that quietly fell back to it would
        // still pass the transfer checks above.
        EXPECT_EQ(IndexOfCommand(commands, mode ? "PORT" : "PASV"), -1);
        EXPECT_GE(IndexOfCommand(commands, "TYPE I"), 0);
        EXPECT_LT(IndexOfCommand(commands, "RNFR /sub/up.bin"), IndexOfCommand(commands, "RNTO /sub/moved.bin"));
    }
}

TEST(FtpClientServer, SessionsOfOneSiteInActiveModeEachHearTheirCommands)
{
    // The panel and the transfers of one site each have a session; a data connection of one ends and
    // its descriptor number goes to the other's new connection, then the first opens its next one.
    for (const int protocol : {0, 1}) {
        SCOPED_TRACE(protocol ? "FTPES" : "FTP");
        // Static, so the certificates are made once and serve both rounds.
        static const Certificates certificates;
        ASSERT_TRUE(certificates.ok) << "openssl could not make the test certificates";
        const QStringList tls = protocol ? QStringList{"--tls", "explicit", "--cert", certificates.File("srv.crt"), "--key",
                                                       certificates.File("srv.key")}
                                         : QStringList{};
        // The plain round passes no TLS options to the server; in the other round the server
        // options and the site's protocol number must agree on explicit TLS.
        FtpRig rig(tls, protocol);
        REQUIRE_SERVER(rig);
        FTPSiteInfo info = rig.site->Info();
        info.connectionMode = 0;
        info.caFile = certificates.File(QStringLiteral("ca.crt"));
        auto site = std::make_shared<FtpSite>(info);
        site->timeoutSeconds = 3;
        auto panel = site->CreateClient();
        ASSERT_EQ(panel->Connect(), 0);
        FileObjectList listing;
        ASSERT_EQ(panel->ListDirectory(QStringLiteral("/"), listing), 2);
        auto transfers = site->CreateClient();
        ASSERT_EQ(transfers->Connect(), 0);
        listing.clear();
        // The panel opens a new data connection while the second session is connected, which is
        // the point where a reused descriptor could mix up the two.
        ASSERT_EQ(panel->ListDirectory(QStringLiteral("/"), listing), 2);
        // A rename takes two commands, RNFR and RNTO, each with its own reply, so it succeeds only
        // if this session receives its own answers.
        EXPECT_EQ(transfers->Rename(QStringLiteral("/data.bin"), QStringLiteral("/moved.bin")), 0)
            << qPrintable(transfers->OperationFailure());
        EXPECT_TRUE(QFile::exists(rig.root + QStringLiteral("/moved.bin")));
    }
}

TEST(FtpClientServer, WrongPasswordFails)
{
    FtpRig rig({});
    REQUIRE_SERVER(rig);
    // Replaces the prompt that the rig's constructor installed, so it has to come after the rig
    // and before Connect().
    FtpSite::SetPasswordPrompt([](const FTPSiteInfo&) { return std::optional<QString>(QStringLiteral("wrong")); });
    auto client = rig.site->CreateClient();
    EXPECT_EQ(client->Connect(), -1);
    EXPECT_FALSE(client->IsConnected());
}

TEST(FtpClientServer, HostileListingKeepsOnlyUsableNames)
{
    FtpRig rig({"--fault", "hostile-list"});
    REQUIRE_SERVER(rig);
    // Created before the listing so that the messages about dropped names are captured.
    LogLines log;
    auto client = rig.site->CreateClient();
    ASSERT_EQ(client->Connect(), 0);
    FileObjectList listing;
    // This must stop the test on a mismatch: the loop below indexes the four expected entries by
    // the listing's size, and a fifth entry would read past them.
    ASSERT_EQ(client->ListDirectory(QStringLiteral("/"), listing), 4);
    // In listing order. The first name contains the arrow that listings use for links, yet it is a
    // plain file and keeps its whole name. The huge size, 1 shifted by 40, is 1,099,511,627,776
    // bytes, so it shows that sizes survive beyond 32 bits.
    const struct { const char* path; int type; int64_t size; } expected[] = {
        {"/a -> b", FileObject::File, 10},
        {"/lnk", FileObject::File, 8},   // its target is not on the server
        {"/huge.bin", FileObject::File, int64_t(1) << 40},
        {"/name with spaces", FileObject::File, 3},
    };
    for (size_t i = 0; i < listing.size(); ++i) {
        EXPECT_EQ(listing[i]->GetPath(), QString::fromUtf8(expected[i].path));
        EXPECT_EQ(listing[i]->type, expected[i].type) << expected[i].path;
        EXPECT_EQ(listing[i]->GetSize(), expected[i].size) << expected[i].path;
    }
    // Names that contain a path separator are left out of the listing and logged, since joined to
    // the folder they would point somewhere else.
    EXPECT_TRUE(log.Contains(QStringLiteral("unusable name: ../../evil")));
    EXPECT_TRUE(log.Contains(QStringLiteral("unusable name: dir/inner")));
}

// Each block starts its own server with one kind of misbehaviour and checks what the client
// reports and which files stay as they were.
TEST(FtpClientServer, ServerFaults)
{
    {
        SCOPED_TRACE("refused SIZE: the download still works, its total is unknown");
        FtpRig rig({"--fault", "refuse-size"});
        REQUIRE_SERVER(rig);
        auto client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0);
        TransferProgress progress;
        // A nonzero start value shows that the download itself resets the total to 0 when the size
        // is unknown.
        progress.totalSize = 77;
        m_pActiveTransTask = &progress;
        EXPECT_EQ(client->DownloadFile(rig.Local(QStringLiteral("d.bin")), QStringLiteral("/data.bin")), 0);
        // The global points at a local variable, so it is cleared before that variable goes out of
        // scope.
        m_pActiveTransTask = nullptr;
        EXPECT_EQ(progress.totalSize.load(), 0u);
        EXPECT_EQ(progress.percent.load(), 0);
    }
    {
        SCOPED_TRACE("a 227 reply naming another host: the data connection goes to the control peer");
        FtpRig rig({"--fault", "pasv-elsewhere"});
        REQUIRE_SERVER(rig);
        auto client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0);
        ASSERT_EQ(dynamic_cast<CFTPSClient&>(*client).SetTransferType(1), 0);
        EXPECT_EQ(client->DownloadFile(rig.Local(QStringLiteral("d.bin")), QStringLiteral("/data.bin")), 0);
        EXPECT_EQ(ReadAll(rig.Local(QStringLiteral("d.bin"))), AllByteValues());
    }
    for (const QStringList& faults : {QStringList{"--fault", "short-transfer"},
                                      QStringList{"--fault", "short-transfer", "--fault", "refuse-size"}}) {
        SCOPED_TRACE("a short transfer, the size from SIZE or from the listing: the cached copy stays");
        FtpRig rig(faults);
        REQUIRE_SERVER(rig);
        const QString cached = rig.Local(QStringLiteral("data.bin"));
        // Distinct content that the server does not have, so any write to the cached file by the
        // failed download would be noticed.
        ASSERT_TRUE(WriteFile(cached, "my unsent edits"));
        LogLines log;
        auto client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0);
        ASSERT_EQ(client->SetTransferType(1), 0);
        EXPECT_EQ(client->DownloadFile(cached, QStringLiteral("/data.bin")), -1);
        EXPECT_EQ(ReadAll(cached), QByteArray("my unsent edits"));
        const qsizetype size = AllByteValues().size();
        // The transfer stops after a third of the file, with integer division as in the message: a
        // file of 100 bytes would read "ended after 33 of 100 bytes".
        EXPECT_TRUE(log.Contains(QStringLiteral("ended after %1 of %2 bytes").arg(size / 3).arg(size)));
    }
    {
        SCOPED_TRACE("endless 60 kB reply lines, to NOOP and to QUIT: given up after about a mebibyte");
        FtpRig rig({"--fault", "endless-long-lines"});
        REQUIRE_SERVER(rig);
        auto quitting = rig.site->CreateClient();
        ASSERT_EQ(quitting->Connect(), 0);
        quitting->Disconnect();
        auto checking = rig.site->CreateClient();
        ASSERT_EQ(checking->Connect(), 0);
        EXPECT_EQ(checking->CheckConnection(), -1);
        checking->Disconnect();
        // The server counts the lines it made until each client hung up (the old bound was 10,000).
        QStringList counts;
        // The count is logged when the server notices the hang-up, which can be after Disconnect()
        // has returned, so the log is polled until both clients' lines are there.
        UiWait::PollUntil([&] {
            counts = rig.Commands().filter(QStringLiteral("LONG LINES "));
            return counts.size() >= 2;
        });
        ASSERT_EQ(counts.size(), 2);
        EXPECT_LT(counts.last().section(u' ', 2).toInt(), 1000) << counts.join(u',').toStdString();
    }
    // A step of an upload the server never answers: the upload says so, whatever step comes after it.
    const struct {
        const char* fault;
        const char* what;
    } silentSteps[] = {
        {"silent-rename-probe", "no answer to the question whether renames are allowed"},
        {"silent-pasv", "no answer to the data connection of the look-up of the target"},
    };
    // Both steps come before the new content replaces the target, so the upload must return -1 and
    // the target must keep its old bytes.
    for (const auto& step : silentSteps) {
        SCOPED_TRACE(step.what);
        FtpRig rig({"--fault", step.fault});
        REQUIRE_SERVER(rig);
        auto client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0);
        ASSERT_TRUE(WriteFile(rig.Local(QStringLiteral("up.bin")), "new"));
        EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.bin")), QStringLiteral("/data.bin")), -1);
        const QString why = client->OperationFailure();
        // The 3 s is the rig's timeoutSeconds; the message has to name the silence as the cause,
        // not a later step that failed because of it.
        EXPECT_TRUE(why.contains(QStringLiteral("did not answer within 3 s"))) << qPrintable(why);
        EXPECT_EQ(ReadAll(rig.root + QStringLiteral("/data.bin")), AllByteValues());
    }
    {
        SCOPED_TRACE("a refused NOOP is a live connection, a reply that never ends is a dead one");
        FtpRig refusing({"--fault", "refuse-noop"});
        REQUIRE_SERVER(refusing);
        auto live = refusing.site->CreateClient();
        ASSERT_EQ(live->Connect(), 0);
        // An error reply is still a reply, so the session counts as alive.
        EXPECT_EQ(live->CheckConnection(), 0);
        FtpRig endless({"--fault", "endless-reply"});
        auto dead = endless.site->CreateClient();
        ASSERT_EQ(dead->Connect(), 0);
        EXPECT_EQ(dead->CheckConnection(), -1);
        // CheckConnection() returns only a number, so the cause is read from the client's engine.
        const QString why = dynamic_cast<CFTPSClient&>(*dead).Engine().LastErrorText();
        EXPECT_TRUE(why.contains(QStringLiteral("never ended"))) << qPrintable(why);
    }
}

// The connection breaks partway through a throttled download, and the earlier local copy must
// survive both in content and as the folder's sole file.
TEST(FtpClientServer, FailedDownloadKeepsTheCachedCopy)
{
    FtpRig rig({"--fault", "drop-mid-transfer", "--throttle", "65536"});
    REQUIRE_SERVER(rig);
    ASSERT_TRUE(WriteFile(rig.root + QStringLiteral("/big.bin"), QByteArray(1 << 20, 'b')));
    const QString cached = rig.Local(QStringLiteral("big.bin"));
    ASSERT_TRUE(WriteFile(cached, "my unsent edits"));
    auto client = rig.site->CreateClient();
    ASSERT_EQ(client->Connect(), 0);
    EXPECT_EQ(client->DownloadFile(cached, QStringLiteral("/big.bin")), -1);
    EXPECT_EQ(ReadAll(cached), QByteArray("my unsent edits"));
    // Lists hidden files too, so a partial download left in the cache folder would fail the check.
    EXPECT_EQ(QDir(QFileInfo(cached).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.bin"});
}

// Stops an upload partway and compares the server's file with the bytes read before the upload
// began.
TEST(FtpClientServer, AbortedUploadLeavesTheServersFileWhole)
{
    FtpRig rig({"--throttle", "65536"});
    REQUIRE_SERVER(rig);
    const QByteArray old = ReadAll(rig.root + QStringLiteral("/data.bin"));
    const QString local = rig.Local(QStringLiteral("big.bin"));
    // At 4 MiB against a throttled server, the upload lasts long enough to be stopped in the
    // middle.
    ASSERT_TRUE(WriteFile(local, QByteArray(4 << 20, 'x')));
    auto client = rig.site->CreateClient();
    ASSERT_EQ(client->Connect(), 0);
    EXPECT_EQ(UploadAbortedMidway(*client, local, QStringLiteral("/data.bin")), -1);
    EXPECT_EQ(ReadAll(rig.root + QStringLiteral("/data.bin")), old);
}

TEST(FtpClientServer, AnAccountThatMayNotRenameStillSaves)
{
    // Once a rename is refused the files are written in place: each save sends the file once and
    // leaves no temporary copy, even where nothing may be deleted.
    for (const char* perm : {"elradwMT", "elrawMT"}) {
        SCOPED_TRACE(perm);
        FtpRig rig({"--perm", perm});
        REQUIRE_SERVER(rig);
        auto client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0);
        ASSERT_EQ(client->SetTransferType(1), 0);
        ASSERT_TRUE(WriteFile(rig.Local(QStringLiteral("up.bin")), "saved text"));
        // Covers an existing file, a new one, and the existing one again, once the client has
        // already learnt that renames are refused.
        for (const char* path : {"/data.bin", "/sub/new.bin", "/data.bin"}) {
            SCOPED_TRACE(path);
            EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.bin")), QString::fromLatin1(path)), 0);
            EXPECT_EQ(ReadAll(rig.root + QString::fromLatin1(path)), QByteArray("saved text"));
        }
        // Three saves give exactly three STOR commands, so no save first sent a temporary copy and
        // then the file again.
        EXPECT_EQ(rig.Commands().filter(QRegularExpression(QStringLiteral("^STOR "))).size(), 3);
        EXPECT_EQ(QDir(rig.root).entryList(QDir::Files | QDir::Hidden), QStringList{"data.bin"});
        EXPECT_EQ(QDir(rig.root + QStringLiteral("/sub")).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"empty.txt", "new.bin"}));
    }
}

TEST(FtpClientServer, AFinalReplyIsAwaitedWhileDataMovesAndALateOneCostsOnlyItsTransfer)
{
    // In the first case the reply is late and the transfer fails; in the second the server is
    // merely slow and the upload must succeed despite the short time-out.
    const struct {
        const char* what;
        QStringList options;
        bool upload;
        int firstResult;
        const char* reason;
    } cases[] = {
        {"226 sent after the time-out", {"--fault", "delay-226"}, false, -1, "timed out"},
        {"a slow server still reading the upload", {"--pace", "1048576"}, true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FtpRig rig(c.options);
        REQUIRE_SERVER(rig);
        // Set on the site before the client is created; 1 s keeps the late reply beyond the limit
        // without a long test.
        rig.site->timeoutSeconds = 1;
        auto client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0);
        ASSERT_EQ(client->SetTransferType(1), 0);
        const QString local = rig.Local(QStringLiteral("first.bin"));
        // 3 MiB is three times the pace value given to the server, so the server is still reading
        // for a while after the client has handed over its data.
        const QByteArray big(3 << 20, 'u');
        // The condition writes the local file only in the upload case; for a download the write is
        // skipped and the assertion holds.
        ASSERT_TRUE(!c.upload || WriteFile(local, big));
        const int first = c.upload ? client->UploadFile(local, QStringLiteral("/up.bin"))
                                   : client->DownloadFile(local, QStringLiteral("/data.bin"));
        EXPECT_EQ(first, c.firstResult) << qPrintable(client->OperationFailure());
        // An empty reason is contained in any text, so this line tests something only in the
        // failing case.
        EXPECT_TRUE(client->OperationFailure().contains(QString::fromLatin1(c.reason))) << qPrintable(client->OperationFailure());
        if (c.upload) {
            EXPECT_EQ(ReadAll(rig.root + QStringLiteral("/up.bin")), big);
        }
        // The next task, as the task threads run it: a connection that missed a reply is a new one.
        if (client->CheckConnection() == -1) {
            client->Disconnect();
            ASSERT_EQ(client->Connect(), 0);
            // The transfer type belongs to the session, so a new connection has to set it again
            // before binary data is moved.
            ASSERT_EQ(client->SetTransferType(1), 0);
        }
        // If the late 226 were still waiting on the connection, it would be taken for the answer
        // to a later command; this download and the rename after it show that replies and commands
        // match again.
        EXPECT_EQ(client->DownloadFile(rig.Local(QStringLiteral("second.bin")), QStringLiteral("/data.bin")), 0)
            << qPrintable(client->OperationFailure());
        EXPECT_EQ(ReadAll(rig.Local(QStringLiteral("second.bin"))), AllByteValues());
        EXPECT_EQ(client->Rename(QStringLiteral("/data.bin"), QStringLiteral("/moved.bin")), 0);
    }
}

TEST(FtpClientServer, AStopEndsTheWaitForAnUploadsFinalReply)
{
    // All bytes sent, the server holds its "226" far past the stop; the time-out is longer still.
    for (const char* perm : {"elradfmwMT", "elrawMT"}) {
        SCOPED_TRACE(perm);
        // The first permission set allows renaming and the second does not, so the wait is tested
        // both for an upload that can use a temporary name and for one written in place.
        FtpRig rig({"--fault", "delay-226", "--hold", "100", "--perm", perm});
        REQUIRE_SERVER(rig);
        // Well above the 20 s allowed below, so a wait ended by the time-out could not pass for
        // one ended by the stop.
        rig.site->timeoutSeconds = 60;
        auto client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0);
        ASSERT_EQ(client->SetTransferType(1), 0);
        ASSERT_TRUE(WriteFile(rig.Local(QStringLiteral("up.bin")), "saved text"));
        QElapsedTimer clock;
        clock.start();
        // Written by the stopping thread and read by this one, hence atomic.
        std::atomic<qint64> stoppedAt{0};
        // UploadFile() blocks this thread, so the stop comes from another one, which first waits
        // for the log line saying that the final reply is being held back.
        std::thread stopper([&] {
            UiWait::PollUntil([&] { return rig.Commands().contains(QStringLiteral("DELAYED 226")); });
            stoppedAt = clock.elapsed();
            client->Abort();
        });
        EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.bin")), QStringLiteral("/data.bin")), -1);
        const qint64 endedAt = clock.elapsed();
        // Joined before any ASSERT can leave the test: destroying a thread that is still joinable
        // would end the whole process.
        stopper.join();
        // Measured from just before Abort(). 20,000 ms is generous for a slow machine yet far
        // below the 60 s time-out.
        EXPECT_LT(endedAt - stoppedAt.load(), 20000) << "the upload waited on after the stop";
        // Confirms that the stop came during the held reply and not because the poll gave up
        // waiting.
        ASSERT_TRUE(rig.Commands().contains(QStringLiteral("DELAYED 226")));
        // The next task finds the connection dropped, reconnects, and its upload goes through.
        client->ClearAborted();
        // The abort ended the session in the middle of a reply, so the connection is expected to
        // be unusable even after the abort flag is cleared.
        EXPECT_EQ(client->CheckConnection(), -1);
        client->Disconnect();
        ASSERT_EQ(client->Connect(), 0);
        ASSERT_EQ(client->SetTransferType(1), 0);
        EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.bin")), QStringLiteral("/data.bin")), 0)
            << qPrintable(client->OperationFailure());
        EXPECT_EQ(ReadAll(rig.root + QStringLiteral("/data.bin")), QByteArray("saved text"));
    }
}

// Builds links of several kinds on the server's disk, then checks how they are listed, what
// opening them returns and where an upload through them ends up.
TEST(FtpClientServer, LinksAreToldApartWhenListedAndWrittenThrough)
{
    FtpRig rig({});
    REQUIRE_SERVER(rig);
    const QString links = rig.root + QStringLiteral("/links");
    ASSERT_TRUE(WriteFile(links + QStringLiteral("/file.txt"), "target text"));
    ASSERT_TRUE(QDir().mkpath(links + QStringLiteral("/folder")));
    // Link targets are relative to the folder holding the link: "file.txt" is its neighbour, while
    // "../sub" and "../data.bin" leave that folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("file.txt"), links + QStringLiteral("/tofile")));
    ASSERT_TRUE(QFile::link(QStringLiteral("folder"), links + QStringLiteral("/todir")));
    ASSERT_TRUE(QFile::link(QStringLiteral("missing"), links + QStringLiteral("/dangling")));
    // Leads to file.txt in two steps, through tofile.
    ASSERT_TRUE(QFile::link(QStringLiteral("tofile"), links + QStringLiteral("/chain")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../sub"), links + QStringLiteral("/elsewhere")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../data.bin"), links + QStringLiteral("/elsewherefile")));
    auto client = rig.site->CreateClient();
    ASSERT_EQ(client->Connect(), 0);
    FileObjectList listing;
    // Eight entries: one file, one folder and six links.
    ASSERT_EQ(client->ListDirectory(QStringLiteral("/links"), listing), 8);
    // Each link shows what it leads to from the listing's target: a dangling one is a plain file.
    QMap<QString, QString> targets;
    QMap<QString, int> types;
    for (const auto& node : listing) {
        types[node->GetName()] = node->type;
        // Entries that are not links have an empty target, so the map ends up with just the six
        // links.
        if (!node->linkTarget.isEmpty())
            targets[node->GetName()] = node->linkTarget;
    }
    EXPECT_EQ(targets, (QMap<QString, QString>{{"tofile", "file.txt"}, {"todir", "folder"}, {"dangling", "missing"},
                                              {"chain", "tofile"}, {"elsewhere", "../sub"}, {"elsewherefile", "../data.bin"}}));
    EXPECT_EQ(types, (QMap<QString, int>{{"file.txt", FileObject::File}, {"folder", FileObject::Directory},
                                         {"tofile", FileObject::LinkToFile}, {"todir", FileObject::LinkToDirectory},
                                         {"dangling", FileObject::File}, {"chain", FileObject::LinkToFile},
                                         {"elsewhere", FileObject::LinkToDirectory},
                                         {"elsewherefile", FileObject::LinkToFile}}));
    // What a link is shows when it is opened.
    const struct { const char* path; int listed; } opened[] = {
        {"/links/tofile", CFTPClient::ListedAFile}, {"/links/todir", 0}, {"/links/dangling", CFTPClient::ListedNothing},
        {"/links/nothing", -1}};
    // The result tells four cases apart: a link to a file, a folder that is empty and so gives 0,
    // a link whose target is missing, and a name that does not exist, which gives -1.
    for (const auto& o : opened) {
        FileObjectList children;
        EXPECT_EQ(client->ListDirectory(QString::fromLatin1(o.path), children), o.listed) << o.path;
    }
    ASSERT_EQ(client->SetTransferType(1), 0);
    ASSERT_TRUE(WriteFile(rig.Local(QStringLiteral("up.txt")), "saved through the link"));
    EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.txt")), QStringLiteral("/links/tofile")), 0);
    EXPECT_EQ(ReadAll(links + QStringLiteral("/file.txt")), QByteArray("saved through the link"));
    // Replacing the name itself, as a rename over it does, would have turned the link into an
    // ordinary file and left file.txt unchanged.
    EXPECT_TRUE(QFileInfo(links + QStringLiteral("/tofile")).isSymLink());
    // A link that leads nowhere the server shows is not replaced by a file.
    EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.txt")), QStringLiteral("/links/dangling")), -1);
    EXPECT_TRUE(client->OperationFailure().contains(QStringLiteral("which the server does not show")))
        << qPrintable(client->OperationFailure());
    EXPECT_TRUE(QFileInfo(links + QStringLiteral("/dangling")).isSymLink());
    // QDir::System is needed for the dangling link to be listed. Links to folders do not match the
    // Files filter, so todir and elsewhere are absent, and a leftover temporary copy would appear
    // as an extra name.
    EXPECT_EQ(QDir(links).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"chain", "dangling", "elsewherefile", "file.txt", "tofile"}));
}
