// Task threads over a scripted client: serialisation, cancel, reconnect, completion and shut-down.
#include "FtpExplorer/tasks/FtpTaskThread.h"
#include "tests/FtpExplorer/tasks/TestFtpState.h"
#include "tests/support/UiWait.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>

namespace {

using Kind = CFtpTaskThread::Kind;

// Operations block while the gate is closed (or until aborted) and count their calls.
class ScriptedClient : public CFTPClient {
public:
    ScriptedClient() : CFTPClient(nullptr) {}

    // Op(), SetGate() and the readers take it, because tasks on several threads work on the client
    // while the test looks at it.
    std::mutex lock;
    std::condition_variable changed;
    // While false, each operation that goes through Op() stays inside it, which lets a test look
    // at a task in the middle of its work.
    bool gateOpen = true;
    // What CheckConnection() answers from: false makes a task try Connect() before its operation.
    bool alive = true;
    int connectResult = 0;
    int uploadResult = 0;
    QString uploadFailure;
    bool inPlace = false;
    // Operations between entering and leaving Op(). maxInside keeps the highest value, so a test
    // can tell afterwards how many ever ran at once.
    int inside = 0;
    int maxInside = 0;
    std::map<std::string, int> calls;
    std::vector<std::string> events;   // "+Name" as an operation begins, "-Name" as it ends

    void SetGate(bool open)
    {
        // The notify wakes waiting operations at once; without it they would see an open gate only
        // at their next look, up to 20 ms later.
        std::lock_guard<std::mutex> guard(lock);
        gateOpen = open;
        changed.notify_all();
    }
    int Calls(const std::string& name)
    {
        std::lock_guard<std::mutex> guard(lock);
        // A name that was never called gets a new entry of 0, so the answer is 0 and not an error.
        return calls[name];
    }
    int Inside()
    {
        std::lock_guard<std::mutex> guard(lock);
        return inside;
    }

    // The common body of the scripted operations: count the call, log "+Name", wait for the gate
    // or an abort, log "-Name". An abort turns the result into -1, whatever was passed in.
    int Op(const std::string& name, int result = 0)
    {
        // A unique_lock, because the wait below gives the lock up: other operations can then enter
        // and be counted while this one is held.
        std::unique_lock<std::mutex> guard(lock);
        ++calls[name];
        events.push_back('+' + name);
        ++inside;
        maxInside = std::max(maxInside, inside);
        changed.notify_all();
        while (!gateOpen && !IsAborted())   // an abort only sets the flag: look again now and then
            changed.wait_for(guard, std::chrono::milliseconds(20));
        --inside;
        events.push_back('-' + name);
        return IsAborted() ? -1 : result;
    }

    int CheckConnection() override { return alive ? 0 : -1; }
    bool WritesInPlace() const override { return inPlace; }
    // Does not go through Op(), so a closed gate does not hold it and no event is logged. A
    // connectResult other than 0 also gives the reason that a task reports later.
    int Connect() override
    {
        ++calls["Connect"];
        connected = connectResult == 0;
        if (connectResult != 0)
            FailConnect(QStringLiteral("Connection refused."));
        return connectResult;
    }
    int Disconnect() override
    {
        connected = false;
        return 0;
    }
    int ListDirectory(const QString& dir, FileObjectList& out) override
    {
        // One entry, matching the result 1 below. It is added before the gate.
        out.push_back(std::make_unique<FileObject>(dir + QStringLiteral("/a")));
        return Op("List", 1);
    }
    int UploadFile(const QString&, const QString&) override
    {
        // All 100 bytes are reported before the gate, so a held upload is in the state between the
        // last byte and the server's answer.
        ReportTransferTotal(100);
        ReportTransferDone(100);
        if (!uploadFailure.isEmpty())
            FailOperation(uploadFailure);
        return Op("Upload", uploadResult);
    }
    int DownloadFile(const QString&, const QString&) override
    {
        // Half of the total, so a held download stands at 50 percent.
        ReportTransferTotal(100);
        ReportTransferDone(50);
        return Op("Download");
    }
    int DeleteFile(const QString&) override { return Op("Delete"); }
    int MakeDirectory(const QString&) override { return Op("MakeDir"); }
    int RemoveDirectory(const QString&) override { return Op("RemoveDir"); }
    int Rename(const QString&, const QString&) override { return Op("Rename"); }
    int ChangeDirectory(const QString&) override { return Op("Cd"); }
};

// Runs tasks over one scripted client and collects them as they complete.
struct Rig {
    std::shared_ptr<FtpState> state;
    std::shared_ptr<ScriptedClient> client = std::make_shared<ScriptedClient>();
    std::vector<std::shared_ptr<CFtpTaskThread>> completed;
    int busy = 0;

    explicit Rig(std::shared_ptr<FtpState> sessionState = TestFtpState()) : state(std::move(sessionState))
    {
        // completed keeps the finished tasks for the test to examine, while the state's own list
        // is emptied as they come in.
        QObject::connect(state.get(), &FtpState::TaskCompleted, [this](std::shared_ptr<CFtpTaskThread> task) {
            completed.push_back(task);
            state->RemoveTask(task.get());
        });
        QObject::connect(state.get(), &FtpState::BusyChanged, [this](bool, int) { ++busy; });
    }
    // Runs before the members are destroyed, so the threads have to end while the client and the
    // lists still exist. Each test with a rig thus checks the shut-down too.
    ~Rig() { EXPECT_TRUE(state->Shutdown(20000)); }

    // Every task started this way has the same remote path, "/r".
    std::shared_ptr<CFtpTaskThread> Start(Kind kind)
    {
        return StartOn(kind, QStringLiteral("/r"), QStringLiteral("/n"));
    }
    std::shared_ptr<CFtpTaskThread> StartOn(Kind kind, const QString& remotePath, const QString& newPath = QString())
    {
        auto task = CFtpTaskThread::Create(kind, state, client, remotePath, QStringLiteral("/tmp/l"), newPath);
        task->Start();
        return task;
    }
    // Where the event is in the client's log; -1 when it is not there.
    long EventAt(const std::string& event)
    {
        std::lock_guard<std::mutex> guard(client->lock);
        const auto at = std::find(client->events.begin(), client->events.end(), event);
        return at == client->events.end() ? -1 : at - client->events.begin();
    }
    bool WaitCompleted(size_t count)
    {
        // Both conditions are needed: a completed task does not by itself show that its thread has
        // ended.
        return UiWait::Until([&] { return completed.size() >= count && state->RunningThreads() == 0; });
    }
};

} // namespace

TEST(FtpTaskThread, EveryKindReportsOnceWithItsResult)
{
    const struct { Kind kind; const char* operation; int result; } cases[] = {
        {Kind::GetDir, "List", 1},       {Kind::Download, "Download", 0}, {Kind::Upload, "Upload", 0},
        {Kind::DeleteFile, "Delete", 0}, {Kind::MakeDir, "MakeDir", 0},   {Kind::RemoveDir, "RemoveDir", 0},
        {Kind::Rename, "Rename", 0},     {Kind::Connect, "Connect", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        Rig rig;
        rig.client->Connect();
        auto task = rig.Start(c.kind);
        ASSERT_TRUE(rig.WaitCompleted(1));
        EXPECT_EQ(rig.completed.size(), 1u);
        EXPECT_EQ(task->Result(), c.result);
        // For Kind::Connect the count is 2: the call by hand above and the task's own.
        EXPECT_EQ(rig.client->Calls(c.operation), c.kind == Kind::Connect ? 2 : 1);
        EXPECT_EQ(task->TakeListing().size(), c.kind == Kind::GetDir ? 1u : 0u);
        EXPECT_TRUE(rig.state->Tasks().empty());
    }
}

// Each row holds a first task at the gate, starts a second and looks whether that one enters its
// operation too.
TEST(FtpTaskThread, RenamesDeletesAndTransfersOfOnePathOrAFolderAboveItRunInTheOrderAsked)
{
    const struct {
        const char* name;
        Kind first;
        const char* firstPath;
        const char* firstNew;
        Kind second;
        const char* secondPath;
        const char* secondNew;
        // True where the second task touches the first one's path, a folder above it or the new
        // name of a rename, so it may begin only after the first has ended.
        bool waits;
    } cases[] = {
        {"the file renamed while it uploads", Kind::Upload, "/d/f.txt", "", Kind::Rename, "/d/f.txt", "/d/g.txt", true},
        {"its folder renamed while it uploads", Kind::Upload, "/d/f.txt", "", Kind::Rename, "/d", "/e", true},
        {"the file deleted while it uploads", Kind::Upload, "/d/f.txt", "", Kind::DeleteFile, "/d/f.txt", "", true},
        {"its folder deleted while it downloads", Kind::Download, "/d/f.txt", "", Kind::RemoveDir, "/d", "", true},
        {"an upload to the name a rename makes", Kind::Rename, "/d/f.txt", "/d/g.txt", Kind::Upload, "/d/g.txt", "", true},
        {"another file renamed", Kind::Upload, "/d/f.txt", "", Kind::Rename, "/d/f2.txt", "/d/g.txt", false},
        {"its folder listed", Kind::Upload, "/d/f.txt", "", Kind::GetDir, "/d", "", false},
    };
    // The names under which Op() counts and logs each kind.
    const std::map<Kind, std::string> operations = {{Kind::Upload, "Upload"},       {Kind::Download, "Download"},
                                                    {Kind::Rename, "Rename"},       {Kind::DeleteFile, "Delete"},
                                                    {Kind::RemoveDir, "RemoveDir"}, {Kind::GetDir, "List"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.client->Connect();
        rig.client->SetGate(false);
        rig.StartOn(c.first, QString::fromLatin1(c.firstPath), QString::fromLatin1(c.firstNew));
        // Only when the first is inside its operation is the order of the two settled.
        ASSERT_TRUE(UiWait::Until([&] { return rig.client->Inside() == 1; }));
        const auto second = rig.StartOn(c.second, QString::fromLatin1(c.secondPath), QString::fromLatin1(c.secondNew));
        const std::string secondOperation = operations.at(c.second);
        if (c.waits) {
            // Another path's task of the same lock runs while the second waits its turn.
            rig.StartOn(second->IsTransfer() ? Kind::Download : Kind::GetDir, QStringLiteral("/x"));
            // The two inside are the first task and the bystander, so the second had its chance
            // and is really waiting. In the fifth row the second is an upload, so the bystander is
            // a download: it can run because the first, a rename, does not hold up transfers of
            // other paths.
            ASSERT_TRUE(UiWait::Until([&] { return rig.client->Inside() == 2; }));
            EXPECT_EQ(rig.client->Calls(secondOperation), 0);
        } else {
            ASSERT_TRUE(UiWait::Until([&] { return rig.client->Inside() == 2 && rig.client->Calls(secondOperation) == 1; }));
        }
        rig.client->SetGate(true);
        // Three tasks with the bystander, two without.
        ASSERT_TRUE(rig.WaitCompleted(c.waits ? 3 : 2));
        EXPECT_NE(second->Result(), -1);
        if (c.waits) {
            // For the first row "-Upload" must stand before "+Rename" in the log. No operation
            // occurs twice in a waiting row, so the first match is the right one.
            EXPECT_LT(rig.EventAt('-' + operations.at(c.first)), rig.EventAt('+' + secondOperation));
        }
    }
}

TEST(FtpTaskThread, TransfersQueueWhileAListingRunsBesideThem)
{
    Rig rig;
    rig.client->Connect();
    rig.client->SetGate(false);
    auto first = rig.Start(Kind::Download);
    ASSERT_TRUE(UiWait::Until([&] { return rig.client->Inside() == 1; }));
    auto second = rig.Start(Kind::Download);
    auto listing = rig.Start(Kind::GetDir);
    ASSERT_TRUE(UiWait::Until([&] { return rig.client->Inside() == 2; }));   // the listing runs beside
    EXPECT_EQ(rig.client->Calls("Download"), 1);
    // The second download has not begun, so it shows 0, while the first has reported 50 of 100
    // bytes.
    EXPECT_EQ(second->Progress().percent.load(), 0);
    EXPECT_EQ(first->Progress().percent.load(), 50);
    rig.client->SetGate(true);
    ASSERT_TRUE(rig.WaitCompleted(3));
    EXPECT_EQ(rig.client->Calls("Download"), 2);
    // Even after the gate opened, the two downloads and the listing were never all inside at once.
    EXPECT_EQ(rig.client->maxInside, 2);
}

TEST(FtpTaskThread, AllBytesSentShowBelowAHundredUntilTheServerConfirms)
{
    for (const int result : {0, -1}) {
        SCOPED_TRACE(result);
        Rig rig;
        rig.client->Connect();
        rig.client->uploadResult = result;
        rig.client->SetGate(false);
        auto upload = rig.Start(Kind::Upload);
        ASSERT_TRUE(UiWait::Until([&] { return rig.client->Inside() == 1; }));
        // 100 of 100 bytes sent still show as 99, because the operation has not returned yet.
        EXPECT_EQ(upload->Progress().percent.load(), 99);
        rig.client->SetGate(true);
        ASSERT_TRUE(rig.WaitCompleted(1));
        // Success moves it to 100; a failed upload stays at 99.
        EXPECT_EQ(upload->Progress().percent.load(), result == 0 ? 100 : 99);
    }
}

TEST(FtpTaskThread, CancelledWhileWaitingSkipsTheOperation)
{
    Rig rig;
    rig.client->Connect();
    rig.client->SetGate(false);
    auto running = rig.Start(Kind::Upload);
    ASSERT_TRUE(UiWait::Until([&] { return rig.client->Inside() == 1; }));
    auto waiting = CFtpTaskThread::Create(Kind::Upload, rig.state, rig.client);
    // Cancelled before it starts, so the outcome does not depend on how fast its thread gets
    // going.
    waiting->Cancel();
    waiting->Start();
    rig.client->SetGate(true);
    // A task that skips its operation still completes, so both are waited for.
    ASSERT_TRUE(rig.WaitCompleted(2));
    EXPECT_EQ(waiting->Result(), -1);
    EXPECT_EQ(rig.client->Calls("Upload"), 1);
    EXPECT_EQ(rig.busy, 2);   // only the running transfer was busy
}

TEST(FtpTaskThread, FailedReconnectSkipsTheListing)
{
    Rig rig;
    // A dead connection that cannot be made again: the task tries Connect() once and ends with -1
    // before it would list.
    rig.client->alive = false;
    rig.client->connectResult = -1;
    auto task = rig.Start(Kind::GetDir);
    ASSERT_TRUE(rig.WaitCompleted(1));
    EXPECT_EQ(task->Result(), -1);
    EXPECT_EQ(rig.client->Calls("List"), 0);
    EXPECT_EQ(rig.client->Calls("Connect"), 1);
    EXPECT_TRUE(task->TakeListing().empty());
}

TEST(FtpTaskThread, AFailureIsToldByItsOwnTaskWithWhatItMayHaveWritten)
{
    Rig rig;
    rig.client->uploadResult = -1;
    rig.client->uploadFailure = QStringLiteral("550 Permission denied.");
    rig.client->inPlace = true;
    auto refused = rig.Start(Kind::Upload);
    ASSERT_TRUE(rig.WaitCompleted(1));
    EXPECT_EQ(refused->Failure(), QStringLiteral("550 Permission denied."));
    EXPECT_TRUE(refused->WroteInPlace());   // the target may be part-written
    // Then the connection is lost and cannot be made again: that is the next task's reason.
    rig.client->alive = false;
    rig.client->connectResult = -1;
    // uploadFailure and inPlace are still set from the first part, so "Connection refused." and a
    // false WroteInPlace() show that UploadFile() was not reached.
    for (Kind kind : {Kind::Upload, Kind::GetDir}) {
        auto unreached = rig.Start(kind);
        ASSERT_TRUE(rig.WaitCompleted(rig.completed.size() + 1));
        EXPECT_EQ(unreached->Result(), -1);
        EXPECT_EQ(unreached->Failure(), QStringLiteral("Connection refused."));
        EXPECT_FALSE(unreached->WroteInPlace());   // nothing was written
    }
}

TEST(FtpTaskThread, StatesOfOneLockNameWaitForEachOthersTransfers)
{
    // Two states of one name stand for two running instances of the program.
    const QString name = QStringLiteral("qdx-shared-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto otherInstance = FtpState::Create(name);
    // The lock file's name comes from the state's name, so two states of one name meet at the same
    // file.
    EXPECT_EQ(otherInstance->transferSemaphore.LockFilePath(),
              qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + name + QStringLiteral("-transfer.lock"));
    // Takes the one place without waiting, as another instance would in the middle of a transfer.
    ASSERT_TRUE(otherInstance->transferSemaphore.tryAcquire(1, 0));
    Rig rig(FtpState::Create(name));
    const auto upload = rig.Start(Kind::Upload);
    rig.Start(Kind::GetDir);
    // The folder lock is another file: the listing runs while the upload waits.
    ASSERT_TRUE(UiWait::Until([&] { return rig.completed.size() == 1; }));
    EXPECT_EQ(rig.client->Calls("List"), 1);
    EXPECT_EQ(rig.client->Calls("Upload"), 0);
    // A state of another name does not wait.
    const auto unrelated = TestFtpState();
    EXPECT_TRUE(unrelated->transferSemaphore.tryAcquire(1, 0));
    unrelated->transferSemaphore.release();

    // Now the upload gets its turn, and the second completion can come.
    otherInstance->transferSemaphore.release();
    ASSERT_TRUE(rig.WaitCompleted(2));
    EXPECT_EQ(rig.client->Calls("Upload"), 1);
    EXPECT_EQ(upload->Result(), 0);
}

TEST(FtpTaskThread, ShutdownAbortsRunningTasksAndStopsTheKeepAlive)
{
    // No rig here, because its destructor would shut the state down and that is the step under
    // test.
    auto state = TestFtpState();
    auto client = std::make_shared<ScriptedClient>();
    client->Connect();
    client->SetGate(false);
    auto task = CFtpTaskThread::Create(Kind::Download, state, client);
    task->Start();
    // Shared by all tasks, so it is shortened before the keep-alive is created and set back to
    // 3000 at the end.
    CFtpTaskThread::keepAliveIntervalMs = 100;
    auto keepAlive = CFtpTaskThread::Create(Kind::KeepAlive, state, client);
    keepAlive->Start();
    ASSERT_TRUE(UiWait::Until([&] { return client->Inside() == 1; }));
    // The gate stays closed, so only the abort can bring the download out of Op(); its result is
    // then -1.
    EXPECT_TRUE(state->Shutdown(20000));
    EXPECT_EQ(task->Result(), -1);
    EXPECT_EQ(state->RunningThreads(), 0);
    CFtpTaskThread::keepAliveIntervalMs = 3000;
}
