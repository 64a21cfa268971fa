// Reaching the UI thread: the application object's thread.
#include "platform/UiThread.h"
#include "platform/LongWriteTurn.h"
#include "platform/WorkKeyHold.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <thread>
#include <vector>

namespace Platform {

bool IsUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void PostToUi(std::function<void()> call)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}

void RunOnUiOrPost(std::function<void()> call)
{
    if (IsUiThread())
        call();
    else
        PostToUi(std::move(call));
}

namespace {

int s_longWriteTurns = 0;
int s_longWrites = 0;
int s_outsideHolds = 0;
bool s_writeHoldsKeys = false;  // the outermost long write under way has turned: it holds the keys
std::vector<std::function<void()>> s_heldForLongWrite;

bool Holding()
{
    return s_longWriteTurns > 0 || s_outsideHolds > 0;
}

// What was held runs after the change, each call checked again: one posted into the turn of a later long
// change is held for that one's end.
void PostHeldWork()
{
    if (s_heldForLongWrite.empty() || s_longWrites > 0 || s_outsideHolds > 0)
        return;
    PostToUi([] {
        // The keys typed while the work was held were typed before it came in their turn: they reach the
        // widgets they were typed for first, not a document the held work opens and gives the keyboard.
        // (Input waits in the window system's queue during a turn; posted calls would run before it.) Reached
        // in the turn of a later write, the input waits with the work for that one's end.
        if (!Holding()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
            WorkKeyHold::DeliverEnded();
        }
        std::vector<std::function<void()>> calls;
        calls.swap(s_heldForLongWrite);
        for (std::function<void()>& call : calls)
            RunOrHoldForLongWrite(std::move(call));
    });
}

// The keys typed during a write's turns wait in the window system's queue and reach the program after it:
// held, they reach the view after it and never replace what it left selected. A turn outside any long write
// holds them for itself.
class TurnHoldsKeys {
public:
    TurnHoldsKeys() : m_own(s_longWrites == 0)
    {
        if (!m_own && s_writeHoldsKeys)
            return;
        WorkKeyHold::Begin(true);
        if (!m_own)
            s_writeHoldsKeys = true;
    }
    ~TurnHoldsKeys()
    {
        if (m_own)
            WorkKeyHold::End();
    }
    TurnHoldsKeys(const TurnHoldsKeys&) = delete;
    TurnHoldsKeys& operator=(const TurnHoldsKeys&) = delete;

private:
    bool m_own;
};

} // namespace

bool InLongWriteTurn()
{
    return s_longWriteTurns > 0;
}

void TurnDuringLongWrite()
{
    if (!IsUiThread())
        return;
    {
        const TurnHoldsKeys keys;
        ++s_longWriteTurns;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        --s_longWriteTurns;
    }
    // A turn outside any LongWrite is its own change: what it held runs next.
    PostHeldWork();
}

void RunAsideDuringLongWrite(const std::function<void()>& work)
{
    if (!IsUiThread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::thread worker([&work, &loop] {
        work();
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    {
        const TurnHoldsKeys keys;
        ++s_longWriteTurns;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        --s_longWriteTurns;
    }
    worker.join();
    PostHeldWork();
}

bool RunOrHoldForLongWrite(std::function<void()> call)
{
    if (!Holding()) {
        call();
        return true;
    }
    // Held in one list, not posted again: a box shown in a turn runs a loop of its own that would spin on it.
    s_heldForLongWrite.push_back(std::move(call));
    return false;
}

LongWrite::LongWrite()
{
    ++s_longWrites;
}

LongWrite::~LongWrite()
{
    if (--s_longWrites == 0 && s_writeHoldsKeys) {
        s_writeHoldsKeys = false;
        WorkKeyHold::End();
    }
    PostHeldWork();
}

HoldWorkFromOutside::HoldWorkFromOutside()
{
    ++s_outsideHolds;
}

HoldWorkFromOutside::~HoldWorkFromOutside()
{
    --s_outsideHolds;
    PostHeldWork();
}

namespace Detail {

void RunQueuedOnUiAndWait(const std::function<void()>& call)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        call();
        return;
    }
    QMetaObject::invokeMethod(app, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

} // namespace Detail

} // namespace Platform
