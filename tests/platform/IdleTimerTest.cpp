// Idle work runs after events and does not keep re-arming itself.
#include "platform/IdleTimer.h"
#include "tests/support/IdleWatch.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(IdleTimer, RunsOnceAfterWorkAndRestsWhenNothingHappens)
{
    IdleWatch watch;
    QTimer work;
    work.start(5);
    // A pass alone does not schedule another: a spinning timer would run passes with nothing between them.
    ASSERT_TRUE(watch.RunUntil([&watch] { return watch.Passes() >= 20; }));
    EXPECT_EQ(watch.passesWithoutWork, 0);

    work.stop();
    const int before = watch.Passes();
    QTimer::singleShot(0, [] {});
    EXPECT_TRUE(watch.RunUntil([&] { return watch.Passes() > before; }));
}

TEST(IdleTimer, HandlerAsksForMorePasses)
{
    IdleWatch watch({}, [](int count) { return count < 2; });
    ASSERT_TRUE(watch.RunUntil([&watch] { return watch.Passes() >= 3; }));
    EXPECT_EQ((std::vector<int>(watch.counts.begin(), watch.counts.begin() + 3)), (std::vector<int>{0, 1, 2}));
}

// Timer ticks that change nothing the idle pass looks at, like a caret's blink; a tick may note work.
class Blinker : public QObject {
public:
    bool noteWork = false;
    void timerEvent(QTimerEvent*) override
    {
        if (noteWork)
            Platform::IdleTimer::NoteWork();
    }
};

TEST(IdleTimer, QuietEventsAndPaintsAloneRunNoPass)
{
    Blinker blinker;
    IdleWatch watch([&blinker](QObject* receiver, QEvent* event) {
        return receiver == &blinker && event->type() == QEvent::Timer;
    });
    const int timer = blinker.startTimer(5);
    ASSERT_TRUE(watch.RunUntil([&watch] { return watch.quietEvents >= 20; }));
    EXPECT_EQ(watch.passesWithoutWork, 0);

    // A tick that notes work wakes a pass.
    blinker.noteWork = true;
    const int before = watch.passesWithoutWork;
    EXPECT_TRUE(watch.RunUntil([&] { return watch.passesWithoutWork >= before + 5; }));
    blinker.killTimer(timer);
}

} // namespace
