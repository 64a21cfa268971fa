// Edit keys pressed in a panel go to the panel.
#include "frame/commands/PanelEditKeys.h"

#include "core/textview/TextEditView.h"

#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QWidget>

PanelEditKeys::PanelEditKeys(QObject* parent, KeyTest isFocusedCommandKey)
    : QObject(parent), m_isFocusedCommandKey(std::move(isFocusedCommandKey))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool PanelEditKeys::IsPanelWidget(const QObject* widget)
{
    const auto* shown = qobject_cast<const QWidget*>(widget);
    if (shown == nullptr || qobject_cast<const CTextEditView*>(shown) != nullptr)
        return false;
    for (const QWidget* up = shown; up != nullptr; up = up->parentWidget()) {
        if (qobject_cast<const QDockWidget*>(up) != nullptr)
            return true;
    }
    return false;
}

bool PanelEditKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Accepting the override delivers the key to the focused widget as a key press instead of firing the
    // window's shortcut.
    if (event->type() != QEvent::ShortcutOverride || watched != QApplication::focusWidget() ||
        !IsPanelWidget(watched) || !m_isFocusedCommandKey || !m_isFocusedCommandKey(*static_cast<QKeyEvent*>(event)))
        return false;
    event->accept();
    return true;
}
