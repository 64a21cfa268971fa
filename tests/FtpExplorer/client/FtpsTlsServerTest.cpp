// FTP over TLS against a real server: certificates, refused TLS steps and data-channel resumption.
#include "FtpExplorer/client/FTPSClient.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "tests/FtpExplorer/servers/TestServers.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace TestServers;

namespace {

// Connects the FTPS client to a local Python FTP server and checks which certificates and TLS
// answers let it in. The certificates are made on the first call here and the same set then serves
// both tests, which must check that making them worked before using the files. A test writes a
// file with all byte values, starts the server on it, builds a site from the reported port and
// connects a client. Where the connection succeeds, the file is downloaded over a TLS data
// connection. A server that does not start skips the test instead of failing it.
const Certificates& Certs()
{
    static const Certificates certificates;
    return certificates;
}

// One row of the connection table, run against a server process of its own because certificate and
// faults are fixed on the command line.
struct TlsCase {
    const char* what;
    const char* certificate;   // file stem of the server's certificate and key
    QStringList serverOptions;
    const char* host;
    // 1 for explicit TLS, 2 for implicit TLS, matching the "--tls" option in the same row.
    int protocol;
    int expected;              // the engine's result of the connect
    bool loggedIn;             // the password was asked for: the TLS set-up had passed
};

} // namespace

TEST(FtpsTlsServer, ConnectsOnlyWithAValidCertificateAndModernTls)
{
    ASSERT_TRUE(Certs().ok) << "openssl could not make the test certificates";
    // FtpTlsFailed stands for a handshake or certificate that did not pass, FtpTlsRefused for a
    // server that turned down a command. In the PROT P row the login has already happened, so the
    // password is asked for, yet the connect still fails rather than going on with unprotected
    // data connections.
    const TlsCase cases[] = {
        {"explicit, trusted certificate", "srv", {"--tls", "explicit"}, "localhost", 1, FtpOk, true},
        {"explicit, IP literal in the certificate", "srv", {"--tls", "explicit"}, "127.0.0.1", 1, FtpOk, true},
        {"implicit, trusted certificate", "srv", {"--tls", "implicit"}, "localhost", 2, FtpOk, true},
        {"AUTH TLS refused, AUTH SSL accepted", "srv", {"--tls", "explicit", "--fault", "auth-ssl-only"}, "localhost", 1, FtpOk, true},
        {"certificate for another host", "other", {"--tls", "explicit"}, "localhost", 1, FtpTlsFailed, false},
        {"self-signed certificate", "self", {"--tls", "explicit"}, "localhost", 1, FtpTlsFailed, false},
        {"expired certificate", "expired", {"--tls", "explicit"}, "localhost", 1, FtpTlsFailed, false},
        {"server offering TLS 1.0 only", "srv", {"--tls", "explicit", "--fault", "tls10-only"}, "localhost", 1, FtpTlsFailed, false},
        {"both AUTH commands refused", "srv", {"--tls", "explicit", "--fault", "refuse-auth"}, "localhost", 1, FtpTlsRefused, false},
        {"PROT P refused", "srv", {"--tls", "explicit", "--fault", "refuse-prot"}, "localhost", 1, FtpTlsRefused, true},
    };
    for (const TlsCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("root"));
        ASSERT_TRUE(WriteFile(root + QStringLiteral("/data.bin"), AllByteValues()));
        const QString stem = QString::fromLatin1(c.certificate);
        ServerProcess server(Python(),
                             QStringList{ScriptPath(QStringLiteral("ftp_server.py")), "--root", root, "--log",
                                         dir.filePath(QStringLiteral("log")), "--cert", Certs().File(stem + ".crt"),
                                         "--key", Certs().File(stem + ".key")} + c.serverOptions);
        // Port 0 means no server is running. The skip leaves the whole test, so the remaining rows
        // are not tried either.
        if (server.Port() == 0)
            GTEST_SKIP() << "pyftpdlib with TLS did not start here: " << qPrintable(server.Error());
        FTPSiteInfo info(QStringLiteral("tls"));
        info.host = QString::fromLatin1(c.host);
        info.port = server.Port();
        info.user = QStringLiteral("qdx");
        info.protocol = c.protocol;
        info.caFile = Certs().File(QStringLiteral("ca.crt"));
        auto site = std::make_shared<FtpSite>(info);
        site->timeoutSeconds = 3;
        CFTPSClient client(site);
        FtpEngine& engine = client.Engine();
        int asked = 0;
        // The password comes from a callback so that the count shows how far the connect got: with
        // a bad certificate it must stay 0, as the password may not be requested before the server
        // is accepted.
        const int rc = engine.FTPConnect(info.host.toUtf8(), info.port, "qdx", [&asked] {
            ++asked;
            return QByteArray("secret");
        });
        EXPECT_EQ(rc, c.expected) << qPrintable(engine.LastErrorText());
        EXPECT_EQ(asked, c.loggedIn ? 1 : 0);
        // The TLS 1.0 row also ends in FtpTlsFailed but uses the good "srv" certificate, so its
        // error text need not mention one.
        if (c.expected == FtpTlsFailed && stem != u"srv") {
            EXPECT_TRUE(engine.LastErrorText().contains(QStringLiteral("certificate"))) << qPrintable(engine.LastErrorText());
        }
        if (rc != FtpOk)
            continue;
        // Every data connection runs its own handshake, resuming the control connection's session.
        QBuffer received;
        received.open(QIODevice::WriteOnly);
        // Text mode may rewrite line ends, which would alter the CR and LF bytes of the test file.
        EXPECT_EQ(engine.SetBinary(), FtpOk);
        EXPECT_EQ(engine.ReceiveFile("/data.bin", received, nullptr), FtpOk) << qPrintable(engine.LastErrorText());
        EXPECT_EQ(received.data(), AllByteValues());
        // Asked after the download, since that is what opens a data connection.
        EXPECT_TRUE(engine.DataSessionReused());
        engine.Quit();
    }
}

namespace {

// A client whose certificate policy counts its calls and may reject every server.
class JudgingClient : public CFTPSClient {
public:
    JudgingClient(std::shared_ptr<FtpSite> site, bool reject) : CFTPSClient(std::move(site)), m_reject(reject) {}
    // A result of 1 rejects the server. Otherwise the base class decides, so the accepting variant
    // still applies the normal checks instead of letting everything through.
    int OnVerifyCertificate(SSL* connection, X509* certificate, long verifyResult) override
    {
        // Counted before the verdict, so rejected connections are included.
        ++verified;
        return m_reject ? 1 : CFTPSClient::OnVerifyCertificate(connection, certificate, verifyResult);
    }
    int verified = 0;

private:
    bool m_reject;
};

} // namespace

TEST(FtpsTlsServer, ControlAndDataConnectionsAskTheClientsCertificatePolicy)
{
    ASSERT_TRUE(Certs().ok) << "openssl could not make the test certificates";
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    ASSERT_TRUE(WriteFile(root + QStringLiteral("/data.bin"), AllByteValues()));
    ServerProcess server(Python(), {ScriptPath(QStringLiteral("ftp_server.py")), "--root", root, "--log",
                                    dir.filePath(QStringLiteral("log")), "--cert", Certs().File(QStringLiteral("srv.crt")),
                                    "--key", Certs().File(QStringLiteral("srv.key")), "--tls", "explicit"});
    if (server.Port() == 0)
        GTEST_SKIP() << "pyftpdlib with TLS did not start here: " << qPrintable(server.Error());
    FTPSiteInfo info(QStringLiteral("tls"));
    info.host = QStringLiteral("localhost");
    info.port = server.Port();
    info.user = QStringLiteral("qdx");
    info.protocol = 1;
    info.caFile = Certs().File(QStringLiteral("ca.crt"));
    auto site = std::make_shared<FtpSite>(info);
    site->timeoutSeconds = 3;

    JudgingClient rejecting(site, true);
    EXPECT_EQ(rejecting.Engine().FTPConnect("localhost", info.port, "qdx", "secret"), FtpTlsFailed);
    // The control connection is already turned down, so no data connection follows to ask a second
    // time.
    EXPECT_EQ(rejecting.verified, 1);

    JudgingClient accepting(site, false);
    // An assertion, because the download below needs a live connection.
    ASSERT_EQ(accepting.Engine().FTPConnect("localhost", info.port, "qdx", "secret"), FtpOk);
    QBuffer received;
    received.open(QIODevice::WriteOnly);
    EXPECT_EQ(accepting.Engine().ReceiveFile("/data.bin", received, nullptr), FtpOk);
    // One call for the control connection and one for the data connection of the single download.
    // Another transfer in this test would raise the number.
    EXPECT_EQ(accepting.verified, 2);
    accepting.Engine().Quit();

    // A CA file that cannot be read refuses the connection rather than trusting less or more.
    info.caFile = QStringLiteral("/nonexistent/ca.pem");
    // The server and its valid certificate are the same as above, so only the CA file can cause
    // this failure; the error text must say so.
    CFTPSClient unreadable(std::make_shared<FtpSite>(info));
    EXPECT_EQ(unreadable.Engine().FTPConnect("localhost", info.port, "qdx", "secret"), FtpTlsFailed);
    EXPECT_TRUE(unreadable.Engine().LastErrorText().contains(QStringLiteral("trusted certificates")))
        << qPrintable(unreadable.Engine().LastErrorText());
}
