// The background-work owner: a bounded stop of cooperative and blocked jobs, and ordered results.
#include "core/util/BackgroundWork.h"
#include "core/util/Log.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr WorkLane kTestLane{"test jobs", 2};

// Collects the log's lines while it lives.
struct LogLines {
    LogLines() { SetLogLineSink([this](int, const QString& line) { lines << line; }); }
    ~LogLines() { SetLogLineSink({}); }
    QStringList lines;
};

TEST(BackgroundWork, StopAllCancelsRunningAndQueuedJobs)
{
    BackgroundWork& owner = BackgroundWork::Instance();
    std::atomic<int> stopped{0};
    const auto untilCancelled = [&stopped](const CancelToken& token) {
        while (!token.IsCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++stopped;
    };
    // Three jobs on a two-thread lane: one waits in the queue and must see its token cancelled too.
    for (int i = 0; i < 3; ++i)
        owner.Start(kTestLane, QStringLiteral("loop %1").arg(i), untilCancelled);
    EXPECT_TRUE(owner.StopAll(20000));
    EXPECT_EQ(stopped.load(), 3);
    // A job started after the stop runs normally.
    std::atomic<bool> ran{false};
    owner.Start(kTestLane, QStringLiteral("after"), [&ran](const CancelToken& token) { ran = !token.IsCancelled(); });
    ASSERT_TRUE(owner.WaitForLane(kTestLane, 20000));
    EXPECT_TRUE(ran.load());
}

TEST(BackgroundWork, StopAllGivesUpOnAJobBlockedInASystemCall)
{
    TestSupport::TempAppFolder folder;
    LogLines log;
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    BackgroundWork& owner = BackgroundWork::Instance();
    std::atomic<bool> reading{false};
    owner.Start(kTestLane, QStringLiteral("pipe reader"), [&reading, readEnd = pipeEnds[0]](const CancelToken&) {
        reading = true;
        char byte = 0;
        // Nobody writes: the read returns only when the test closes the other end.
        [[maybe_unused]] const ssize_t n = ::read(readEnd, &byte, 1);
    });
    ASSERT_TRUE(UiWait::Until([&reading] { return reading.load(); }));
    EXPECT_FALSE(owner.StopAll(100));
    EXPECT_TRUE(log.lines.filter(QStringLiteral("\"pipe reader\"")).size() == 1) << log.lines.join(u'\n').toStdString();
    // The job left behind ends once its read returns.
    ::close(pipeEnds[1]);
    EXPECT_TRUE(owner.WaitForLane(kTestLane, 20000));
    ::close(pipeEnds[0]);
}

TEST(BackgroundWork, ResultsReachTheUiThreadInOrderAndNotOnceCancelled)
{
    BackgroundWork& owner = BackgroundWork::Instance();
    std::vector<int> arrived;
    const CancelToken token = owner.Start(kTestLane, QStringLiteral("poster"), [&arrived](const CancelToken& job) {
        for (int i = 0; i < 200; ++i)
            BackgroundWork::PostResult(job, [&arrived, i] { arrived.push_back(i); });
    });
    ASSERT_TRUE(owner.WaitForLane(kTestLane, 20000));
    ASSERT_TRUE(UiWait::Until([&arrived] { return arrived.size() == 200; }));
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(arrived[static_cast<std::size_t>(i)], i);

    // A result still on its way when its job is cancelled is dropped.
    BackgroundWork::PostResult(token, [&arrived] { arrived.push_back(-1); });
    token.Cancel();
    bool marker = false;
    BackgroundWork::PostResult(CancelToken(), [&marker] { marker = true; });
    ASSERT_TRUE(UiWait::Until([&marker] { return marker; }));
    EXPECT_EQ(arrived.size(), 200u);
}

} // namespace
