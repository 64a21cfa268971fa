// Every protocol's client against a server that goes away or stops answering: each call fails within
// the site's time-out or soon after a stop, and a write to a gone server never ends the process.
#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/client/TransferProgress.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/tasks/FtpState.h"
#include "FtpExplorer/tasks/FtpTaskThread.h"
#include "tests/FtpExplorer/client/FaultRig.h"
#include "tests/FtpExplorer/servers/TestServers.h"
#include "tests/FtpExplorer/tasks/TestFtpState.h"
#include "tests/support/UiWait.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace TestServers;

// Named: the test files of a folder are built together.
namespace remote_faults {

// True while the thread sleeps in a wait on descriptors: the call it runs waits for the network.
bool WaitsOnTheNetwork(pid_t thread)
{
    const QByteArray syscall = ReadAll(QStringLiteral("/proc/self/task/%1/syscall").arg(thread));
    bool number = false;
    const long call = syscall.left(syscall.indexOf(' ')).toLong(&number);
    return number && (call == SYS_poll || call == SYS_ppoll || call == SYS_select || call == SYS_pselect6);
}

// One remote call of the table; "midway" calls are transfers that the server stops answering in the
// middle, the others find it silent from the start.
struct RemoteCall {
    const char* what;
    bool connected;
    bool midway;
    std::function<int(CFTPClient&, const FaultRig&)> run;
};

const std::vector<RemoteCall>& RemoteCalls()
{
    static const std::vector<RemoteCall> calls{
        {"connect", false, false, [](CFTPClient& c, const FaultRig&) { return c.Connect(); }},
        {"list", true, false, [](CFTPClient& c, const FaultRig&) {
             FileObjectList listing;
             const int rc = c.ListDirectory(QStringLiteral("/"), listing);
             return rc < 0 ? -1 : 0;
         }},
        {"download", true, false,
         [](CFTPClient& c, const FaultRig& r) { return c.DownloadFile(r.Local(QStringLiteral("data.bin")), QStringLiteral("/data.bin")); }},
        {"upload", true, false,
         [](CFTPClient& c, const FaultRig& r) { return c.UploadFile(r.Local(QStringLiteral("up.bin")), QStringLiteral("/up.bin")); }},
        {"rename", true, false,
         [](CFTPClient& c, const FaultRig&) { return c.Rename(QStringLiteral("/data.bin"), QStringLiteral("/moved.bin")); }},
        {"delete", true, false, [](CFTPClient& c, const FaultRig&) { return c.DeleteFile(QStringLiteral("/up.bin")); }},
        {"make folder", true, false, [](CFTPClient& c, const FaultRig&) { return c.MakeDirectory(QStringLiteral("/made")); }},
        {"download stopped midway", true, true,
         [](CFTPClient& c, const FaultRig& r) { return c.DownloadFile(r.Local(QStringLiteral("got.bin")), QStringLiteral("/large.bin")); }},
        {"upload stopped midway", true, true,
         [](CFTPClient& c, const FaultRig& r) { return c.UploadFile(r.Local(QStringLiteral("large.bin")), QStringLiteral("/large.bin")); }},
    };
    return calls;
}

enum class Ending { TimeOut, Stop };

// Runs the call against a server that stops answering before it, or once its transfer moves; ends it
// by the site's time-out or by a stop once the call waits on the network. The milliseconds from the
// silence (or the stop) to the call's end, or -1 when the call did not fail.
qint64 RunAgainstSilence(FaultRig& rig, const RemoteCall& call, Ending ending)
{
    auto client = rig.site->CreateClient();
    if (call.connected && client->Connect() != 0) {
        ADD_FAILURE() << "no connection: " << qPrintable(client->ConnectFailure());
        return -1;
    }
    client->BeginTask();
    TransferProgress progress;
    m_pActiveTransTask = &progress;
    if (!call.midway)
        rig.server->Signal(SIGSTOP);
    std::atomic<pid_t> thread{0};
    std::atomic<bool> done{false};
    int result = 0;
    QElapsedTimer clock;
    clock.start();
    std::thread worker([&] {
        thread.store(static_cast<pid_t>(::syscall(SYS_gettid)));
        result = call.run(*client, rig);
        done.store(true);
    });
    if (call.midway) {
        EXPECT_TRUE(UiWait::PollUntil([&] { return progress.percent.load() > 0 || done.load(); }, 120000));
        rig.server->Signal(SIGSTOP);
        clock.restart();
        if (done.load())
            std::printf("[ note ] %s: the transfer ended before the server was stopped\n", call.what);
    }
    if (ending == Ending::Stop) {
        EXPECT_TRUE(UiWait::PollUntil([&] { return done.load() || (thread.load() && WaitsOnTheNetwork(thread.load())); }, 120000));
        client->Abort();
        clock.restart();
    }
    // Far beyond the time-out of a stop's case and the slack of a busy machine: a call that hangs fails here.
    const bool ended = UiWait::PollUntil([&] { return done.load(); }, 60000);
    const qint64 elapsed = clock.elapsed();
    rig.server->Signal(SIGCONT);
    worker.join();   // after the server woke: a call that hung ends now
    m_pActiveTransTask = nullptr;
    EXPECT_TRUE(ended) << "the call did not end";
    EXPECT_EQ(result, -1) << "the call did not fail";
    const QString reason = client->ConnectFailure().isEmpty() ? client->OperationFailure() : client->ConnectFailure();
    EXPECT_FALSE(reason.isEmpty()) << "no reason kept";
    // A wait the time-out ended says so, with the time-out the site has.
    if (ending == Ending::TimeOut) {
        EXPECT_TRUE(reason.contains(QStringLiteral(" %1 s").arg(rig.site->timeoutSeconds))) << "the reason names no time-out: " << qPrintable(reason);
    }
    client->Disconnect();
    // A temporary upload copy the lost connection could not delete goes at the next connection.
    auto next = rig.site->CreateClient();
    EXPECT_EQ(next->Connect(), 0) << qPrintable(next->ConnectFailure());
    EXPECT_EQ(QDir(rig.root).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden), QStringList());
    next->Disconnect();
    return result == -1 && ended ? elapsed : -1;
}

// Runs every call against a server fallen silent on each protocol, ended as asked, and hands each run's
// milliseconds (-1 when it did not end or did not fail) to the check. The test FTP server sends a file
// faster than it can be stopped midway; FtpClientServer stops FTP transfers midway with its slow-reading
// server.
void RunEachCallAgainstSilence(int timeOutSeconds, Ending ending,
                               const std::function<void(const char* protocol, const RemoteCall&, qint64)>& check)
{
    for (const Protocol& protocol : {Sftp, Ftp, Ftpes, Ftps}) {
        FaultRig rig(protocol, timeOutSeconds);
        REQUIRE_FAULT_SERVER(rig, protocol);
        for (const RemoteCall& call : RemoteCalls()) {
            if (call.midway && protocol.number != Sftp.number)
                continue;
            SCOPED_TRACE(std::string(protocol.name) + ", " + call.what);
            check(protocol.name, call, RunAgainstSilence(rig, call, ending));
        }
    }
}

} // namespace remote_faults

using namespace remote_faults;

TEST(RemoteFaults, EachCallToASilentServerFailsWithinTheTimeOut)
{
    ASSERT_TRUE(FaultCertificates().ok) << "openssl could not make the test certificates";
    constexpr int TimeOutSeconds = 2;
    RunEachCallAgainstSilence(TimeOutSeconds, Ending::TimeOut, [](const char* protocol, const RemoteCall& call, qint64 elapsed) {
        std::printf("[ time-out ] %s, %s: ended %lld ms after the server fell silent\n", protocol, call.what, elapsed);
        // The time-out plus a busy machine's slack; a wait with no end is caught by the bound in the run.
        EXPECT_GE(elapsed, 0);
        EXPECT_LT(elapsed, TimeOutSeconds * 1000 + 20000);
    });
}

TEST(RemoteFaults, AStopEndsEachCallToASilentServer)
{
    ASSERT_TRUE(FaultCertificates().ok) << "openssl could not make the test certificates";
    // A time-out far longer than the bound: only the stop can end the calls in time.
    RunEachCallAgainstSilence(300, Ending::Stop, [](const char* protocol, const RemoteCall& call, qint64 elapsed) {
        std::printf("[ stop ] %s, %s: ended %lld ms after the stop\n", protocol, call.what, elapsed);
        EXPECT_GE(elapsed, 0);
    });
}

// A write to a server that has gone (a TLS session's above all, whose library writes on its own) is an
// error the caller reports: the process lives on, and the session is over.
TEST(RemoteFaults, CallsAfterTheServerWentAwayFailAndTheProcessLives)
{
    ASSERT_TRUE(FaultCertificates().ok) << "openssl could not make the test certificates";
    for (const Protocol& protocol : {Ftp, Ftpes, Ftps, Sftp}) {
        SCOPED_TRACE(protocol.name);
        FaultRig rig(protocol, 5);
        REQUIRE_FAULT_SERVER(rig, protocol);
        auto client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0) << qPrintable(client->ConnectFailure());
        rig.server->Signal(SIGKILL);
        FileObjectList listing;
        EXPECT_LT(client->ListDirectory(QStringLiteral("/"), listing), 0);
        EXPECT_EQ(client->MakeDirectory(QStringLiteral("/made")), -1);
        EXPECT_EQ(client->UploadFile(rig.Local(QStringLiteral("up.bin")), QStringLiteral("/up.bin")), -1);
        EXPECT_FALSE(client->OperationFailure().isEmpty());
        client->Disconnect();
        EXPECT_EQ(client->CheckConnection(), -1);
    }
}

// One user action against a server fallen silent while connected: the check of the old connection, the new
// connection it then tries and the operation itself share the site's one time-out, so the action fails
// once, about a time-out after it began, never after a full time-out for each of its steps.
TEST(RemoteFaults, EachActionOnASilentServerFailsOnceWithinOneTimeOut)
{
    ASSERT_TRUE(FaultCertificates().ok) << "openssl could not make the test certificates";
    using Kind = CFtpTaskThread::Kind;
    constexpr int TimeOutSeconds = 3;
    const struct {
        const char* what;
        Kind kind;
        QString remote;
        QString newPath;
    } actions[] = {
        {"save", Kind::Upload, QStringLiteral("/up.bin"), QString()},
        {"rename", Kind::Rename, QStringLiteral("/data.bin"), QStringLiteral("/moved.bin")},
        {"delete", Kind::DeleteFile, QStringLiteral("/data.bin"), QString()},
        {"list", Kind::GetDir, QStringLiteral("/"), QString()},
    };
    for (const Protocol& protocol : {Ftp, Ftpes, Ftps, Sftp}) {
        FaultRig rig(protocol, TimeOutSeconds);
        REQUIRE_FAULT_SERVER(rig, protocol);
        for (const auto& action : actions) {
            SCOPED_TRACE(std::string(protocol.name) + ", " + action.what);
            std::shared_ptr<CFTPClient> client = rig.site->CreateClient();
            ASSERT_EQ(client->Connect(), 0) << qPrintable(client->ConnectFailure());
            const std::shared_ptr<FtpState> state = TestFtpState();
            int ends = 0;
            QObject::connect(state.get(), &FtpState::TaskCompleted, [&](const std::shared_ptr<CFtpTaskThread>&) { ++ends; });
            rig.server->Signal(SIGSTOP);
            QElapsedTimer clock;
            clock.start();
            const auto task = CFtpTaskThread::Create(action.kind, state, client, action.remote,
                                                     rig.Local(QStringLiteral("up.bin")), action.newPath);
            task->Start();
            const bool ended = UiWait::Until([&] { return ends > 0; }, 60000);
            const qint64 elapsed = clock.elapsed();
            rig.server->Signal(SIGCONT);
            ASSERT_TRUE(ended) << "the action did not end";
            std::printf("[ action ] %s, %s: failed after %lld ms\n", protocol.name, action.what, elapsed);
            EXPECT_EQ(task->Result(), -1);
            EXPECT_FALSE(task->Failure().isEmpty());
            EXPECT_EQ(task->LeftConnected(), std::optional<bool>(false)) << "the session must show the connection gone";
            // A time-out for each step would take two at least; one and a busy machine's slack stay below.
            EXPECT_LT(elapsed, 2 * TimeOutSeconds * 1000 - 1000);
            EXPECT_TRUE(UiWait::Until([&] { return state->Tasks().empty(); }));
            EXPECT_EQ(ends, 1);
            EXPECT_TRUE(state->Shutdown(20000));
            client->Disconnect();
        }
    }
}

namespace remote_faults {

// How a server ends an idle session, by its option of the test servers.
struct IdleEnd {
    const char* name;
    const Protocol& protocol;
    const char* mode;
};

// The test servers' options that end every idle session when the trigger file appears, the way named.
QStringList IdleEndOptions(const QString& trigger, const char* mode)
{
    return QStringList{"--close-idle-when", trigger, "--idle-close", QString::fromLatin1(mode)};
}

// Has the server end its idle sessions and waits until it has.
bool EndIdleSessions(const QString& trigger)
{
    return WriteFile(trigger, QByteArray()) && UiWait::PollUntil([&] { return !QFileInfo::exists(trigger); }, 30000);
}

// The logins the rig's server has seen.
int Logins(const FaultRig& rig, const Protocol& protocol)
{
    const bool sftp = protocol.number == Sftp.number;
    return static_cast<int>(ReadAll(rig.dir.filePath(sftp ? QStringLiteral("count") : QStringLiteral("log"))).count(sftp ? "auth\n" : "PASS secret\n"));
}

// Runs the task and waits for its end; false when it did not end.
bool RunToEnd(const std::shared_ptr<FtpState>& state, const std::shared_ptr<CFtpTaskThread>& task)
{
    bool ended = false;
    const QMetaObject::Connection heard = QObject::connect(state.get(), &FtpState::TaskCompleted,
        [&](const std::shared_ptr<CFtpTaskThread>& done) { ended = ended || done == task; });
    task->Start();
    const bool inTime = UiWait::Until([&] { return ended; }, 60000);
    QObject::disconnect(heard);
    return inTime && UiWait::Until([&] { return state->Tasks().empty(); });
}

} // namespace remote_faults

// A server that ended the idle session (a 421 and a close, a close without a word, a reset; over SSH a
// disconnect message, a close, or the SFTP channel alone): the next action of each road notices it, connects
// again once and does what was asked, with no temporary copy left or told of.
TEST(RemoteFaults, EachActionAfterTheServerEndedTheIdleSessionConnectsAgainOnceAndSucceeds)
{
    ASSERT_TRUE(FaultCertificates().ok) << "openssl could not make the test certificates";
    using Kind = CFtpTaskThread::Kind;
    const IdleEnd ends[] = {
        {"421", Ftp, "421"},          {"silent", Ftp, "silent"},      {"reset", Ftp, "reset"},
        {"421", Ftpes, "421"},        {"silent", Ftpes, "silent"},    {"reset", Ftps, "reset"},
        {"421", Ftps, "421"},         {"disconnect", Sftp, "disconnect"}, {"silent", Sftp, "silent"},
        {"channel", Sftp, "channel"},
    };
    const struct {
        const char* what;
        Kind kind;
        QString remote;
        QString newPath;
        // The action's effect, seen on the server (root) and in the local folder.
        std::function<bool(const FaultRig&, const CFtpTaskThread&)> done;
    } actions[] = {
        {"list", Kind::GetDir, QStringLiteral("/"), QString(), [](const FaultRig&, const CFtpTaskThread& task) {
             return std::any_of(task.Listing().begin(), task.Listing().end(), [](const auto& node) { return node->GetName() == u"data.bin"; });
         }},
        {"download", Kind::Download, QStringLiteral("/data.bin"), QString(), [](const FaultRig& rig, const CFtpTaskThread& task) {
             return ReadAll(task.LocalPath()) == ReadAll(rig.root + QStringLiteral("/data.bin"));
         }},
        {"save", Kind::Upload, QStringLiteral("/data.bin"), QString(), [](const FaultRig& rig, const CFtpTaskThread&) {
             return ReadAll(rig.root + QStringLiteral("/data.bin")) == "saved text";
         }},
        {"new file", Kind::Upload, QStringLiteral("/new.txt"), QString(), [](const FaultRig& rig, const CFtpTaskThread&) {
             return ReadAll(rig.root + QStringLiteral("/new.txt")) == "saved text";
         }},
        {"rename", Kind::Rename, QStringLiteral("/new.txt"), QStringLiteral("/renamed.txt"), [](const FaultRig& rig, const CFtpTaskThread&) {
             return QFileInfo::exists(rig.root + QStringLiteral("/renamed.txt")) && !QFileInfo::exists(rig.root + QStringLiteral("/new.txt"));
         }},
        {"delete", Kind::DeleteFile, QStringLiteral("/renamed.txt"), QString(), [](const FaultRig& rig, const CFtpTaskThread&) {
             return !QFileInfo::exists(rig.root + QStringLiteral("/renamed.txt"));
         }},
        {"new folder", Kind::MakeDir, QStringLiteral("/made"), QString(), [](const FaultRig& rig, const CFtpTaskThread&) {
             return QFileInfo(rig.root + QStringLiteral("/made")).isDir();
         }},
        {"delete folder", Kind::RemoveDir, QStringLiteral("/made"), QString(), [](const FaultRig& rig, const CFtpTaskThread&) {
             return !QFileInfo::exists(rig.root + QStringLiteral("/made"));
         }},
    };
    for (const IdleEnd& end : ends) {
        SCOPED_TRACE(std::string(end.protocol.name) + ", " + end.name);
        QTemporaryDir scratch;
        const QString trigger = scratch.filePath(QStringLiteral("end-idle"));
        FaultRig rig(end.protocol, 10, IdleEndOptions(trigger, end.mode));
        REQUIRE_FAULT_SERVER(rig, end.protocol);
        std::shared_ptr<CFTPClient> client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0) << qPrintable(client->ConnectFailure());
        const std::shared_ptr<FtpState> state = TestFtpState();
        for (const auto& action : actions) {
            SCOPED_TRACE(action.what);
            ASSERT_TRUE(EndIdleSessions(trigger));
            const int logins = Logins(rig, end.protocol);
            const auto task = CFtpTaskThread::Create(action.kind, state, client, action.remote,
                                                     action.kind == Kind::Download ? rig.Local(QStringLiteral("got.bin"))
                                                                                   : rig.Local(QStringLiteral("up.bin")),
                                                     action.newPath);
            ASSERT_TRUE(RunToEnd(state, task));
            EXPECT_GE(task->Result(), 0) << qPrintable(task->Failure());
            EXPECT_TRUE(action.done(rig, *task));
            EXPECT_EQ(Logins(rig, end.protocol), logins + 1) << "one new connection";
            EXPECT_EQ(task->LeftConnected(), std::optional<bool>(true));
            EXPECT_TRUE(task->LeftTemporary().isEmpty()) << qPrintable(task->LeftTemporary());
            EXPECT_EQ(QDir(rig.root).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden), QStringList());
        }
        EXPECT_TRUE(state->Shutdown(20000));
        client->Disconnect();
    }
}

// An action is run again on a new connection only when nothing of it reached the server: a server that closes
// right after the check of the connection gets the action once, on the next connection; one that closes on the
// action's own command is not asked twice. A true failure (the next login refused, the server gone) names no
// temporary copy that was never made.
TEST(RemoteFaults, AnActionRunsAgainOnlyWhenNothingOfItReachedTheServer)
{
    ASSERT_TRUE(FaultCertificates().ok) << "openssl could not make the test certificates";
    using Kind = CFtpTaskThread::Kind;
    const struct {
        const char* what;
        const Protocol& protocol;
        QStringList faults;
        Kind kind;
        QString remote;
        bool succeeds;
        int newLogins;
    } rows[] = {
        {"closed after the check", Ftp, {"--fault", "drop-after-noop"}, Kind::Upload, QStringLiteral("/new.txt"), true, 1},
        {"closed after the check", Ftps, {"--fault", "drop-after-noop"}, Kind::Upload, QStringLiteral("/new.txt"), true, 1},
        {"closed after the check", Ftpes, {"--fault", "drop-after-noop"}, Kind::DeleteFile, QStringLiteral("/data.bin"), true, 1},
        {"closed after the check, next login refused", Ftp, {"--fault", "drop-after-noop", "--fault", "one-login"}, Kind::Upload,
         QStringLiteral("/new.txt"), false, 1},
        {"closed after the check, next login refused", Ftpes, {"--fault", "drop-after-noop", "--fault", "one-login"}, Kind::Upload,
         QStringLiteral("/data.bin"), false, 1},
        {"closed on the command", Ftp, {"--fault", "drop-on-mkd"}, Kind::MakeDir, QStringLiteral("/made"), false, 0},
        {"closed on the command", Ftps, {"--fault", "drop-on-mkd"}, Kind::MakeDir, QStringLiteral("/made"), false, 0},
        {"idle end, then gone", Sftp, {}, Kind::Upload, QStringLiteral("/new.txt"), false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.protocol.name) + ", " + row.what);
        QTemporaryDir scratch;
        const QString trigger = scratch.filePath(QStringLiteral("end-idle"));
        FaultRig rig(row.protocol, 10, row.faults + IdleEndOptions(trigger, "silent"));
        REQUIRE_FAULT_SERVER(rig, row.protocol);
        std::shared_ptr<CFTPClient> client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0) << qPrintable(client->ConnectFailure());
        const int logins = Logins(rig, row.protocol);
        if (row.protocol.number == Sftp.number) {
            ASSERT_TRUE(EndIdleSessions(trigger));
            rig.server->Signal(SIGKILL);
        }
        const std::shared_ptr<FtpState> state = TestFtpState();
        const auto task = CFtpTaskThread::Create(row.kind, state, client, row.remote, rig.Local(QStringLiteral("up.bin")));
        ASSERT_TRUE(RunToEnd(state, task));
        EXPECT_EQ(task->Result() == 0, row.succeeds) << qPrintable(task->Failure());
        EXPECT_EQ(Logins(rig, row.protocol), logins + row.newLogins);
        if (row.kind == Kind::MakeDir) {
            const QByteArray log = ReadAll(rig.dir.filePath(QStringLiteral("log")));
            EXPECT_EQ(log.count("MKD "), 1) << "asked once";
            EXPECT_TRUE(task->Unanswered()) << "the server may have made it";
        }
        // Only what happened is told: the upload's temporary copy was never made.
        EXPECT_TRUE(task->LeftTemporary().isEmpty()) << qPrintable(task->LeftTemporary());
        EXPECT_FALSE(task->WroteInPlace());
        EXPECT_FALSE(task->Failure().contains(QStringLiteral(".part"))) << qPrintable(task->Failure());
        EXPECT_EQ(QDir(rig.root).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden), QStringList());
        EXPECT_TRUE(state->Shutdown(20000));
        client->Disconnect();
    }
}

// A server that ends the session while it is idle (killed, or closing it with a 421 or without a word): the
// program closes its end at once, not when the next action finds the connection gone, and the session shows
// the connection lost.
TEST(RemoteFaults, AnIdleConnectionTheServerClosedIsClosedAtOnce)
{
    struct Row {
        const char* what;
        const Protocol& protocol;
        const char* idleEnd;   // how the server ends the idle session; null: it is killed
    };
    const Row rows[] = {
        {"SFTP, server killed", Sftp, nullptr},
        {"SFTP, the idle session closed without a word", Sftp, "silent"},
        {"FTP, server killed", Ftp, nullptr},
        {"FTPES, server killed", Ftpes, nullptr},
        {"FTP, the idle session ended with a 421", Ftp, "421"},
        {"FTPS, the idle session closed without a word", Ftps, "silent"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir triggers;
        const QString trigger = triggers.filePath(QStringLiteral("end"));
        FaultRig rig(row.protocol, 5, row.idleEnd ? IdleEndOptions(trigger, row.idleEnd) : QStringList(), false);
        REQUIRE_FAULT_SERVER(rig, row.protocol);
        auto client = rig.site->CreateClient();
        ASSERT_EQ(client->Connect(), 0) << qPrintable(client->ConnectFailure());
        const int port = rig.server->Port();
        ASSERT_FALSE(ConnectionStatesTo(port).empty());
        if (row.idleEnd)
            ASSERT_TRUE(EndIdleSessions(trigger));
        else
            rig.server->Signal(SIGKILL);
        // Neither still open nor left half-closed: the program closed its end after the server's.
        EXPECT_TRUE(UiWait::PollUntil([&] {
            const std::vector<int> states = ConnectionStatesTo(port);
            return std::none_of(states.begin(), states.end(), [](int state) { return state == Established || state == CloseWait; });
        }, 10000)) << "the connection stays half-closed";
        EXPECT_FALSE(client->HasConnection());
        EXPECT_EQ(client->CheckConnection(), -1);
        client->Disconnect();
    }
}
