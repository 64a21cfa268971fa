// Small helpers for driving widgets from tests: waiting in an event loop and answering popups.
#pragma once

#include "platform/Win32xx/ModalWait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <functional>

namespace UiWait {

// Runs the event loop until the condition holds; false when the generous bound ran out.
inline bool Until(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    return Win32xx::WaitInEventLoop(condition, timeoutMs);
}

// Runs the loop until it is quit or the bound runs out. The bound's timer ends with the call: left pending,
// it would fire long after, in the rest of a later test.
inline void ExecBounded(QEventLoop& loop, int boundMs)
{
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(boundMs);
    loop.exec();
}

// Checks the condition every few milliseconds on the calling thread, with no event loop (a worker thread,
// or a condition on a file or another process); false when the generous bound ran out.
inline bool PollUntil(const std::function<bool()>& condition, int timeoutMs = 30000)
{
    for (const QDeadlineTimer deadline(timeoutMs); !condition(); QThread::msleep(20)) {
        if (deadline.hasExpired())
            return false;
    }
    return true;
}

// Delivers what is due already (posted events, timers whose time has come) some rounds over without
// waiting: work queued to run at once has run by then, so that its absence can be checked.
inline void RunDueWork()
{
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
}

// Calls the handler with the first popup menu that opens (from inside its exec loop).
inline void OnPopup(std::function<void(QMenu*)> handler)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, handler] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            poll->stop();
            poll->deleteLater();
            handler(menu);
        }
    });
    poll->start(5);
}

// A key pressed and released; a typing key carries its text.
inline void SendKey(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Calls the step once the condition holds, from inside whatever loop is running.
inline void When(std::function<bool()> condition, std::function<void()> step)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, condition, step] {
        if (condition()) {
            poll->stop();
            poll->deleteLater();
            step();
        }
    });
    poll->start(5);
}

} // namespace UiWait
