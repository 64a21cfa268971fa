// Idle work runs after events and does not keep re-arming itself.
#include "platform/IdleTimer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the event loop until the quiet timer ends it.
void RunLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(IdleTimer, RunsOnceAfterWorkAndRestsWhenNothingHappens)
{
    int passes = 0;
    Platform::IdleTimer idle([&](int) {
        ++passes;
        return false;
    });
    RunLoopFor(200);
    // A pass ran, and a pass alone does not schedule another: a spinning timer would give thousands.
    EXPECT_GE(passes, 1);
    EXPECT_LT(passes, 20);

    const int before = passes;
    QTimer::singleShot(0, [] {});
    RunLoopFor(50);
    EXPECT_GT(passes, before);
}

TEST(IdleTimer, HandlerAsksForMorePasses)
{
    std::vector<int> counts;
    Platform::IdleTimer idle([&](int count) {
        counts.push_back(count);
        return count < 2;
    });
    RunLoopFor(100);
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ((std::vector<int>(counts.begin(), counts.begin() + 3)), (std::vector<int>{0, 1, 2}));
}

} // namespace
