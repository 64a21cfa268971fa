// The widget a key event of the application's filters goes to, found without touching the watched object.
#pragma once

#include <QApplication>
#include <QWidget>

// The focused widget (the active window when no widget has the focus) when it is the watched object, else null.
// Key events reach objects that are no widgets too (the items inside the HTML preview's browser, whose classes
// carry no type information): those are only compared, never asked anything.
inline QWidget* KeyReceivingWidget(const QObject* watched)
{
    QWidget* focused = QApplication::focusWidget();
    QWidget* receiver = focused != nullptr ? focused : QApplication::activeWindow();
    return receiver != nullptr && static_cast<const QObject*>(receiver) == watched ? receiver : nullptr;
}
