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

bool PanelEditKeys::IsMenuKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers held = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return held == Qt::AltModifier && key.key() >= Qt::Key_Space && key.key() <= Qt::Key_ydiaeresis;
}

bool PanelEditKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Accepting the override delivers the key to the focused widget as a key press instead of firing the
    // window's shortcut. Alt with a character is no key of a field or list (a field would type the bare
    // character): it goes to its command as from anywhere else.
    if (event->type() != QEvent::ShortcutOverride || watched != QApplication::focusWidget() ||
        !IsPanelWidget(watched) || !m_isFocusedCommandKey || IsMenuKey(*static_cast<QKeyEvent*>(event)) ||
        !m_isFocusedCommandKey(*static_cast<QKeyEvent*>(event)))
        return false;
    event->accept();
    return true;
}
