// Waiting in the event loop.
#include "platform/Win32xx/ModalWait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace Win32xx {

bool WaitInEventLoop(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // One timer for the whole wait, which ends with it: a wait that ends leaves no timer behind to fire later.
    QEventLoop loop;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, &loop, &QEventLoop::quit);
    look.start();
    while (!condition()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        loop.exec();
    }
    return true;
}

} // namespace Win32xx
