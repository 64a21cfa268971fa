// Transfers that move slowly: a server that reads an upload, or sends a download, at a set rate for many
// times the site's time-out, through a large receive window. Only silence ends a transfer: these succeed
// byte for byte, on an account that may not rename too, on a server that refuses SIZE, and on one that wrote
// every byte but never answers the end (its file is read on a new connection); while the server
// still reads what its window took, its file is not asked about more than once a second and the progress
// shows what it holds. A server stopped in the middle, or after it took the last byte, fails the transfer
// within about one time-out.
#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/client/TransferProgress.h"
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
constexpr int OneLoginTimeOutSeconds = 6;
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

// When the server (or its link) stops.
enum class Stop { Never, Midway, AfterLastByte };

struct Row {
    const char* what;
    Protocol protocol;
    Direction direction;
    bool mayRename = true;
    Stop stop = Stop::Never;
    QStringList serverOptions = {};
    // A longer time-out tells one time-out after a stop from two.
    int timeoutSeconds = TimeOutSeconds;
    // False: the server tells nothing of its work while it reads (no second login, no status): the upload
    // fails unconfirmed long before the server is done, saying the file may still be written, and the
    // server's write goes on to the end.
    bool serverTells = true;
};

// Of an upload that fits in the server's receive window, the bytes landed when the server is stopped
// after it took the last byte: the client hands the whole file over at once.
constexpr qint64 LandedBeforeTheStop = 256 << 10;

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
        more += row.serverOptions;
        rig = std::make_unique<FaultRig>(row.protocol, row.timeoutSeconds, more, false);
        FTPSiteInfo info = rig->site->Info();
        if (sftp && rig->server->Port() != 0) {
            link = std::make_unique<ServerProcess>(Python(), QStringList{ScriptPath(QStringLiteral("slow_link.py")), "--target",
                                                                         QString::number(rig->server->Port()), "--rate",
                                                                         QString::number(SftpRate), "--rcvbuf", "16384",
                                                                         "--lifetime", "600"});
            info.port = link->Port();
        }
        site = std::make_shared<FtpSite>(info);
        site->timeoutSeconds = row.timeoutSeconds;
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
    qint64 tookMs = 0;
    // The bytes of the transfer landed when it ended.
    qint64 landedAtEnd = 0;
};

// The requests for a file's size (SIZE, or a listing) the FTP server had after the upload's STOR.
int SizeRequestsAfterTheUpload(const SlowRig& slow)
{
    const QList<QByteArray> lines = ReadAll(slow.rig->dir.filePath(QStringLiteral("log"))).split('\n');
    int requests = 0;
    bool stored = false;
    for (const QByteArray& line : lines) {
        stored = stored || line.startsWith("STOR ");
        requests += stored && (line.startsWith("SIZE ") || line.startsWith("LIST ")) ? 1 : 0;
    }
    return requests;
}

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
    // After the last byte, the server program itself stops: over SFTP once it has written the whole file
    // (a server that then never answers the file's close), the link between still answering.
    const bool sftp = row.protocol.number == remote_faults::Sftp.number;
    ServerProcess& stopped = row.stop == Stop::AfterLastByte ? *slow.rig->server : slow.Peer();
    if (row.stop != Stop::Never) {
        const qint64 landed = row.stop == Stop::Midway ? 1 : sftp ? slow.content.size() : LandedBeforeTheStop;
        stopper = std::thread([&, landed] {
            UiWait::PollUntil([&] { return done.load() || slow.Landed(row.direction) >= landed; }, 60000);
            if (done.load())
                return;
            stopped.Signal(SIGSTOP);
            stoppedAt.store(clock.elapsed());
        });
    }
    const QString name = QStringLiteral("slow.bin");
    outcome.result = row.direction == Direction::Upload ? client->UploadFile(slow.rig->Local(name), u'/' + name)
                                                        : client->DownloadFile(slow.rig->Local(name), u'/' + name);
    const qint64 endedAt = clock.elapsed();
    outcome.tookMs = endedAt;
    outcome.landedAtEnd = slow.Landed(row.direction);
    done.store(true);
    if (stopper.joinable())
        stopper.join();
    if (stoppedAt.load() >= 0) {
        outcome.sinceStopMs = endedAt - stoppedAt.load();
        stopped.Signal(SIGCONT);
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
        {"FTP upload, the server refuses SIZE", Ftp, Direction::Upload, true, Stop::Never, {"--fault", "refuse-size"}},
        // Where a second login is refused, the wait holds the refused login (a TLS set-up on a busy machine)
        // and then the status request's round: a time-out of a few seconds still far below the server's
        // reading of its receive buffer.
        {"FTP upload, a second login refused", Ftp, Direction::Upload, true, Stop::Never, {"--fault", "one-login"},
         OneLoginTimeOutSeconds},
        {"FTPES upload, may not rename, a second login refused", Ftpes, Direction::Upload, false, Stop::Never,
         {"--fault", "one-login"}, OneLoginTimeOutSeconds},
        {"FTP upload, a second session refused at its greeting", Ftp, Direction::Upload, true, Stop::Never,
         {"--max-sessions", "1"}, OneLoginTimeOutSeconds},
        // The silence after the last byte (the server reading its receive buffer) fits in the time-out: the
        // status request's answers, refused or after the final reply, are no reply to the next command.
        {"FTP upload, a second login refused, STAT answered after the transfer", Ftp, Direction::Upload, true, Stop::Never,
         {"--fault", "one-login", "--fault", "late-stat"}, 40},
        {"FTPES upload, a second login refused, STAT refused", Ftpes, Direction::Upload, true, Stop::Never,
         {"--fault", "one-login", "--fault", "refuse-stat"}, 40},
        {"FTP upload, may not rename, a second login refused, STAT answered after the transfer", Ftp, Direction::Upload,
         false, Stop::Never, {"--fault", "one-login", "--fault", "late-stat"}, TimeOutSeconds, false},
        {"FTPS upload, may not rename, a second login refused, STAT refused", Ftps, Direction::Upload, false, Stop::Never,
         {"--fault", "one-login", "--fault", "refuse-stat"}, TimeOutSeconds, false},
        {"SFTP upload, the file's close never answered", Sftp, Direction::Upload, true, Stop::Never, {"--late", "close"}},
        {"SFTP upload, may not rename, the file's close never answered", Sftp, Direction::Upload, false, Stop::Never,
         {"--late", "close"}},
        {"FTP upload, server stopped", Ftp, Direction::Upload, true, Stop::Midway},
        {"FTPES upload, may not rename, server stopped", Ftpes, Direction::Upload, false, Stop::Midway},
        {"FTP download, server stopped", Ftp, Direction::Download, true, Stop::Midway},
        {"SFTP upload, link stopped", Sftp, Direction::Upload, true, Stop::Midway},
        {"SFTP download, link stopped", Sftp, Direction::Download, true, Stop::Midway},
        {"FTP upload, server stopped after the last byte", Ftp, Direction::Upload, true, Stop::AfterLastByte, {}, 12},
        {"FTPS upload, may not rename, server stopped after the last byte", Ftps, Direction::Upload, false,
         Stop::AfterLastByte, {}, 12},
        {"FTP upload, a second login refused, server stopped after the last byte", Ftp, Direction::Upload, true,
         Stop::AfterLastByte, {"--fault", "one-login"}, 12},
        {"SFTP upload, the file's close never answered, server stopped after the last byte", Sftp, Direction::Upload, true,
         Stop::AfterLastByte, {"--late", "close"}, 12},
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
        if (row.stop != Stop::Never) {
            std::printf("[ stopped ] %s: failed %lld ms after the stop: %s\n", row.what, outcome.sinceStopMs,
                        qPrintable(outcome.reason));
            EXPECT_EQ(outcome.result, -1);
            ASSERT_GE(outcome.sinceStopMs, 0) << "the transfer ended before the server was stopped";
            // About one time-out, and a busy machine's slack: far from the whole transfer's time, and from two
            // time-outs where the time-out is long.
            EXPECT_LT(outcome.sinceStopMs, row.timeoutSeconds * 1000 + 8000);
            EXPECT_TRUE(outcome.reason.contains(QStringLiteral(" %1 s").arg(row.timeoutSeconds))) << qPrintable(outcome.reason);
            continue;
        }
        const QString landed = row.direction == Direction::Upload ? rigs[i]->rig->root + u'/' + name : rigs[i]->rig->Local(name);
        if (!row.serverTells) {
            EXPECT_EQ(outcome.result, -1);
            EXPECT_TRUE(outcome.reason.contains(QStringLiteral("may still be writing"))) << qPrintable(outcome.reason);
            EXPECT_LT(outcome.landedAtEnd, rigs[i]->content.size()) << "the upload waited for the server to finish";
            // Nothing cut the server's write: the file comes whole.
            EXPECT_TRUE(UiWait::PollUntil([&] { return ReadAll(landed) == rigs[i]->content; }, 120000))
                << "the server's file stayed at " << QFileInfo(landed).size() << " of " << rigs[i]->content.size() << " bytes";
            continue;
        }
        EXPECT_EQ(outcome.result, 0) << qPrintable(outcome.reason);
        EXPECT_TRUE(ReadAll(landed) == rigs[i]->content) << "not the whole file: " << QFileInfo(landed).size() << " of "
                                                         << rigs[i]->content.size() << " bytes";
        if (row.direction == Direction::Upload) {
            EXPECT_EQ(QDir(rigs[i]->rig->root).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden), QStringList());
        }
        // The server's file is read now and then while the server reads: once a second at most.
        if (row.direction == Direction::Upload && row.protocol.number != Sftp.number) {
            EXPECT_LE(SizeRequestsAfterTheUpload(*rigs[i]), outcome.tookMs / 1000 + 2) << "in " << outcome.tookMs << " ms";
        }
    }
}

// While the server still reads what its receive window took, the progress shows what it holds, not the
// bytes handed to the connection. The one running transfer's progress is the process's: this row runs alone.
TEST(SlowServers, TheProgressShowsWhatTheServerHolds)
{
    const Row row{"FTP upload", remote_faults::Ftp, Direction::Upload};
    SlowRig slow(row);
    ASSERT_TRUE(slow.Ready()) << "the server did not start here: " << qPrintable(slow.rig->server->Error());
    TransferProgress progress;
    m_pActiveTransTask.store(&progress);
    std::atomic<bool> done{false};
    int shownAtHalf = -1;
    std::thread watcher([&] {
        UiWait::PollUntil([&] { return done.load() || slow.Landed(row.direction) >= slow.content.size() / 2; }, 120000);
        if (!done.load())
            shownAtHalf = progress.percent.load();
    });
    const Outcome outcome = RunTransfer(slow, row);
    done.store(true);
    watcher.join();
    m_pActiveTransTask.store(nullptr);
    EXPECT_EQ(outcome.result, 0) << qPrintable(outcome.reason);
    ASSERT_GE(shownAtHalf, 0) << "the upload ended before the server held half of it";
    EXPECT_GE(shownAtHalf, 20);
    EXPECT_LE(shownAtHalf, 80) << "the progress with half the file on the server";
}
