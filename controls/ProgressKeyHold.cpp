// Holds the keys typed during work under a progress window and hands them to the view after it.
#include "controls/ProgressKeyHold.h"

#include "controls/ProgressDlg.h"
#include "platform/LongWriteTurn.h"
#include "platform/UiThread.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

// Qt's own door for a key that may be a shortcut (the one QTest uses): the shortcut runs and true comes back,
// or false when no shortcut takes the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace {

ProgressKeyHold* s_hold = nullptr;

} // namespace

ProgressKeyHold::ProgressKeyHold()
{
    m_focus = QApplication::focusWidget();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            m_heldWindows.emplace_back(window);
    qApp->installEventFilter(this);
}

ProgressKeyHold::~ProgressKeyHold()
{
    if (s_hold == this)
        s_hold = nullptr;
}

void ProgressKeyHold::Begin()
{
    if (s_hold == nullptr)
        s_hold = new ProgressKeyHold;
    ++s_hold->m_depth;
}

void ProgressKeyHold::End()
{
    if (s_hold == nullptr || --s_hold->m_depth > 0)
        return;
    GiveFocusBack();
    // Posted: the command that ran the work goes on with it (a sort writes its lines) before a key lands.
    Platform::PostToUi([hold = QPointer<ProgressKeyHold>(s_hold)] {
        Platform::RunOrHoldForLongWrite([hold] {
            // A new hold began before this one was delivered: its keys join that one's.
            if (hold != nullptr && hold->m_depth == 0)
                hold->Deliver();
        });
    });
}

void ProgressKeyHold::GiveFocusBack()
{
    if (s_hold == nullptr || QApplication::focusWidget() != nullptr)
        return;
    QWidget* widget = s_hold->m_focus;
    if (widget == nullptr || !widget->isVisible() || !widget->isEnabled())
        return;
    if (!widget->window()->isActiveWindow())
        widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
}

void ProgressKeyHold::Deliver()
{
    qApp->removeEventFilter(this);
    if (s_hold == this)
        s_hold = nullptr;
    GiveFocusBack();
    std::vector<std::unique_ptr<QEvent>> keys;
    keys.swap(m_keys);
    for (const std::unique_ptr<QEvent>& event : keys) {
        // The widget they were typed for while it can take them; else where the keyboard is now.
        QWidget* target = m_focus != nullptr && m_focus->isVisible() && m_focus->isEnabled()
            ? m_focus.data() : QApplication::focusWidget();
        if (target == nullptr)
            continue;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event.get());
            if (qt_sendShortcutOverrideEvent(target, key->timestamp(), key->key(), key->modifiers(), key->text(),
                                             key->isAutoRepeat(), static_cast<ushort>(key->count())))
                continue;
        }
        QCoreApplication::sendEvent(target, event.get());
    }
    deleteLater();
}

// Keys to the windows shown when the work began and to the progress windows, but for the keys that act on a
// progress window: Escape cancels its work, as Space does on its focused Cancel button.
bool ProgressKeyHold::IsHeld(const QObject* watched, const QEvent* event) const
{
    // Only widgets: a window's keys reach its widgets as events of their own.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr)
        return false;
    const QWidget* window = widget->window();
    if (qobject_cast<const CProgressDlg*>(window) != nullptr) {
        if (event->type() == QEvent::InputMethod)
            return true;
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key != Qt::Key_Escape && key != Qt::Key_Space;
    }
    return std::any_of(m_heldWindows.begin(), m_heldWindows.end(),
                       [window](const QPointer<QWidget>& held) { return held == window; });
}

bool ProgressKeyHold::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (!IsHeld(watched, event))
            return false;
        // Taken by the widget: no shortcut fires now, the key comes as a key press and is kept.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        if (!IsHeld(watched, event))
            return false;
        m_keys.emplace_back(event->clone());
        return true;
    default:
        return false;
    }
}
