// Reaching the UI thread: the application object's thread.
#include "platform/UiThread.h"
#include "platform/LongWriteTurn.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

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
std::vector<std::function<void()>> s_afterLongWrite;

} // namespace

bool InLongWriteTurn()
{
    return s_longWriteTurns > 0;
}

void TurnDuringLongWrite()
{
    if (!IsUiThread())
        return;
    ++s_longWriteTurns;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --s_longWriteTurns;
}

bool RunUnlessInLongWrite(std::function<void()> call)
{
    if (!InLongWriteTurn()) {
        call();
        return true;
    }
    // Held, not posted again and again: a box shown in a turn runs a loop of its own, which would spin on it.
    s_afterLongWrite.push_back(std::move(call));
    return false;
}

void LongWriteDone()
{
    std::vector<std::function<void()>> calls;
    calls.swap(s_afterLongWrite);
    for (std::function<void()>& call : calls)
        PostToUi([call = std::move(call)]() mutable { RunUnlessInLongWrite(std::move(call)); });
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
