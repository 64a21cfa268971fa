// Transfers that move slowly: a server that reads an upload, or sends a download, at a set rate for many
// times the site's time-out, through a large receive window. Only silence ends a transfer: these succeed
// byte for byte, on an account that may not rename too; a server stopped in the middle fails the transfer
// within about one time-out.
#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "tests/FtpExplorer/client/FaultRig.h"
#include "tests/FtpExplorer/servers/TestServers.h"
#include "tests/support/UiWait.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace TestServers;

// Named: the test files of a folder are built together.
namespace slow_servers {

using remote_faults::FaultRig;
using remote_faults::Protocol;

// Long enough that a new connection to a server starved by a loaded machine still answers in it.
constexpr int TimeOutSeconds = 3;
// FTP: the server's program reads (or sends) a block of 64 KiB at a time at this rate, behind a receive
// buffer of several MiB: after the last byte it still holds seconds of the file.
constexpr int FtpRate = 192 << 10;
constexpr int FtpReceiveBuffer = 4 << 20;
// SFTP: a link carrying this much a second each way, so that one request of 64 KiB takes longer than the
// time-out.
constexpr int SftpRate = 16 << 10;
// A file larger than ten time-outs of the rate.
constexpr qsizetype FileSize(const Protocol& protocol)
{
    return 11 * TimeOutSeconds * (protocol.number == remote_faults::Sftp.number ? SftpRate : FtpRate);
}

enum class Direction { Upload, Download };

struct Row {
    const char* what;
    Protocol protocol;
    Direction direction;
    bool mayRename = true;
    bool stopped = false;   // the server (or its link) stops once the transfer moves
};

// A server of the protocol that works at the slow rate, and a site on it.
struct SlowRig {
    explicit SlowRig(const Row& row)
    {
        QStringList more;
        const bool sftp = row.protocol.number == remote_faults::Sftp.number;
        if (!sftp) {
            more = {"--pace", QString::number(FtpRate), "--send-pace", QString::number(FtpRate), "--rcvbuf",
                    QString::number(FtpReceiveBuffer)};
            if (!row.mayRename)
                more += {"--perm", "elradmwMT"};
        } else if (!row.mayRename) {
            more = {"--no-rename"};
        }
        rig = std::make_unique<FaultRig>(row.protocol, TimeOutSeconds, more, false);
        FTPSiteInfo info = rig->site->Info();
        if (sftp && rig->server->Port() != 0) {
            link = std::make_unique<ServerProcess>(Python(), QStringList{ScriptPath(QStringLiteral("slow_link.py")), "--target",
                                                                         QString::number(rig->server->Port()), "--rate",
                                                                         QString::number(SftpRate), "--rcvbuf", "16384",
                                                                         "--lifetime", "600"});
            info.port = link->Port();
        }
        site = std::make_shared<FtpSite>(info);
        site->timeoutSeconds = TimeOutSeconds;
        content.resize(FileSize(row.protocol));
        for (qsizetype i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>((i * 7919) >> 8);
        const QString name = QStringLiteral("slow.bin");
        WriteFile(row.direction == Direction::Upload ? rig->Local(name) : rig->root + u'/' + name, content);
    }

    bool Ready() const { return rig->server->Port() != 0 && (!link || link->Port() != 0); }
    // The process whose stop makes the server stop reading and sending: the link when there is one.
    ServerProcess& Peer() { return link ? *link : *rig->server; }
    // The bytes of the transfer that have landed so far: on the server for an upload, in the local folder
    // for a download (its temporary file included).
    qint64 Landed(Direction direction) const
    {
        qint64 bytes = 0;
        QDirIterator files(direction == Direction::Upload ? rig->root : rig->Local(QString()), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            files.next();
            if (files.fileName().contains(QStringLiteral("slow")))
                bytes += files.fileInfo().size();
        }
        return bytes;
    }

    std::unique_ptr<FaultRig> rig;
    std::unique_ptr<ServerProcess> link;
    std::shared_ptr<FtpSite> site;
    QByteArray content;
};

struct Outcome {
    int result = 1;
    QString reason;
    qint64 sinceStopMs = -1;
};

// Runs the row's transfer from connect to end; stops the peer once bytes have landed when the row asks.
Outcome RunTransfer(SlowRig& slow, const Row& row)
{
    Outcome outcome;
    auto client = slow.site->CreateClient();
    if (client->Connect() != 0) {
        outcome.reason = client->ConnectFailure();
        return outcome;
    }
    (void)client->SetTransferType(1);
    client->BeginTask();
    std::atomic<bool> done{false};
    std::atomic<qint64> stoppedAt{-1};
    QElapsedTimer clock;
    clock.start();
    std::thread stopper;
    if (row.stopped) {
        stopper = std::thread([&] {
            UiWait::PollUntil([&] { return done.load() || slow.Landed(row.direction) > 0; }, 60000);
            if (done.load())
                return;
            slow.Peer().Signal(SIGSTOP);
            stoppedAt.store(clock.elapsed());
        });
    }
    const QString name = QStringLiteral("slow.bin");
    outcome.result = row.direction == Direction::Upload ? client->UploadFile(slow.rig->Local(name), u'/' + name)
                                                        : client->DownloadFile(slow.rig->Local(name), u'/' + name);
    const qint64 endedAt = clock.elapsed();
    done.store(true);
    if (stopper.joinable())
        stopper.join();
    if (stoppedAt.load() >= 0) {
        outcome.sinceStopMs = endedAt - stoppedAt.load();
        slow.Peer().Signal(SIGCONT);
    }
    outcome.reason = client->OperationFailure();
    client->EndTask();
    client->Disconnect();
    return outcome;
}

} // namespace slow_servers

using namespace slow_servers;

TEST(SlowServers, OnlySilenceEndsATransfer)
{
    ASSERT_TRUE(remote_faults::FaultCertificates().ok) << "openssl could not make the test certificates";
    using remote_faults::Ftp;
    using remote_faults::Ftpes;
    using remote_faults::Ftps;
    using remote_faults::Sftp;
    const Row rows[] = {
        {"FTP upload", Ftp, Direction::Upload},
        {"FTP upload, may not rename", Ftp, Direction::Upload, false},
        {"FTPES upload", Ftpes, Direction::Upload},
        {"FTPS upload, may not rename", Ftps, Direction::Upload, false},
        {"SFTP upload", Sftp, Direction::Upload},
        {"SFTP upload, may not rename", Sftp, Direction::Upload, false},
        {"FTP download", Ftp, Direction::Download},
        {"FTPS download", Ftps, Direction::Download},
        {"SFTP download", Sftp, Direction::Download},
        {"FTP upload, server stopped", Ftp, Direction::Upload, true, true},
        {"FTPES upload, may not rename, server stopped", Ftpes, Direction::Upload, false, true},
        {"FTP download, server stopped", Ftp, Direction::Download, true, true},
        {"SFTP upload, link stopped", Sftp, Direction::Upload, true, true},
        {"SFTP download, link stopped", Sftp, Direction::Download, true, true},
    };
    // Every row at once: each takes over ten time-outs. The servers are made first and go last, since
    // they share the process's password prompt.
    std::vector<std::unique_ptr<SlowRig>> rigs;
    for (const Row& row : rows)
        rigs.push_back(std::make_unique<SlowRig>(row));
    std::vector<Outcome> outcomes(std::size(rows));
    std::vector<std::thread> runs;
    std::atomic<size_t> ended{0};
    for (size_t i = 0; i < std::size(rows); ++i) {
        if (rigs[i]->Ready()) {
            runs.emplace_back([&, i] {
                outcomes[i] = RunTransfer(*rigs[i], rows[i]);
                ++ended;
            });
        }
    }
    // The host key question is asked on this thread.
    EXPECT_TRUE(UiWait::Until([&] { return ended.load() == runs.size(); }, 300000)) << "a transfer did not end";
    for (std::thread& run : runs)
        run.join();
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(rigs[i]->Ready()) << "the server did not start here: " << qPrintable(rigs[i]->rig->server->Error());
        const Outcome& outcome = outcomes[i];
        const QString name = QStringLiteral("slow.bin");
        if (row.stopped) {
            std::printf("[ stopped ] %s: failed %lld ms after the stop: %s\n", row.what, outcome.sinceStopMs,
                        qPrintable(outcome.reason));
            EXPECT_EQ(outcome.result, -1);
            ASSERT_GE(outcome.sinceStopMs, 0) << "the transfer ended before the server was stopped";
            // About one time-out, and a busy machine's slack: far from the whole transfer's time.
            EXPECT_LT(outcome.sinceStopMs, TimeOutSeconds * 1000 + 8000);
            EXPECT_TRUE(outcome.reason.contains(QStringLiteral(" %1 s").arg(TimeOutSeconds))) << qPrintable(outcome.reason);
            continue;
        }
        EXPECT_EQ(outcome.result, 0) << qPrintable(outcome.reason);
        const QString landed = row.direction == Direction::Upload ? rigs[i]->rig->root + u'/' + name : rigs[i]->rig->Local(name);
        EXPECT_TRUE(ReadAll(landed) == rigs[i]->content) << "not the whole file: " << QFileInfo(landed).size() << " of "
                                                         << rigs[i]->content.size() << " bytes";
        if (row.direction == Direction::Upload) {
            EXPECT_EQ(QDir(rigs[i]->rig->root).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden), QStringList());
        }
    }
}
