// Holds user input to the program's windows and gives the keys back afterwards.
#include "controls/UserInputHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

UserInputHold::UserInputHold()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            m_heldWindows.emplace_back(window);
    qApp->installEventFilter(this);
}

UserInputHold::~UserInputHold()
{
    qApp->removeEventFilter(this);
    for (auto& [target, key] : m_keys)
        if (target)
            QCoreApplication::sendEvent(target, key.get());
    // Asked once the wait is over, after the calls that made it have returned: the close may ask
    // questions of its own (unsaved documents) or end the program.
    for (const QPointer<QWidget>& window : m_closeRequests)
        if (window)
            QMetaObject::invokeMethod(window.data(), &QWidget::close, Qt::QueuedConnection);
}

// Input passes to the windows that take part in the wait: those opened since it began.
bool UserInputHold::IsHeld(const QObject* watched) const
{
    // Only widgets: a window's input reaches its widgets as events of their own.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr)
        return false;
    const QWidget* window = widget->window();
    return std::any_of(m_heldWindows.begin(), m_heldWindows.end(),
                       [window](const QPointer<QWidget>& held) { return held == window; });
}

bool UserInputHold::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsHeld(watched))
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken by the widget: no shortcut fires, the key comes as a key press and is kept.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        m_keys.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        event->ignore();
        return true;
    case QEvent::Close:
        if (auto* window = static_cast<QWidget*>(watched); window->isWindow()
            && std::find(m_closeRequests.begin(), m_closeRequests.end(), window) == m_closeRequests.end())
            m_closeRequests.emplace_back(window);
        event->ignore();
        return true;
    default:
        return false;
    }
}
