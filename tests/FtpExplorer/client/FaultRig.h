// A server of each protocol on 127.0.0.1 (pyftpdlib for FTP, FTPES and FTPS, asyncssh for SFTP) with a
// small and a large file, and a site on it, for the tests that make servers fall silent, go or come back.
#pragma once

#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/client/HostKeyDecider.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "tests/FtpExplorer/servers/TestServers.h"

#include <QTemporaryDir>
#include <memory>

// Named: the test files of a folder are built together.
namespace remote_faults {

using namespace TestServers;

inline const Certificates& FaultCertificates()
{
    static const Certificates certificates;
    return certificates;
}

// The protocols by the site's number: FTP, FTP with explicit TLS, implicit TLS, SFTP.
struct Protocol {
    const char* name;
    int number;
};
constexpr Protocol Ftp{"FTP", 0};
constexpr Protocol Ftpes{"FTPES", 1};
constexpr Protocol Ftps{"FTPS", 2};
constexpr Protocol Sftp{"SFTP", 3};

// A server of the protocol on 127.0.0.1 with a small and a large file, and a site on it.
struct FaultRig {
    QTemporaryDir dir;
    QString root = dir.filePath(QStringLiteral("root"));
    std::unique_ptr<ServerProcess> server;
    std::shared_ptr<FtpSite> site;
    static constexpr qsizetype LargeSize = 32 << 20;

    // More options go to the server. Without the large files when a test brings its own.
    FaultRig(const Protocol& protocol, int timeoutSeconds, const QStringList& more = {}, bool largeFiles = true)
    {
        WriteFile(root + QStringLiteral("/data.bin"), AllByteValues());
        WriteFile(Local(QStringLiteral("up.bin")), "saved text");
        if (largeFiles) {
            WriteFile(root + QStringLiteral("/large.bin"), QByteArray(LargeSize, 'r'));
            WriteFile(Local(QStringLiteral("large.bin")), QByteArray(LargeSize, 'l'));
        }
        FTPSiteInfo info(QStringLiteral("faults"));
        info.host = QStringLiteral("127.0.0.1");
        info.user = QStringLiteral("qdx");
        info.protocol = protocol.number;
        info.savePassword = false;
        if (protocol.number == Sftp.number) {
            info.knownHostsFile = dir.filePath(QStringLiteral("known_hosts"));
            arguments = QStringList{ScriptPath(QStringLiteral("sftp_server.py")), "--root", root, "--hostkey",
                                    dir.filePath(QStringLiteral("hostkey")), "--count", dir.filePath(QStringLiteral("count")),
                                    "--lifetime", "600"};
        } else {
            QStringList options{ScriptPath(QStringLiteral("ftp_server.py")), "--root", root, "--log",
                                dir.filePath(QStringLiteral("log")), "--lifetime", "600"};
            if (protocol.number != Ftp.number) {
                options << "--tls" << (protocol.number == Ftpes.number ? "explicit" : "implicit") << "--cert"
                        << FaultCertificates().File(QStringLiteral("srv.crt")) << "--key" << FaultCertificates().File(QStringLiteral("srv.key"));
                info.caFile = FaultCertificates().File(QStringLiteral("ca.crt"));
            }
            arguments = options;
        }
        arguments += more;
        server = std::make_unique<ServerProcess>(Python(), arguments);
        info.port = server->Port();
        site = std::make_shared<FtpSite>(info);
        site->timeoutSeconds = timeoutSeconds;
        FtpSite::SetPasswordPrompt([](const FTPSiteInfo&) { return std::optional<QString>(QStringLiteral("secret")); });
        SetHostKeyDecider([](const QString&, int, const QString&, const QString&) { return true; });
    }
    ~FaultRig()
    {
        FtpSite::SetPasswordPrompt(nullptr);
        SetHostKeyDecider(nullptr);
    }
    FaultRig(const FaultRig&) = delete;
    FaultRig& operator=(const FaultRig&) = delete;

    QString Local(const QString& name) const { return dir.filePath(QStringLiteral("cache/") + name); }
    // Kills the server, sessions and all, and starts it again on the same port; false when it did not.
    bool Restart()
    {
        const int port = server->Port();
        server->Signal(SIGKILL);
        server.reset();
        server = std::make_unique<ServerProcess>(Python(), arguments + QStringList{"--port", QString::number(port)});
        return server->Port() == port;
    }

    QStringList arguments;
};

#define REQUIRE_FAULT_SERVER(rig, protocol) \
    if ((rig).server->Port() == 0) \
        GTEST_SKIP() << (protocol).name << " server did not start here: " << qPrintable((rig).server->Error())

} // namespace remote_faults
