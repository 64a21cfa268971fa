// The remote-file clients moving a 200 MB file and listing 50,000 entries over FTP, explicit FTPS and
// SFTP, each beside curl doing the same against the same server in the same run; downloads also as the
// FTP Explorer runs them (a task thread on the client the module makes), and over SFTP beside OpenSSH's
// sftp.
#include "FtpExplorer/client/FTPSClient.h"
#include "FtpExplorer/client/SFTPClient.h"
#include "FtpExplorer/client/TransferProgress.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/tasks/FtpState.h"
#include "FtpExplorer/tasks/FtpTasks.h"
#include "bench/BenchSupport.h"
#include "tests/FtpExplorer/servers/TestServers.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <QRandomGenerator>
#include <memory>
#include <unistd.h>

using namespace TestServers;

namespace {

constexpr qint64 TransferSize = 200 * 1000 * 1000;
constexpr int ListingSize = 50000;

enum Protocol { Ftp = 0, Ftpes = 1, Sftp = 3 };

// Not the tests' user: tests running at the same time set its password afresh.
const char* const BenchUser = "qdxbench";

// The servers and files of the run, made on first use: vsftpd plain and with explicit TLS, sshd, all
// serving one folder owned by the test user.
struct Rig {
    QTemporaryDir dir;
    Certificates certs;
    QString served;     // the folder the servers see, with big.bin and many/
    QString netrc;
    QString sshKey;       // OpenSSH sftp logs in with this key
    QString sshKnownHosts;
    std::unique_ptr<Vsftpd> plain;
    std::unique_ptr<Vsftpd> tls;
    std::unique_ptr<Sshd> sshd;
    QString error;

    Rig()
    {
        if (geteuid() != 0) {
            error = QStringLiteral("vsftpd and sshd log in a local user: run as root");
            return;
        }
        if (!certs.ok || !EnsureTestUser(BenchUser)) {
            error = QStringLiteral("could not make the certificates or the local user");
            return;
        }
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                                              | QFile::ExeOther);
        served = dir.filePath(QStringLiteral("served"));
        QDir().mkpath(served + QStringLiteral("/many"));
        QFile big(served + QStringLiteral("/big.bin"));
        if (!big.open(QIODevice::WriteOnly)) {
            error = big.errorString();
            return;
        }
        std::vector<quint32> block(1 << 18);
        for (qint64 done = 0; done < TransferSize;) {
            QRandomGenerator::global()->fillRange(block.data(), static_cast<qsizetype>(block.size()));
            const qint64 part = std::min<qint64>(TransferSize - done, static_cast<qint64>(block.size() * 4));
            big.write(reinterpret_cast<const char*>(block.data()), part);
            done += part;
        }
        big.close();
        for (int i = 0; i < ListingSize; ++i) {
            QFile entry(served + QStringLiteral("/many/entry-%1.txt").arg(i, 5, 10, QChar(u'0')));
            entry.open(QIODevice::WriteOnly);
        }
        Run(QStringLiteral("chown"), {"-R", BenchUser, served}, dir.path());
        netrc = dir.filePath(QStringLiteral("netrc"));
        WriteFile(netrc, "machine 127.0.0.1 login " + QByteArray(BenchUser) + " password " + TestPassword().toLatin1() + '\n');
        // OpenSSH's sftp has no password option: it logs in with a key of the run.
        sshKey = dir.filePath(QStringLiteral("userkey"));
        const QString home = TestUserHome(BenchUser);
        Run(QStringLiteral("ssh-keygen"), {"-q", "-t", "ed25519", "-N", "", "-f", sshKey}, dir.path());
        WriteFile(home + QStringLiteral("/.ssh/authorized_keys"), ReadAll(sshKey + QStringLiteral(".pub")));
        Run(QStringLiteral("chown"), {"-R", BenchUser, home + QStringLiteral("/.ssh")}, dir.path());
        plain = std::make_unique<Vsftpd>(dir, QStringLiteral("plain"), certs, Vsftpd::Plain, served);
        tls = std::make_unique<Vsftpd>(dir, QStringLiteral("tls"), certs, Vsftpd::ExplicitTls, served);
        sshd = std::make_unique<Sshd>(dir);
        if (!plain->Ready() || !tls->Ready() || !sshd->Ready())
            error = QStringLiteral("a server did not start: ") + plain->Output() + tls->Output() + sshd->Output();
        sshKnownHosts = dir.filePath(QStringLiteral("openssh_known_hosts"));
        const QList<QByteArray> hostKey = ReadAll(dir.filePath(QStringLiteral("sshd_hostkey.pub"))).split(' ');
        if (hostKey.size() >= 2)
            WriteFile(sshKnownHosts, "[127.0.0.1]:" + QByteArray::number(sshd->Port()) + ' ' + hostKey[0] + ' ' + hostKey[1] + '\n');
        FtpSite::SetPasswordPrompt([](const FTPSiteInfo&) { return std::optional<QString>(TestPassword()); });
        SetHostKeyDecider([](const QString&, int, const QString&, const QString&) { return true; });
    }

    int Port(Protocol protocol) const
    {
        return protocol == Ftp ? plain->Port() : protocol == Ftpes ? tls->Port() : sshd->Port();
    }
};

Rig& TheRig()
{
    static Rig rig;
    return rig;
}

QString Remote(const QString& name)
{
    return TheRig().served + u'/' + name;
}

// A client as the FTP Explorer makes it, from the module beside the program; not connected.
std::unique_ptr<CFTPClient> NewClient(Protocol protocol)
{
    Rig& rig = TheRig();
    FTPSiteInfo info(QStringLiteral("bench"));
    info.host = QStringLiteral("127.0.0.1");
    info.port = rig.Port(protocol);
    info.user = QString::fromLatin1(BenchUser);
    info.protocol = protocol;
    info.caFile = rig.certs.File(QStringLiteral("ca.crt"));
    info.knownHostsFile = rig.dir.filePath(QStringLiteral("known_hosts"));
    auto site = std::make_shared<FtpSite>(info);
    QString error;
    std::unique_ptr<CFTPClient> client = site->CreateClient(&error);
    if (!client)
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return client;
}

std::unique_ptr<CFTPClient> Connected(Protocol protocol)
{
    std::unique_ptr<CFTPClient> client = NewClient(protocol);
    if (!client || client->Connect() != 0)
        return nullptr;
    client->SetTransferType(1);
    return client;
}

// curl's arguments for the protocol: login from the netrc file, the CA or the host key checked.
QStringList CurlArguments(Protocol protocol, const QString& remotePath)
{
    Rig& rig = TheRig();
    QStringList arguments{"-s", "-S", "--netrc-file", rig.netrc};
    const QString address = QStringLiteral("://127.0.0.1:%1").arg(rig.Port(protocol));
    if (protocol == Sftp) {
        arguments << "--hostpubsha256" << rig.sshd->Fingerprint().mid(7);
        arguments << QStringLiteral("sftp") + address + remotePath;
    } else {
        if (protocol == Ftpes)
            arguments << "--ssl-reqd" << "--cacert" << rig.certs.File(QStringLiteral("ca.crt"));
        // The FTP URL's path is relative to the login folder, which is the served folder.
        arguments << QStringLiteral("ftp") + address + u'/' + remotePath.mid(rig.served.size() + 1);
    }
    return arguments;
}

bool RunCurl(const QStringList& arguments)
{
    QProcess curl;
    curl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    curl.setStandardOutputFile(QProcess::nullDevice());
    curl.start(QStringLiteral("curl"), arguments);
    return curl.waitForFinished(600000) && curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
}

enum Operation { Download, Upload, List };
enum Runner { Engine, Panel, Curl, OpenSsh };

bool RunEngine(Protocol protocol, Operation operation)
{
    Rig& rig = TheRig();
    std::unique_ptr<CFTPClient> client = Connected(protocol);
    if (!client)
        return false;
    TransferProgress progress;
    m_pActiveTransTask = &progress;
    int rc = -1;
    if (operation == Download) {
        rc = client->DownloadFile(rig.dir.filePath(QStringLiteral("down-engine.bin")), Remote(QStringLiteral("big.bin")));
    } else if (operation == Upload) {
        rc = client->UploadFile(Remote(QStringLiteral("big.bin")), Remote(QStringLiteral("up-engine.bin")));
    } else {
        FileObjectList nodes;
        rc = client->ListDirectory(Remote(QStringLiteral("many")), nodes) == ListingSize ? 0 : -1;
    }
    m_pActiveTransTask = nullptr;
    client->Disconnect();
    return rc == 0;
}

// The download as the FTP Explorer runs it: a download task on a client the module made, which the
// task connects, its end reported to the UI thread's event loop.
bool RunPanel(Protocol protocol)
{
    std::shared_ptr<CFTPClient> client = NewClient(protocol);
    if (!client)
        return false;
    const std::shared_ptr<FtpState> state = FtpState::Create(QStringLiteral("qdx-bench-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    int result = -2;
    QEventLoop loop;
    QObject::connect(state.get(), &FtpState::TaskCompleted, [&](const std::shared_ptr<CFtpTaskThread>& task) {
        result = task->Result();
        loop.quit();
    });
    CDownloadThread::Create(state, client, Remote(QStringLiteral("big.bin")),
                            TheRig().dir.filePath(QStringLiteral("down-panel.bin")))->Start();
    loop.exec();
    client->Disconnect();
    return result == 0;
}

// OpenSSH's sftp fetching the file, the host key checked.
bool RunOpenSsh()
{
    Rig& rig = TheRig();
    QProcess sftp;
    sftp.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sftp.setStandardOutputFile(QProcess::nullDevice());
    sftp.start(QStringLiteral("sftp"), {"-q", "-i", rig.sshKey, "-P", QString::number(rig.sshd->Port()), "-o", "BatchMode=yes",
                                        "-o", "UserKnownHostsFile=" + rig.sshKnownHosts, "-o", "StrictHostKeyChecking=yes",
                                        QString::fromLatin1(BenchUser) + QStringLiteral("@127.0.0.1:") + Remote(QStringLiteral("big.bin")),
                                        rig.dir.filePath(QStringLiteral("down-openssh.bin"))});
    return sftp.waitForFinished(600000) && sftp.exitStatus() == QProcess::NormalExit && sftp.exitCode() == 0;
}

bool RunCurl(Protocol protocol, Operation operation)
{
    Rig& rig = TheRig();
    if (operation == Download)
        return RunCurl(CurlArguments(protocol, Remote(QStringLiteral("big.bin")))
                       << "-o" << rig.dir.filePath(QStringLiteral("down-curl.bin")));
    if (operation == Upload)
        return RunCurl(CurlArguments(protocol, Remote(QStringLiteral("up-curl.bin")))
                       << "-T" << Remote(QStringLiteral("big.bin")));
    return RunCurl(CurlArguments(protocol, Remote(QStringLiteral("many/"))));
}

void BM_Remote(benchmark::State& state, Protocol protocol, Operation operation, Runner runner)
{
    if (!TheRig().error.isEmpty()) {
        state.SkipWithError(qPrintable(TheRig().error));
        return;
    }
    size_t peak = 0;
    for (auto _ : state) {
        // The previous row's 200 MB go to disk first, so neither side pays for the other's writeback.
        state.PauseTiming();
        sync();
        state.ResumeTiming();
        const size_t before = Bench::CurrentMemory();
        Bench::ResetPeakMemory();
        const bool ran = runner == Engine  ? RunEngine(protocol, operation)
                         : runner == Panel ? RunPanel(protocol)
                         : runner == Curl  ? RunCurl(protocol, operation)
                                           : RunOpenSsh();
        if (!ran) {
            state.SkipWithError("the operation failed");
            return;
        }
        peak = std::max(peak, Bench::PeakMemory() > before ? Bench::PeakMemory() - before : 0);
    }
    if (operation != List)
        state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(TransferSize) / 1e6,
                                                        benchmark::Counter::kIsIterationInvariantRate);
    if (runner == Engine || runner == Panel)
        state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
}

void RegisterAll()
{
    const struct { Protocol protocol; const char* name; } protocols[] = {{Ftp, "ftp"}, {Ftpes, "ftpes"}, {Sftp, "sftp"}};
    const struct { Operation operation; const char* name; int iterations; } operations[] = {
        {Download, "Download", 3}, {Upload, "Upload", 3}, {List, "List50k", 5}};
    for (const auto& o : operations) {
        for (const auto& p : protocols) {
            for (const Runner runner : {OpenSsh, Curl, Engine, Panel}) {
                // The panel's road and OpenSSH's client are measured for downloads; OpenSSH for SFTP only.
                if ((runner == Panel && o.operation != Download) || (runner == OpenSsh && (o.operation != Download || p.protocol != Sftp)))
                    continue;
                static const char* const runnerNames[] = {"/engine/", "/panel/", "/curl/", "/openssh/"};
                const std::string name = std::string(o.name) + runnerNames[runner] + p.name;
                benchmark::RegisterBenchmark(name.c_str(), BM_Remote, p.protocol, o.operation, runner)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(o.iterations);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    return Bench::Main(argc, argv);
}
