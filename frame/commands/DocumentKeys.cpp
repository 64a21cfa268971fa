// Document keys reach a document only from its views.
#include "frame/commands/DocumentKeys.h"

#include "core/textview/TextEditView.h"
#include "frame/commands/KeyReceiver.h"
#include "frame/splitview/SplitView.h"
#include "platform/hexview/HexControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QWidget>

DocumentKeys::DocumentKeys(QObject* parent, KeyReach reach) : QObject(parent), m_reach(std::move(reach))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool DocumentKeys::IsDocumentView(const QWidget* widget)
{
    // The view itself, or a part of it (a scroll area's viewport).
    const QWidget* view = widget;
    while (view != nullptr && qobject_cast<const CTextEditView*>(view) == nullptr &&
           qobject_cast<const Platform::HexControl*>(view) == nullptr) {
        if (view->isWindow())
            return false;
        view = view->parentWidget();
    }
    // A text view elsewhere (a panel's output, a field of the Find window) is no document's.
    for (const QWidget* up = view; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<const CSplitView*>(up) != nullptr)
            return true;
    }
    return false;
}

QKeySequence DocumentKeys::SequenceOf(const QKeyEvent& key)
{
    const Qt::Key code = key.key() == Qt::Key_Backtab ? Qt::Key_Tab : Qt::Key(key.key());
    return QKeySequence(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, code));
}

bool DocumentKeys::IsAltCharacter(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers held = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return held == Qt::AltModifier && key.key() >= Qt::Key_Space && key.key() <= Qt::Key_ydiaeresis;
}

bool DocumentKeys::OnlyACommandsKey(const QWidget* widget, const QKeyEvent& key)
{
    // A button is pressed by its bare Space or Enter: with Ctrl, Alt or Meta the key is a command's.
    const bool commandModifier = (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    return IsAltCharacter(key) || (commandModifier && qobject_cast<const QAbstractButton*>(widget) != nullptr);
}

bool DocumentKeys::Fires(const QWidget* focused, const QKeySequence& keys) const
{
    if (IsDocumentView(focused) || !m_reach)
        return true;
    switch (m_reach(keys)) {
    case Reach::Anywhere: return true;
    case Reach::FocusedText: return qobject_cast<const CTextEditView*>(focused) != nullptr;
    case Reach::DocumentView: return false;
    }
    return true;
}

bool DocumentKeys::HoldShortcut(QObject* receiver, const QShortcutEvent& shortcut)
{
    QWidget* focused = QApplication::focusWidget();
    if (qobject_cast<QAction*>(receiver) == nullptr || Fires(focused, shortcut.key()))
        return false;
    // The key goes where it was pressed, past the shortcuts this time (Alt with a character is no field's).
    if (m_offered != nullptr && focused != nullptr && focused == m_offeredTo && !OnlyACommandsKey(focused, *m_offered)) {
        const std::unique_ptr<QKeyEvent> press = std::move(m_offered);
        QCoreApplication::sendEvent(focused, press.get());
    }
    return true;
}

bool DocumentKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_droppedKey != 0) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool dropped = key == m_droppedKey;
        m_droppedKey = 0;
        return dropped;
    }
    if (event->type() == QEvent::Shortcut)
        return HoldShortcut(watched, *static_cast<QShortcutEvent*>(event));
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    // The override goes to the focused widget, or to the active window when no widget has the focus.
    QWidget* widget = KeyReceivingWidget(watched);
    if (widget == nullptr)
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    m_offered = std::make_unique<QKeyEvent>(QEvent::KeyPress, key.key(), key.modifiers(), key.nativeScanCode(),
                                            key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                            key.isAutoRepeat(), key.count());
    m_offeredTo = widget;
    if (Fires(widget, SequenceOf(key)))
        return false;
    if (OnlyACommandsKey(widget, key))
        m_droppedKey = key.key();
    // Accepting the override delivers the key to the focused widget as a key press instead of firing the
    // window's shortcut.
    event->accept();
    return true;
}
