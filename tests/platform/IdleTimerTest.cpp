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

// Timer ticks that change nothing the idle pass looks at, like a caret's blink; a tick may note work.
class Blinker : public QObject {
public:
    int ticks = 0;
    bool noteWork = false;
    void timerEvent(QTimerEvent*) override
    {
        ++ticks;
        if (noteWork)
            Platform::IdleTimer::NoteWork();
    }
};

TEST(IdleTimer, QuietEventsAndPaintsAloneRunNoPass)
{
    Blinker blinker;
    int passes = 0;
    Platform::IdleTimer idle([&](int) {
        ++passes;
        return false;
    });
    idle.SetQuietEvents([&blinker](QObject* receiver, QEvent* event) {
        return receiver == &blinker && event->type() == QEvent::Timer;
    });
    RunLoopFor(50);
    // Each loop here ends on a timer of its own, which is work: one pass may follow it.
    const int settled = passes;
    const int timer = blinker.startTimer(5);
    RunLoopFor(100);
    EXPECT_GT(blinker.ticks, 5);
    EXPECT_LE(passes, settled + 1);

    const int quiet = passes;
    const int ticks = blinker.ticks;
    blinker.noteWork = true;
    RunLoopFor(100);
    EXPECT_GE(passes - quiet, (blinker.ticks - ticks) / 2);
    EXPECT_GT(passes - quiet, 3);
    blinker.killTimer(timer);
}

} // namespace
