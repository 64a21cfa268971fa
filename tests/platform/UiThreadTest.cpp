// Reaching the UI thread from itself and from a worker: asking, posting and calling, with a target that
// may be gone before the call runs there.
#include "platform/UiThread.h"
#include "platform/LongWriteTurn.h"
#include "tests/support/UiWait.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Runs the step on the UI thread, or on a worker while the UI thread waits in its event loop.
void RunOnThread(bool worker, const std::function<void()>& step)
{
    if (!worker) {
        step();
        return;
    }
    std::atomic<bool> done{false};
    std::thread thread([&] {
        step();
        done = true;
    });
    EXPECT_TRUE(UiWait::Until([&] { return done.load(); }));
    thread.join();
}

bool OnApplicationThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

TEST(UiThread, AskPostAndCallFromEitherThread)
{
    enum class Kind { Ask, Post, Call, CallLiveTarget, CallDeletedTarget };
    struct Case {
        const char* name;
        Kind kind;
        bool fromWorker;
        bool runs;                        // the call runs, on the UI thread
        std::optional<bool> beforeReturn; // it has run when the function returns (none: either way)
        int result;                       // Ask: 1 on the UI thread
    };
    const Case cases[] = {
        {"IsUiThread on the UI thread", Kind::Ask, false, false, std::nullopt, 1},
        {"IsUiThread on a worker", Kind::Ask, true, false, std::nullopt, 0},
        {"PostToUi on the UI thread is queued", Kind::Post, false, true, false, 0},
        {"PostToUi from a worker", Kind::Post, true, true, std::nullopt, 0},
        {"CallOnUi on the UI thread", Kind::Call, false, true, true, 42},
        {"CallOnUi from a worker", Kind::Call, true, true, true, 42},
        {"CallOnUi with a live target on the UI thread", Kind::CallLiveTarget, false, true, true, 42},
        {"CallOnUi with a live target from a worker", Kind::CallLiveTarget, true, true, true, 42},
        {"CallOnUi with a deleted target on the UI thread", Kind::CallDeletedTarget, false, false, false, 0},
        {"CallOnUi with a deleted target from a worker", Kind::CallDeletedTarget, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QObject live;
        auto* doomed = new QObject;
        const QPointer<QObject> liveTarget(&live);
        const QPointer<QObject> deletedTarget(doomed);
        delete doomed;

        std::atomic<bool> ran{false};
        std::atomic<bool> ranOnUi{false};
        const auto record = [&ran, &ranOnUi] {
            ranOnUi = OnApplicationThread();
            ran = true;
            return 42;
        };
        const auto recordOn = [&record](QObject&) { return record(); };
        bool ranBeforeReturn = false;
        int result = -1;
        RunOnThread(c.fromWorker, [&] {
            switch (c.kind) {
            case Kind::Ask:
                result = Platform::IsUiThread() ? 1 : 0;
                break;
            case Kind::Post:
                Platform::PostToUi([&record] { record(); });
                result = 0;
                break;
            case Kind::Call:
                result = Platform::CallOnUi(record);
                break;
            case Kind::CallLiveTarget:
                result = Platform::CallOnUi(liveTarget, recordOn);
                break;
            case Kind::CallDeletedTarget:
                result = Platform::CallOnUi(deletedTarget, recordOn);
                break;
            }
            ranBeforeReturn = ran;
        });
        if (c.runs) {
            EXPECT_TRUE(UiWait::Until([&] { return ran.load(); }));
        }
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(ran, c.runs);
        EXPECT_EQ(ranOnUi, c.runs);
        if (c.beforeReturn) {
            EXPECT_EQ(ranBeforeReturn, *c.beforeReturn);
        }
        EXPECT_EQ(result, c.result);
    }
}

// The worker's call is queued behind the target's deletion: the check happens on the UI thread, when
// the call runs, not when the worker makes it.
TEST(UiThread, ATargetDeletedWhileTheCallIsQueuedIsSkipped)
{
    auto* object = new QObject;
    const QPointer<QObject> target(object);
    Platform::PostToUi([object] { delete object; });
    std::atomic<bool> calling{false};
    std::atomic<bool> ran{false};
    std::atomic<int> result{-1};
    std::thread worker([&] {
        calling = true;
        result = Platform::CallOnUi(target, [&ran](QObject&) {
            ran = true;
            return 1;
        });
    });
    while (!calling)
        std::this_thread::yield();
    EXPECT_TRUE(UiWait::Until([&] { return result.load() >= 0; }));
    worker.join();
    EXPECT_TRUE(target.isNull());
    EXPECT_FALSE(ran);
    EXPECT_EQ(result, 0);
}

// Work reached during a long write's turn waits for the end of the write, also when it then lands in the turn
// of the next write, and runs once after the last; outside a write it runs at once. A preparation made aside
// turns the loop in the same way while its worker runs.
TEST(UiThread, WorkHeldDuringALongWriteRunsOnceAfterIt)
{
    std::vector<int> ran;
    const auto reach = [&ran](int id) { return Platform::RunOrHoldForLongWrite([&ran, id] { ran.push_back(id); }); };
    EXPECT_TRUE(reach(1));
    EXPECT_EQ(ran, std::vector<int>{1});
    bool heldInTurn = true;
    {
        Platform::LongWrite write;
        Platform::PostToUi([&] { heldInTurn = !reach(2); });
        Platform::TurnDuringLongWrite();
        UiWait::RunDueWork();
        EXPECT_EQ(ran, std::vector<int>{1});
    }
    EXPECT_TRUE(heldInTurn);
    {
        // The held work is posted at the end of the first write; a second one turns before it has run.
        Platform::LongWrite second;
        Platform::TurnDuringLongWrite();
        EXPECT_EQ(ran, std::vector<int>{1});
    }
    EXPECT_TRUE(UiWait::Until([&] { return ran.size() == 2; }));
    UiWait::RunDueWork();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));

    std::atomic<int> ticks{0};
    bool inTurnDuringTicks = true;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        inTurnDuringTicks = inTurnDuringTicks && Platform::InLongWriteTurn();
        reach(3);
    });
    tick.start(1);
    std::atomic<bool> worked{false};
    Platform::RunAsideDuringLongWrite([&] {
        while (ticks.load() < 3)
            std::this_thread::yield();
        worked = true;
    });
    tick.stop();
    EXPECT_TRUE(worked);
    EXPECT_TRUE(inTurnDuringTicks);
    EXPECT_EQ(ran.size(), 2U);
    EXPECT_TRUE(UiWait::Until([&] { return ran.size() >= 5; }));
}

} // namespace
