// Moving keys stay with the focused list or tree.
#include "frame/commands/ListKeysFirst.h"

#include "frame/commands/KeyReceiver.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>

namespace {

bool IsMovingKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

} // namespace

ListKeysFirst::ListKeysFirst(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool ListKeysFirst::eventFilter(QObject* watched, QEvent* event)
{
    // Accepting the override delivers the key to the view as a key press instead of firing a shortcut.
    if (event->type() == QEvent::ShortcutOverride &&
        qobject_cast<QAbstractItemView*>(KeyReceivingWidget(watched)) != nullptr &&
        IsMovingKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return false;
}
