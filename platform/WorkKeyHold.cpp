// Holds the keys typed during work the user waits for and hands them to the view after it.
#include "platform/WorkKeyHold.h"

#include "platform/LongWriteTurn.h"
#include "platform/UiThread.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <memory>

// Qt's own door for a key that may be a shortcut (the one QTest uses): the shortcut runs and true comes back,
// or false when no shortcut takes the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace Platform {

namespace {

WorkKeyHold* s_hold = nullptr;

bool Contains(const std::vector<QPointer<QWidget>>& windows, const QWidget* window)
{
    return std::any_of(windows.begin(), windows.end(), [window](const QPointer<QWidget>& held) { return held == window; });
}

bool CanTakeKeys(const QWidget* widget)
{
    return widget != nullptr && widget->isVisible() && widget->isEnabled();
}

} // namespace

WorkKeyHold::WorkKeyHold()
{
    m_focus = QApplication::focusWidget();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) {
            m_heldWindows.emplace_back(window);
            if (window->focusWidget() != nullptr)
                m_windowFocus.emplace_back(window->focusWidget());
        }
    qApp->installEventFilter(this);
}

WorkKeyHold::~WorkKeyHold()
{
    if (s_hold == this)
        s_hold = nullptr;
}

QEvent::Type WorkKeyHold::HeldKeysArrive()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void WorkKeyHold::Begin(bool inputWaits)
{
    if (s_hold == nullptr)
        s_hold = new WorkKeyHold;
    ++s_hold->m_depth;
    s_hold->m_inputWaits = s_hold->m_inputWaits || inputWaits;
}

void WorkKeyHold::End()
{
    if (s_hold == nullptr || --s_hold->m_depth > 0)
        return;
    GiveFocusBack();
    if (s_hold->m_keys.empty() && !s_hold->m_inputWaits) {
        qApp->removeEventFilter(s_hold);
        s_hold->deleteLater();
        s_hold = nullptr;
        return;
    }
    // Posted: the command that ran the work goes on with it (a sort writes its lines) before a key lands.
    PostToUi([hold = QPointer<WorkKeyHold>(s_hold)] {
        RunOrHoldForLongWrite([hold] {
            if (hold != nullptr)
                hold->Deliver();
        });
    });
}

void WorkKeyHold::DeliverEnded()
{
    if (s_hold != nullptr && s_hold->m_depth == 0)
        s_hold->Deliver();
}

void WorkKeyHold::GiveFocusBack()
{
    if (s_hold == nullptr || QApplication::focusWidget() != nullptr)
        return;
    QWidget* widget = s_hold->FocusToGiveBack();
    if (!CanTakeKeys(widget))
        return;
    if (!widget->window()->isActiveWindow())
        widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
}

// The widget that had the keyboard; when it is gone or hidden with its window (a find page hides itself for
// its work), the one its window last gave the keyboard to in a window still shown.
QWidget* WorkKeyHold::FocusToGiveBack() const
{
    if (CanTakeKeys(m_focus))
        return m_focus;
    for (const QPointer<QWidget>& widget : m_windowFocus)
        if (CanTakeKeys(widget))
            return widget;
    return m_focus;
}

void WorkKeyHold::HoldKeysOnceClosed(QWidget* dialog)
{
    if (s_hold != nullptr && dialog != nullptr)
        s_hold->m_closedDialogs.emplace_back(dialog);
}

void WorkKeyHold::HoldKeysOf(QWidget* window)
{
    if (s_hold != nullptr && window != nullptr)
        s_hold->m_workWindows.emplace_back(window);
}

void WorkKeyHold::Deliver()
{
    // A new hold began: its end delivers these keys with its own.
    if (m_depth > 0 || s_hold != this)
        return;
    // The keys typed during a write's turns wait in the window system's queue: they join the hold first. Work
    // held for the write's end may run meanwhile and hand the keys out before it (DeliverEnded).
    if (!m_flushing) {
        m_flushing = true;
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        m_flushing = false;
        if (m_depth > 0 || s_hold != this)
            return;
    }
    qApp->removeEventFilter(this);
    s_hold = nullptr;
    std::vector<std::unique_ptr<QEvent>> keys;
    keys.swap(m_keys);
    const QPointer<QWidget> focus = FocusToGiveBack();
    deleteLater();
    if (QApplication::focusWidget() == nullptr && CanTakeKeys(focus)) {
        focus->window()->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
    DeliverFrom(std::make_shared<HeldKeys>(HeldKeys{std::move(keys), 0, focus, nullptr}));
}

void WorkKeyHold::DeliverFrom(const std::shared_ptr<HeldKeys>& held)
{
    while (held->next < held->keys.size()) {
        QEvent* event = held->keys[held->next++].get();
        QWidget* target = TargetNow(held->focus);
        if (target == nullptr)
            continue;
        if (event->type() == QEvent::KeyRelease) {
            QCoreApplication::sendEvent(target, event);
            continue;
        }
        if (target != held->told) {
            QEvent arrive(HeldKeysArrive());
            QCoreApplication::sendEvent(target, &arrive);
            held->told = target;
        }
        // A key that opens a dialog runs the dialog's loop before it returns: the keys typed after it reach the
        // dialog from that loop, as they would have had it been open when they were typed.
        const auto resumed = std::make_shared<bool>(false);
        PostToUi([held, resumed] {
            if (!*resumed) {
                *resumed = true;
                DeliverFrom(held);
            }
        });
        Send(target, event);
        if (*resumed)
            return;
        *resumed = true;
    }
}

void WorkKeyHold::Send(QWidget* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (qt_sendShortcutOverrideEvent(target, key->timestamp(), key->key(), key->modifiers(), key->text(),
                                         key->isAutoRepeat(), static_cast<ushort>(key->count())))
            return;
    }
    QCoreApplication::sendEvent(target, event);
}

// The widget they were typed for while it can take them; a dialog or window an earlier key opened takes the
// keyboard from it, as it would have had the keys been typed then; else where the keyboard is now.
QWidget* WorkKeyHold::TargetNow(const QPointer<QWidget>& focus)
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && (focus == nullptr || focus->window() != modal))
        return modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
    QWidget* now = QApplication::focusWidget();
    if (now != nullptr && (focus == nullptr || now->window() != focus->window()))
        return now;
    return CanTakeKeys(focus) ? focus.data() : now;
}

// Keys to the windows shown when the work began, to its dialogs once closed and to the windows of the work, but
// for the keys that act on one of those: Escape cancels its work, as Space does on its focused Cancel button.
bool WorkKeyHold::IsHeld(const QObject* watched, const QEvent* event) const
{
    // Only widgets: a window's keys reach its widgets as events of their own.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr)
        return false;
    const QWidget* window = widget->window();
    if (Contains(m_workWindows, window)) {
        if (event->type() == QEvent::InputMethod)
            return true;
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key != Qt::Key_Escape && key != Qt::Key_Space;
    }
    // A dialog asks: its keys are its own. One closed gets those the window system still sends it.
    if (window == QApplication::activeModalWidget())
        return false;
    if (!window->isVisible())
        return Contains(m_closedDialogs, window);
    return Contains(m_heldWindows, window);
}

bool WorkKeyHold::eventFilter(QObject* watched, QEvent* event)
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

} // namespace Platform
