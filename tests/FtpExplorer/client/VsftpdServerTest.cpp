// FTP over TLS against vsftpd, which refuses data connections that do not resume the control
// connection's TLS session; byte-exact transfers in passive and active mode.
#include "FtpExplorer/client/FTPSClient.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "tests/FtpExplorer/servers/TestServers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestServers;

namespace {

// The mask drops the file type bits, so a regular file's 0100644 comes back as 0644. A failed stat
// gives -1, which equals no real mode, so a missing file fails the comparison.
int FileMode(const QString& path)
{
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

} // namespace

TEST(VsftpdServer, TlsTransfersResumeTheControlSession)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "vsftpd logs in a local user: the test needs root to make one";
    if (!EnsureTestUser())
        GTEST_SKIP() << "could not make the local user " << TestUser;
    const Certificates certs;
    ASSERT_TRUE(certs.ok);
    QTemporaryDir dir;
    const QString home = QString::fromLocal8Bit(getpwnam(TestUser)->pw_dir);
    // 516 bytes (all 256 values, four line-end bytes, all 256 again) times 300 is 154800 bytes, so
    // a changed line end or a dropped byte shows in the comparison.
    const QByteArray content = AllByteValues().repeated(300);
    // Protocol 2 starts the server with implicit TLS, 1 with explicit TLS; only explicit TLS runs
    // with both connection modes.
    const struct { int protocol; int mode; } cases[] = {{1, 1}, {1, 0}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("protocol %1, mode %2").arg(c.protocol).arg(c.mode).toStdString());
        // The cases share one folder, so each server's name, such as vsftpd10, keeps its
        // configuration and log files apart.
        Vsftpd server(dir, QStringLiteral("vsftpd%1%2").arg(c.protocol).arg(c.mode), certs,
                      c.protocol == 2 ? Vsftpd::ImplicitTls : Vsftpd::ExplicitTls);
        if (!server.Ready())
            GTEST_SKIP() << "vsftpd did not start here: " << qPrintable(server.Output());
        FTPSiteInfo info(QStringLiteral("vsftpd"));
        info.host = QStringLiteral("localhost");
        info.port = server.Port();
        info.user = QString::fromLatin1(TestUser);
        info.protocol = c.protocol;
        info.connectionMode = c.mode;
        // The server's certificate is signed by this run's own CA and names localhost, which is
        // why the host above is localhost.
        info.caFile = certs.File(QStringLiteral("ca.crt"));
        auto site = std::make_shared<FtpSite>(info);
        site->timeoutSeconds = 5;
        // The site info carries no password, so the login gets it from this prompt. The prompt is
        // static, shared by all sites, and is cleared at the end of each round.
        FtpSite::SetPasswordPrompt([](const FTPSiteInfo&) { return std::optional<QString>(TestPassword()); });
        CFTPSClient client(site);
        ASSERT_EQ(client.Connect(), 0);
        ASSERT_EQ(client.SetTransferType(1), 0);
        const QString remote = home + QStringLiteral("/roundtrip.bin");
        ASSERT_TRUE(WriteFile(dir.filePath(QStringLiteral("up.bin")), content));
        EXPECT_EQ(client.UploadFile(dir.filePath(QStringLiteral("up.bin")), remote), 0);
        EXPECT_EQ(client.DownloadFile(dir.filePath(QStringLiteral("down.bin")), remote), 0);
        EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("down.bin"))), content);
        EXPECT_TRUE(client.Engine().DataSessionReused());
        EXPECT_EQ(client.DeleteFile(remote), 0);

        // vsftpd makes new files 0600: a replaced file keeps its own mode, a new one the server's.
        const QString kept = home + QStringLiteral("/kept.txt");
        ASSERT_TRUE(WriteFile(kept, "old"));
        // The test runs as root, so the file just written is root's; the logged-in user must own
        // it to write it and set its mode.
        ASSERT_EQ(chown(QFile::encodeName(kept).constData(), getpwnam(TestUser)->pw_uid, getpwnam(TestUser)->pw_gid), 0);
        // Set explicitly because the umask shapes a new file's mode; 0644 also differs from the
        // server's 0600, so a lost mode shows.
        ASSERT_EQ(chmod(QFile::encodeName(kept).constData(), 0644), 0);
        EXPECT_EQ(client.UploadFile(dir.filePath(QStringLiteral("up.bin")), kept), 0);
        EXPECT_EQ(ReadAll(kept), content);
        EXPECT_EQ(FileMode(kept), 0644);
        // The earlier delete removed this path, so the upload creates a new file.
        EXPECT_EQ(client.UploadFile(dir.filePath(QStringLiteral("up.bin")), remote), 0);
        EXPECT_EQ(FileMode(remote), 0600);
        // The user's home outlives the round, so both files go before the next case uses the same
        // paths.
        EXPECT_EQ(client.DeleteFile(remote), 0);
        EXPECT_EQ(client.DeleteFile(kept), 0);
        client.Disconnect();
        FtpSite::SetPasswordPrompt(nullptr);
    }
}
