// Holds user input to the program's windows and gives the keys back afterwards.
#include "controls/UserInputHold.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace {

// Input for a dialog passes: the dialogs open during a wait are the ones that take part in it.
bool GoesToADialog(const QObject* watched)
{
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && qobject_cast<const QDialog*>(widget->window()) != nullptr;
}

} // namespace

UserInputHold::UserInputHold()
{
    qApp->installEventFilter(this);
}

UserInputHold::~UserInputHold()
{
    qApp->removeEventFilter(this);
    for (auto& [target, key] : m_keys)
        if (target)
            QCoreApplication::sendEvent(target, key.get());
}

bool UserInputHold::eventFilter(QObject* watched, QEvent* event)
{
    // Only widgets: a window's input reaches its widgets as events of their own.
    if (!watched->isWidgetType() || GoesToADialog(watched))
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
    case QEvent::Close:
    case QEvent::Drop:
        event->ignore();
        return true;
    default:
        return false;
    }
}
