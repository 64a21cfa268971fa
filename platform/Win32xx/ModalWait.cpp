// Waiting in the event loop.
#include "platform/Win32xx/ModalWait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace Win32xx {

bool WaitInEventLoop(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace Win32xx
