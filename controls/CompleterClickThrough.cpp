// The click that closes a completer's list goes on to the control under the pointer.
#include "controls/CompleterClickThrough.h"

#include "controls/EventFilter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QMouseEvent>
#include <QPointer>

namespace {

bool PassPressThrough(QWidget& popup, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || !popup.isVisible())
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF global = mouse->globalPosition();
    if (popup.rect().contains(popup.mapFromGlobal(global).toPoint()))
        return false;
    popup.hide();
    // Qt drops the release of a press that closed a popup, so the whole click goes on from here.
    if (QWidget* target = QApplication::widgetAt(global.toPoint())) {
        QPointer<QWidget> alive(target);
        const QPointF local = target->mapFromGlobal(global);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, mouse->button(), mouse->buttons(), mouse->modifiers());
        QApplication::sendEvent(target, &press);
        if (alive != nullptr) {
            QMouseEvent release(QEvent::MouseButtonRelease, local, global, mouse->button(), Qt::NoButton,
                                mouse->modifiers());
            QApplication::sendEvent(target, &release);
        }
    }
    return true;
}

} // namespace

void PassClicksThroughCompleterList(QCompleter& completer)
{
    // Installed after the completer's own filter, so it sees the press first.
    QAbstractItemView* popup = completer.popup();
    FilterEvents(*popup, [popup](QEvent* event) { return PassPressThrough(*popup, event); });
}
