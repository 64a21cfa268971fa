// Reaching the UI thread: the application object's thread.
#include "platform/UiThread.h"
#include "platform/LongWriteTurn.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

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
