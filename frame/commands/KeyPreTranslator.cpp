// The application-wide key filter of the main window.
#include "frame/commands/KeyPreTranslator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreTranslator::KeyPreTranslator(QWidget* window, std::function<void()> nextTab)
    : QObject(window), m_window(window), m_nextTab(std::move(nextTab))
{
    qApp->installEventFilter(this);
}

bool KeyPreTranslator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    // The key first: every object's keys pass here, the items inside the HTML preview's browser among them,
    // whose classes carry no type information to ask.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != m_window)
        return false;
    // The override is accepted so that no shortcut or widget takes the key; the press switches once.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (m_nextTab)
        m_nextTab();
    return true;
}
