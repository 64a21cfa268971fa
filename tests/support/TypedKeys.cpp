// Keys queued through the window system's own door.
#include "tests/support/TypedKeys.h"

#include <QGuiApplication>
#include <QString>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace TypedKeys {

namespace {

void Queue(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // The window system has made active the window the program asked for before the key comes (the input
    // itself stays queued).
    QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::ExcludeUserInputEvents);
    QWindow* window = QGuiApplication::focusWindow();
    if (window == nullptr)
        return;
    using Delivery = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleKeyEvent<Delivery>(window, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<Delivery>(window, QEvent::KeyRelease, key, modifiers, text);
}

} // namespace

void Press(int key, Qt::KeyboardModifiers modifiers)
{
    Queue(key, modifiers, QString());
}

void Type(const QString& text)
{
    for (const QChar c : text)
        Queue(c.isLetter() ? c.toUpper().unicode() : c.unicode(), Qt::NoModifier, QString(c));
}

} // namespace TypedKeys
