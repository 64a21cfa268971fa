// The SFTP client against a real SSH server on 127.0.0.1 (asyncssh): host keys, logins, operations.
#include "FtpExplorer/client/SFTPClient.h"
#include "FtpExplorer/client/TransferProgress.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "platform/FileNameBytes.h"
#include "tests/FtpExplorer/servers/TestServers.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestServers;

namespace {

// Drives the SFTP client against a server process started for the test, then compares return
// codes, log lines and the files on disk with what is expected. Each test builds a rig, which
// fills a served folder, starts the server and answers the client's questions, and is skipped when
// the server has no port. Clients come from the sites the rig makes. The prompts and the host key
// decider are set through static calls and shared by the process, so only one rig may live at a
// time, and a test that wants other answers must set them after building its rig.
struct SftpRig {
    // Declared first, since the paths below are built from it. Members are destroyed in reverse
    // order, so the server object goes before its folder is removed.
    QTemporaryDir dir;
    QString root = dir.filePath(QStringLiteral("root"));
    QString knownHosts = dir.filePath(QStringLiteral("known_hosts"));
    QString counter = dir.filePath(QStringLiteral("auth.count"));
    QString passwords = dir.filePath(QStringLiteral("passwords"));
    std::unique_ptr<ServerProcess> server;
    int asked = 0;
    // The answer given to the host key question. It is read when the question comes, so a test can
    // change it between two connects.
    bool accept = true;
    std::atomic<int> questions{0};   // the server's other login questions, answered with the code

    // The served tree holds a folder, a file with content, an empty file, a link to the folder and
    // a link to nothing. The extra options go after the fixed ones on the server's command line.
    explicit SftpRig(const QString& methods, const QStringList& extra = {})
    {
        QDir().mkpath(root + QStringLiteral("/dir"));
        WriteFile(root + QStringLiteral("/data.bin"), AllByteValues());
        WriteFile(root + QStringLiteral("/empty.txt"), QByteArray());
        // The target is relative, so it resolves inside the served root. The second link names a
        // target that does not exist and serves as the dangling case in the listings.
        QFile::link(QStringLiteral("dir"), root + QStringLiteral("/linkdir"));
        QFile::link(QStringLiteral("missing"), root + QStringLiteral("/broken"));
        server = std::make_unique<ServerProcess>(
            Python(), QStringList{ScriptPath(QStringLiteral("sftp_server.py")), "--root", root, "--hostkey",
                                  dir.filePath(QStringLiteral("hostkey")), "--methods", methods, "--count", counter,
                                  "--passwords", passwords}
                          + extra);
        FtpSite::SetPasswordPrompt([](const FTPSiteInfo&) { return std::optional<QString>(QStringLiteral("secret")); });
        FtpSite::SetPassphrasePrompt([](const FTPSiteInfo&) { return std::optional<QString>(QStringLiteral("secret")); });
        // These callbacks keep a pointer to the rig, which is why the destructor takes them out
        // again. The counter goes up before the checks, so an unexpected question is counted too.
        FtpSite::SetQuestionPrompt([this](const FTPSiteInfo&, const QString& question, bool echo) {
            ++questions;
            EXPECT_EQ(question, QStringLiteral("Verification code:"));
            EXPECT_TRUE(echo);
            return std::optional<QString>(QStringLiteral("123456"));
        });
        SetHostKeyDecider([this](const QString&, int, const QString& keyType, const QString& fingerprint) {
            ++asked;
            EXPECT_EQ(keyType, QStringLiteral("ssh-ed25519"));
            EXPECT_TRUE(fingerprint.startsWith(QStringLiteral("SHA256:")));
            return accept;
        });
    }
    // Runs before the members are destroyed, so no callback that points at this rig stays
    // installed after it.
    ~SftpRig()
    {
        FtpSite::SetPasswordPrompt(nullptr);
        FtpSite::SetPassphrasePrompt(nullptr);
        FtpSite::SetQuestionPrompt(nullptr);
        SetHostKeyDecider(nullptr);
    }

    // Makes a new site object at each call, all with the same server, user and known hosts file.
    // What one connect stores about the host key is therefore there for a client of a later site.
    std::shared_ptr<FtpSite> Site(const QString& keyFile = QString()) const
    {
        FTPSiteInfo info(QStringLiteral("sftp"));
        info.host = QStringLiteral("127.0.0.1");
        info.port = server->Port();
        info.user = QStringLiteral("qdx");
        info.protocol = 3;
        info.keyFile = keyFile;
        info.knownHostsFile = knownHosts;
        auto site = std::make_shared<FtpSite>(info);
        site->timeoutSeconds = 5;
        return site;
    }
    // The server keeps its count as lines in a file, so the attempts are the newlines in it.
    int AuthAttempts() const { return static_cast<int>(ReadAll(counter).count('\n')); }
    // Only builds a path below the cache folder. The rig creates neither that folder nor any below
    // it.
    QString Local(const QString& name) const { return dir.filePath(QStringLiteral("cache/") + name); }
};

// A macro because GTEST_SKIP returns from the function it stands in: from a helper it would leave
// only the helper. Inside a loop over cases it ends the whole test, not just the current case.
#define REQUIRE_SSH_SERVER(rig) \
    if ((rig).server->Port() == 0) \
        GTEST_SKIP() << "asyncssh did not start here: " << qPrintable((rig).server->Error())

// A new key pair made with ssh-keygen; the private key is protected by the passphrase.
QString MakeKey(const QTemporaryDir& dir, const QString& name, const QString& passphrase)
{
    const QString path = dir.filePath(name);
    // Gives the private key's path, or an empty string when ssh-keygen fails, which callers must
    // check. The public half lands beside it with .pub added, and an empty passphrase makes an
    // unprotected key.
    return Run(QStringLiteral("ssh-keygen"), {"-q", "-t", "ed25519", "-N", passphrase, "-f", path}, dir.path()) ? path
                                                                                                                : QString();
}

} // namespace

// The three blocks share one rig and build on each other: the known hosts file and the question
// count carry over, so their order matters.
TEST(SftpClientServer, HostKeys)
{
    SftpRig rig(QStringLiteral("password"));
    REQUIRE_SSH_SERVER(rig);
    {
        SCOPED_TRACE("an unknown key refused by the user: no login is tried");
        rig.accept = false;
        EXPECT_EQ(rig.Site()->CreateClient()->Connect(), -1);
        EXPECT_EQ(rig.asked, 1);
        // The server saw no attempt at all: the host key is settled before the client tries to log
        // in.
        EXPECT_EQ(rig.AuthAttempts(), 0);
    }
    {
        SCOPED_TRACE("an unknown key accepted is stored and not asked about again");
        rig.accept = true;
        auto site = rig.Site();
        auto first = site->CreateClient();
        auto second = site->CreateClient();
        EXPECT_EQ(first->Connect(), 0);
        EXPECT_EQ(second->Connect(), 0);
        // One question came from the refused connect and one from the first accepted one. The
        // refusal therefore stored nothing, and the second client found the key that the first had
        // stored.
        EXPECT_EQ(rig.asked, 2);
        EXPECT_TRUE(ReadAll(rig.knownHosts).contains("ssh-ed25519"));
    }
    {
        SCOPED_TRACE("a changed key is refused before any password leaves, naming both fingerprints");
        const QString other = MakeKey(rig.dir, QStringLiteral("otherkey"), QString());
        ASSERT_FALSE(other.isEmpty());
        // A .pub file is one line of key type, base64 key and comment, parted by spaces. The first
        // two fields behind the bracketed host and port make a known hosts line, here with a valid
        // key that is not the server's.
        const QList<QByteArray> fields = ReadAll(other + QStringLiteral(".pub")).split(' ');
        ASSERT_TRUE(WriteFile(rig.knownHosts, "[127.0.0.1]:" + QByteArray::number(rig.server->Port()) + ' ' + fields[0]
                                                  + ' ' + fields[1] + '\n'));
        // The accepted logins above have already been counted, so the check compares with this
        // number and not with zero.
        const int attempts = rig.AuthAttempts();
        LogLines log;
        EXPECT_EQ(rig.Site()->CreateClient()->Connect(), -1);
        EXPECT_EQ(rig.AuthAttempts(), attempts);
        // Still two, although the rig would accept: a changed key is refused without asking the
        // user.
        EXPECT_EQ(rig.asked, 2);
        EXPECT_TRUE(log.Contains(QStringLiteral("has changed: stored SHA256:")));
    }
}

TEST(SftpClientServer, Logins)
{
    QTemporaryDir keys;
    // The passphrase is the same word as the account's password, so one value per row can answer
    // both prompts.
    const QString key = MakeKey(keys, QStringLiteral("id"), QStringLiteral("secret"));
    ASSERT_FALSE(key.isEmpty());
    // The same key under a name that is not UTF-8: read from that very name.
    const QByteArray byteNamedKeyBytes = QFile::encodeName(keys.path()) + "/id\xFF\xFE";
    // A hard link gives the same private key a second name. It has no .pub of its own, so the rows
    // that use it still authorize the first key's public file.
    ASSERT_EQ(::link(QFile::encodeName(key).constData(), byteNamedKeyBytes.constData()), 0);
    const QString byteNamedKey = FileNameFromBytes(byteNamedKeyBytes);
    // One login per row: the methods the server offers, the key file or null for none, the answer
    // to both prompts, the result of Connect and a text the log must hold. With publickey offered
    // but no key set, the login has to go on to the password. With publickey alone and a wrong
    // passphrase there is nothing to fall back on, so it fails.
    const struct {
        const char* methods;
        const QString* keyFile;
        const char* password;
        int expected;
        const char* logged;
    } cases[] = {
        {"password", nullptr, "secret", 0, "Authenticated successfully!"},
        {"password", nullptr, "wrong", -1, "Failed to authenticate via password"},
        {"kbdint", nullptr, "secret", 0, "Got prompt string from server: \"Verification code: \""},
        {"password,kbdint", nullptr, "secret", 0, "Authenticated successfully!"},
        {"kbdint-forever", nullptr, "secret", -1, "The server kept asking after 8 rounds of questions (the last: \"Verification code:\")"},
        {"none", nullptr, "", 0, "No Authentication needed"},
        {"publickey,password", &key, "secret", 0, "Authenticated successfully!"},
        {"publickey", &byteNamedKey, "secret", 0, "Authenticated successfully!"},
        {"publickey,password", nullptr, "secret", 0, "Authenticated successfully!"},
        {"publickey", &key, "wrong", -1, "could not be read: wrong passphrase?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.methods) + (c.keyFile != nullptr ? " with key " + ShownFileName(*c.keyFile).toStdString() + " " : " ") + c.password);
        SftpRig rig(QString::fromLatin1(c.methods),
                    c.keyFile != nullptr ? QStringList{"--authorized", key + QStringLiteral(".pub")} : QStringList{});
        REQUIRE_SSH_SERVER(rig);
        const QString password = QString::fromLatin1(c.password);
        // Set after the rig is built, because its constructor installs prompts that answer with
        // the right secret. Set earlier, the rows with a wrong password would succeed.
        FtpSite::SetPasswordPrompt([password](const FTPSiteInfo&) { return std::optional<QString>(password); });
        FtpSite::SetPassphrasePrompt([password](const FTPSiteInfo&) { return std::optional<QString>(password); });
        LogLines log;
        auto client = rig.Site(c.keyFile != nullptr ? *c.keyFile : QString())->CreateClient();
        EXPECT_EQ(client->Connect(), c.expected);
        EXPECT_TRUE(log.Contains(QString::fromLatin1(c.logged))) << qPrintable(log.Lines().join(u'\n'));
        // A question is logged once however often it is asked; a failure names its own reason, never
        // a text left from the "none" method.
        EXPECT_LE(log.Lines().filter(QStringLiteral("Got prompt string from server: \"Verification")).size(), 1);
        if (c.expected != 0) {
            EXPECT_FALSE(client->ConnectFailure().isEmpty());
            EXPECT_FALSE(client->ConnectFailure().contains(QStringLiteral("'none'"))) << qPrintable(client->ConnectFailure());
        }
    }
}

TEST(SftpClientServer, AnAbortEndsALoginThatKeepsAsking)
{
    SftpRig rig(QStringLiteral("kbdint-forever"));
    REQUIRE_SSH_SERVER(rig);
    auto client = rig.Site()->CreateClient();
    // The user stops the login from another thread while the second question is on screen; the answer
    // then given is the last the server gets.
    FtpSite::SetQuestionPrompt([&](const FTPSiteInfo&, const QString&, bool) {
        // The join holds the answer back until Abort has returned, so the login is already
        // cancelled when it gets the code. Abort has to return while the login still waits in this
        // prompt: if it waited for the login to end, both would hang.
        if (++rig.questions == 2)
            std::thread([&] { client->Abort(); }).join();
        return std::optional<QString>(QStringLiteral("123456"));
    });
    EXPECT_EQ(client->Connect(), -1);
    EXPECT_EQ(client->ConnectFailure(), QStringLiteral("The connection was cancelled."));
    // A third question would mean that the login went on after the abort.
    EXPECT_EQ(rig.questions.load(), 2);
}

TEST(SftpClientServer, AKeysPassphraseNeverGoesToTheServer)
{
    QTemporaryDir keys;
    // Unlike the rig's password, so that a passphrase sent in its place shows up in the server's
    // list of passwords.
    const QString phrase = QStringLiteral("phrase-only-for-the-key");
    const QString locked = MakeKey(keys, QStringLiteral("locked"), phrase);
    const QString open = MakeKey(keys, QStringLiteral("open"), QString());
    ASSERT_FALSE(locked.isEmpty() || open.isEmpty());
    // The locked key needs the phrase, the open one does not. Where the key does not work, because
    // the server does not accept it or the passphrase is wrong, the login must still succeed with
    // the password, which is then sent exactly once. Where the key works, no password may be sent.
    const struct {
        const char* what;
        QString key;
        QString authorized;    // the public key the server accepts
        QString answer;        // to the passphrase question
        int passphraseAsked;
        int passwordsSent;
    } cases[] = {
        {"key refused by the server", locked, open, phrase, 1, 1},
        {"wrong passphrase", locked, locked, QStringLiteral("not-the-phrase"), 1, 1},
        {"right passphrase", locked, locked, phrase, 1, 0},
        {"key without a passphrase", open, open, QString(), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SftpRig rig(QStringLiteral("publickey,password"), {"--authorized", c.authorized + QStringLiteral(".pub")});
        REQUIRE_SSH_SERVER(rig);
        int asked = 0;
        FtpSite::SetPassphrasePrompt([&](const FTPSiteInfo&) {
            ++asked;
            return std::optional<QString>(c.answer);
        });
        auto client = rig.Site(c.key)->CreateClient();
        EXPECT_EQ(client->Connect(), 0) << qPrintable(client->ConnectFailure());
        EXPECT_EQ(asked, c.passphraseAsked);
        // No file is taken as no password sent. Otherwise there is one password a line, and the
        // final newline leaves an empty piece: "secret" and a newline split into two pieces, of
        // which one remains after the removal below.
        QList<QByteArray> sent = QFile::exists(rig.passwords) ? ReadAll(rig.passwords).split('\n') : QList<QByteArray>();
        sent.removeAll(QByteArray());
        EXPECT_EQ(sent.size(), c.passwordsSent);
        EXPECT_FALSE(sent.contains(phrase.toUtf8()));
        EXPECT_FALSE(sent.contains("not-the-phrase"));
    }
}

TEST(SftpClientServer, Operations)
{
    SftpRig rig(QStringLiteral("password"));
    REQUIRE_SSH_SERVER(rig);
    auto client = rig.Site()->CreateClient();
    ASSERT_EQ(client->Connect(), 0);
    EXPECT_EQ(client->CheckConnection(), 0);

    FileObjectList listing;
    // The return value is the number of entries, and five is exactly what the rig made, so the
    // entries for the folder itself and its parent are not counted.
    ASSERT_EQ(client->ListDirectory(QStringLiteral("/"), listing), 5);
    QMap<QString, int> types;
    for (const auto& node : listing)
        types[node->GetPath()] = node->type;
    // Keyed by path, so the order of the listing does not matter. The link to a folder is told
    // apart from a plain folder, while the dangling link is listed as a file.
    EXPECT_EQ(types, (QMap<QString, int>{{"/dir", FileObject::Directory}, {"/data.bin", FileObject::File},
                                         {"/empty.txt", FileObject::File}, {"/linkdir", FileObject::LinkToDirectory},
                                         {"/broken", FileObject::File}}));

    LogLines log;
    EXPECT_EQ(client->DownloadFile(rig.Local(QStringLiteral("x/data.bin")), QStringLiteral("/data.bin")), 0);
    EXPECT_EQ(ReadAll(rig.Local(QStringLiteral("x/data.bin"))), AllByteValues());
    EXPECT_EQ(client->DownloadFile(rig.Local(QStringLiteral("empty.txt")), QStringLiteral("/empty.txt")), 0);
    EXPECT_EQ(ReadAll(rig.Local(QStringLiteral("empty.txt"))), QByteArray());
    EXPECT_TRUE(log.Contains(QStringLiteral("[FTP] Zero length server file: /empty.txt")));

    const QString cached = rig.Local(QStringLiteral("x/data.bin"));
    // Aimed at the copy downloaded above: a failed download must leave the earlier local file as
    // it was.
    EXPECT_EQ(client->DownloadFile(cached, QStringLiteral("/no/such/file")), -1);
    EXPECT_EQ(ReadAll(cached), AllByteValues());

    // Many reads in flight, the last block short.
    const QByteArray big = AllByteValues().repeated(4000);
    ASSERT_TRUE(WriteFile(rig.root + QStringLiteral("/big.bin"), big));
    EXPECT_EQ(client->DownloadFile(rig.Local(QStringLiteral("big.bin")), QStringLiteral("/big.bin")), 0);
    EXPECT_EQ(ReadAll(rig.Local(QStringLiteral("big.bin"))), big);
    // Taken away on disk, or it would show up in the listing of the root at the end.
    QFile::remove(rig.root + QStringLiteral("/big.bin"));

    // A replaced file keeps its mode.
    const auto executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                            | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(rig.root + QStringLiteral("/data.bin"), executable));
    ASSERT_TRUE(WriteFile(rig.Local(QStringLiteral("up.bin")), "new content"));
    EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.bin")), QStringLiteral("/data.bin")), 0);
    EXPECT_EQ(ReadAll(rig.root + QStringLiteral("/data.bin")), QByteArray("new content"));
    // Qt reports the current user's rights in bits of their own, 0x0700, beside those of owner,
    // group and others. The mask drops them: mode 755 reads as 0x7755 for the owner, and 0x7055 is
    // left to compare.
    EXPECT_EQ(QFile::permissions(rig.root + QStringLiteral("/data.bin")) & 0x7077, executable);
    EXPECT_EQ(client->Rename(QStringLiteral("/data.bin"), QStringLiteral("/dir/moved.bin")), 0);
    EXPECT_EQ(client->MakeDirectory(QStringLiteral("/made")), 0);
    // Changing into the folder serves as the test of whether it exists: it works after the folder
    // is made and fails once it is removed.
    EXPECT_EQ(client->ChangeDirectory(QStringLiteral("/made")), 0);
    EXPECT_EQ(client->RemoveDirectory(QStringLiteral("/made")), 0);
    EXPECT_EQ(client->ChangeDirectory(QStringLiteral("/made")), -1);
    EXPECT_EQ(client->DeleteFile(QStringLiteral("/dir/moved.bin")), 0);
    // Deleting a file that is already gone is reported as a failure, not passed over.
    EXPECT_EQ(client->DeleteFile(QStringLiteral("/dir/moved.bin")), -1);
    // Qt lists a dangling link only with the System flag. The link to the folder counts as a
    // folder and is left out, and Hidden would bring up a temporary file left by the upload.
    EXPECT_EQ(QDir(rig.root).entryList(QDir::Files | QDir::Hidden | QDir::System), (QStringList{"broken", "empty.txt"}));
    client->Disconnect();
    EXPECT_EQ(client->CheckConnection(), -1);
}

TEST(SftpClientServer, AbortedUploadLeavesTheServersFileWhole)
{
    SftpRig rig(QStringLiteral("password"));
    REQUIRE_SSH_SERVER(rig);
    const QString local = rig.Local(QStringLiteral("big.bin"));
    // 8 MiB, so that there is a middle of the transfer in which to abort it.
    ASSERT_TRUE(WriteFile(local, QByteArray(8 << 20, 'x')));
    auto client = rig.Site()->CreateClient();
    ASSERT_EQ(client->Connect(), 0);
    EXPECT_EQ(UploadAbortedMidway(*client, local, QStringLiteral("/data.bin")), -1);
    // The reason says it was stopped and names the file and its site, never libssh's "SFTP error 0".
    EXPECT_EQ(client->OperationFailure(),
              QStringLiteral("The upload of /data.bin on %1 was stopped.").arg(FtpSite::KeyOf(rig.Site()->Info())));
    EXPECT_EQ(ReadAll(rig.root + QStringLiteral("/data.bin")), AllByteValues());
    // No temporary file may remain, hidden ones included. The dangling link is absent here only
    // because the System flag is not given.
    EXPECT_EQ(QDir(rig.root).entryList(QDir::Files | QDir::Hidden), (QStringList{"data.bin", "empty.txt"}));
}

TEST(SftpClientServer, AnAccountThatMayNotRenameStillSaves)
{
    // Once a rename is refused the files are written in place: each save sends the file once and
    // leaves no temporary copy, even where nothing may be deleted, and also when the session's first
    // upload makes a new file.
    const struct {
        // Server options that take rights away from the account. The paths are uploaded in this
        // order over one connection, so the first one meets the refused rename and the later ones
        // show what the client has learned from it.
        QStringList rights;
        std::vector<const char*> paths;
    } cases[] = {
        {{"--no-rename"}, {"/data.bin", "/dir/new.bin", "/data.bin"}},
        {{"--no-rename", "--no-delete"}, {"/data.bin", "/dir/new.bin", "/data.bin"}},
        {{"--no-rename", "--no-delete"}, {"/dir/new.bin", "/data.bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights.join(u' ').toStdString() + " " + c.paths.front());
        QTemporaryDir logs;
        // In a folder of its own, since the path is needed for the server's options before the rig
        // and its folder exist.
        const QString writes = logs.filePath(QStringLiteral("writes"));
        SftpRig rig(QStringLiteral("password"), c.rights + QStringList{"--writes", writes});
        REQUIRE_SSH_SERVER(rig);
        auto client = rig.Site()->CreateClient();
        ASSERT_EQ(client->Connect(), 0);
        ASSERT_TRUE(WriteFile(rig.Local(QStringLiteral("up.bin")), "saved text"));
        QByteArray written;
        for (const char* path : c.paths) {
            SCOPED_TRACE(path);
            EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.bin")), QString::fromLatin1(path)), 0)
                << qPrintable(client->OperationFailure());
            EXPECT_EQ(ReadAll(rig.root + QString::fromLatin1(path)), QByteArray("saved text"));
            // Builds the log expected from the server, one line per upload under the final name.
            // The first row gives /data.bin, /dir/new.bin and /data.bin again; a temporary name or
            // a file sent twice would add a line.
            written += QByteArray(path) + '\n';
        }
        EXPECT_EQ(ReadAll(writes), written);
        EXPECT_EQ(QDir(rig.root).entryList(QDir::Files | QDir::Hidden), (QStringList{"data.bin", "empty.txt"}));
        EXPECT_EQ(QDir(rig.root + QStringLiteral("/dir")).entryList(QDir::Files | QDir::Hidden), QStringList{"new.bin"});
    }
}

TEST(SftpClientServer, AnUploadThroughALinkWritesItsTarget)
{
    SftpRig rig(QStringLiteral("password"));
    REQUIRE_SSH_SERVER(rig);
    // The server shows a link's target only when it lies inside the served folder, as an absolute one.
    ASSERT_TRUE(QFile::link(rig.root + QStringLiteral("/data.bin"), rig.root + QStringLiteral("/dir/tofile")));
    auto client = rig.Site()->CreateClient();
    ASSERT_EQ(client->Connect(), 0);
    ASSERT_TRUE(WriteFile(rig.Local(QStringLiteral("up.bin")), "saved through the link"));
    EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.bin")), QStringLiteral("/dir/tofile")), 0);
    EXPECT_EQ(ReadAll(rig.root + QStringLiteral("/data.bin")), QByteArray("saved through the link"));
    // The new content is in the target and the link is still a link, so the upload did not put a
    // plain file in the link's place.
    EXPECT_TRUE(QFileInfo(rig.root + QStringLiteral("/dir/tofile")).isSymLink());
    // A link whose target the server does not show stays a link.
    EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.bin")), QStringLiteral("/broken")), -1);
    EXPECT_TRUE(QFileInfo(rig.root + QStringLiteral("/broken")).isSymLink());
    // The refused upload did not create the dangling link's target either: no file called missing
    // is here.
    EXPECT_EQ(QDir(rig.root).entryList(QDir::Files | QDir::Hidden | QDir::System), (QStringList{"broken", "data.bin", "empty.txt"}));
}

// Remote names are the server's bytes: a folder and a file whose names are not UTF-8 are listed as they read,
// and downloaded, uploaded (from a cache copy named by the same bytes), renamed and deleted under those names.
TEST(SftpClientServer, NamesThatAreNotUtf8AreTheServersBytes)
{
    SftpRig rig(QStringLiteral("password"));
    REQUIRE_SSH_SERVER(rig);
    // A hex escape in C++ takes in every hex digit that follows. The j here and the dot in the
    // file's name end theirs; a letter from a to f in that place would change the byte.
    const QByteArray folder = "/d\xE9j\xE0";
    const QByteArray file = folder + "/bad\xFF\xFE.c";
    const QByteArray root = FileNameToBytes(rig.root);
    // The C library takes the name as plain bytes, so these helpers check the result without
    // relying on the name conversion under test. Append mode creates the file at the first call
    // and extends the downloaded copy at the second.
    const auto append = [](const QByteArray& path, const char* text) {
        FILE* stream = std::fopen(path.constData(), "a");
        return stream != nullptr && std::fputs(text, stream) >= 0 && std::fclose(stream) == 0;
    };
    // Reads at most 64 bytes, enough for the 13 of the longest text here; a longer file would come
    // back cut. A file that cannot be opened gives an empty result.
    const auto content = [](const QByteArray& path) {
        QByteArray bytes(64, '\0');
        FILE* stream = std::fopen(path.constData(), "r");
        const std::size_t read = stream != nullptr ? std::fread(bytes.data(), 1, 64, stream) : 0;
        if (stream != nullptr)
            std::fclose(stream);
        return bytes.left(static_cast<qsizetype>(read));
    };
    ASSERT_EQ(::mkdir((root + folder).constData(), 0700), 0);
    ASSERT_TRUE(append(root + file, "int f;"));
    auto client = rig.Site()->CreateClient();
    ASSERT_EQ(client->Connect(), 0);

    FileObjectList listing;
    ASSERT_EQ(client->ListDirectory(FileNameFromBytes(folder), listing), 1);
    EXPECT_EQ(listing.front()->GetPath(), FileNameFromBytes(file));
    ASSERT_TRUE(QDir().mkpath(rig.Local(QStringLiteral("copy"))));
    const QString copy = rig.Local(QStringLiteral("copy/")) + FileNameFromBytes("bad\xFF\xFE.c");
    // The path goes back to the server just as the listing gave it, so the bytes must survive the
    // way into a QString and out again.
    ASSERT_EQ(client->DownloadFile(copy, listing.front()->GetPath()), 0);
    EXPECT_EQ(content(FileNameToBytes(copy)), QByteArray("int f;"));
    ASSERT_TRUE(append(FileNameToBytes(copy), " int g;"));
    EXPECT_EQ(client->UploadFile(copy, FileNameFromBytes(file)), 0);
    EXPECT_EQ(content(root + file), QByteArray("int f; int g;"));
    EXPECT_EQ(client->Rename(FileNameFromBytes(file), FileNameFromBytes(folder + "/\xFF.c")), 0);
    EXPECT_EQ(client->DeleteFile(FileNameFromBytes(folder + "/\xFF.c")), 0);
    EXPECT_EQ(client->RemoveDirectory(FileNameFromBytes(folder)), 0);
    // Asks the file system by the raw bytes, so a folder removed under some other spelling of its
    // name would not pass.
    EXPECT_NE(::access((root + folder).constData(), F_OK), 0);
}
