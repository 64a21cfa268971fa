// Raising windows and screen work areas over Qt's window and screen classes.
#include "platform/Window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Platform {

void RaiseWindow(QWidget* window)
{
    if (window == nullptr)
        return;
    // Leaving the minimised state keeps a maximised window maximised.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

QRect WorkArea(const QWidget* window)
{
    QScreen* screen = nullptr;
    if (window != nullptr) {
        screen = QGuiApplication::screenAt(window->frameGeometry().center());
        if (screen == nullptr)
            screen = window->screen();
    }
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

} // namespace Platform
