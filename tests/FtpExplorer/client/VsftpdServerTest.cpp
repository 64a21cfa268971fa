// FTP over TLS against vsftpd, which refuses data connections that do not resume the control
// connection's TLS session; byte-exact transfers in passive and active mode.
#include "FtpExplorer/client/FTPSClient.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "tests/FtpExplorer/servers/TestServers.h"

#include <QProcess>
#include <QUuid>
#include <QTcpServer>
#include <QThread>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace TestServers;

namespace {

const char* const TestUser = "qdxtest";

// A fresh password each run: the account outlives the test, its password is known to nobody after it.
const QString& TestPassword()
{
    static const QString password = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return password;
}

int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The local user vsftpd logs in; made when missing (root only).
bool EnsureTestUser()
{
    if (!getpwnam(TestUser)
        && !Run(QStringLiteral("useradd"), {"-m", "-s", "/bin/sh", TestUser}, QStringLiteral("/")))
        return false;
    QProcess chpasswd;
    chpasswd.start(QStringLiteral("chpasswd"), {});
    chpasswd.write(QByteArray(TestUser) + ":" + TestPassword().toLatin1() + "\n");
    chpasswd.closeWriteChannel();
    return chpasswd.waitForFinished(10000) && chpasswd.exitCode() == 0;
}

class Vsftpd {
public:
    Vsftpd(const QTemporaryDir& dir, const QString& name, const Certificates& certs, bool implicit)
        : m_port(FreePort())
    {
        QDir().mkpath(QStringLiteral("/var/run/vsftpd/empty"));
        const QString conf = dir.filePath(name + QStringLiteral(".conf"));
        QByteArray text = "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nbackground=NO\n"
                          "anonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\n"
                          "pasv_address=127.0.0.1\nport_enable=YES\nconnect_from_port_20=NO\n"
                          "secure_chroot_dir=/var/run/vsftpd/empty\nseccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                          "pam_service_name=vsftpd\nssl_enable=YES\nforce_local_logins_ssl=YES\nforce_local_data_ssl=YES\n"
                          "require_ssl_reuse=YES\nssl_ciphers=HIGH\n";
        text += "listen_port=" + QByteArray::number(m_port) + '\n';
        text += "rsa_cert_file=" + certs.File(QStringLiteral("srv.crt")).toUtf8() + '\n';
        text += "rsa_private_key_file=" + certs.File(QStringLiteral("srv.key")).toUtf8() + '\n';
        text += "vsftpd_log_file=" + dir.filePath(name + QStringLiteral(".log")).toUtf8() + "\nlog_ftp_protocol=YES\n";
        if (implicit)
            text += "implicit_ssl=YES\n";
        WriteFile(conf, text);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("vsftpd"), {conf});
        m_process.waitForStarted(5000);
        for (int i = 0; i < 50 && m_process.state() == QProcess::Running; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_port));
            if (probe.waitForConnected(100)) {
                m_ready = true;
                break;
            }
            QThread::msleep(100);
        }
    }
    ~Vsftpd()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
    Vsftpd(const Vsftpd&) = delete;
    Vsftpd& operator=(const Vsftpd&) = delete;

    bool Ready() const { return m_ready; }
    QString Output() { return QString::fromLocal8Bit(m_process.readAll()); }
    int Port() const { return m_port; }

private:
    QProcess m_process;
    int m_port;
    bool m_ready = false;
};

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
    const QByteArray content = AllByteValues().repeated(300);
    const struct { int protocol; int mode; } cases[] = {{1, 1}, {1, 0}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("protocol %1, mode %2").arg(c.protocol).arg(c.mode).toStdString());
        Vsftpd server(dir, QStringLiteral("vsftpd%1%2").arg(c.protocol).arg(c.mode), certs, c.protocol == 2);
        if (!server.Ready())
            GTEST_SKIP() << "vsftpd did not start here: " << qPrintable(server.Output());
        FTPSiteInfo info(QStringLiteral("vsftpd"));
        info.host = QStringLiteral("localhost");
        info.port = server.Port();
        info.user = QString::fromLatin1(TestUser);
        info.protocol = c.protocol;
        info.connectionMode = c.mode;
        auto site = std::make_shared<FtpSite>(info);
        site->caFile = certs.File(QStringLiteral("ca.crt"));
        site->timeoutSeconds = 5;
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
        client.Disconnect();
        FtpSite::SetPasswordPrompt(nullptr);
    }
}
