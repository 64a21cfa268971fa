// Holds the keys typed during work the user waits for and hands them to the view after it.
#include "platform/WorkKeyHold.h"

#include "platform/HeldKeyDelivery.h"
#include "platform/LongWriteTurn.h"
#include "platform/UiThread.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>

namespace Platform {

namespace {

WorkKeyHold* s_hold = nullptr;
// The window that hid itself (for the work it starts) and the widget it handed the keyboard to, until the
// calls that hid it have returned.
QPointer<QWidget> s_hiddenForWork;
QPointer<QWidget> s_handedTo;

bool Contains(const std::vector<QPointer<QWidget>>& windows, const QWidget* window)
{
    return std::any_of(windows.begin(), windows.end(), [window](const QPointer<QWidget>& held) { return held == window; });
}

bool CanTakeKeys(const QWidget* widget)
{
    return widget != nullptr && widget->isVisible() && widget->isEnabled();
}

// Under X the program passes the keyboard from one of its windows to another itself, at once: a window
// manager asked to do it may take a moment, and keys typed meanwhile to a window just hidden are lost.
void PassKeyboardNow(QWidget* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(x11->connection());
}

} // namespace

WorkKeyHold::WorkKeyHold()
{
    m_focus = QApplication::focusWidget();
    // The keyboard left with a window that hid itself for this work: it went to the window that window belongs to.
    if (!CanTakeKeys(m_focus) && CanTakeKeys(s_handedTo))
        m_focus = s_handedTo;
    if (s_hiddenForWork != nullptr)
        m_closedDialogs.emplace_back(s_hiddenForWork);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            m_heldWindows.emplace_back(window);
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
    QWidget* widget = s_hold->m_focus;
    if (!CanTakeKeys(widget))
        return;
    if (!widget->window()->isActiveWindow())
        widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
}

void WorkKeyHold::HideHandingKeyboardBack(QWidget* window)
{
    if (window == nullptr || !window->isVisible())
        return;
    QWidget* owner = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
    if (owner != nullptr && owner->isVisible()) {
        QWidget* widget = CanTakeKeys(owner->focusWidget()) ? owner->focusWidget() : owner;
        // Asked before the window hides: the window system moves the keyboard straight from one to the other.
        if (window->isActiveWindow() || QApplication::activeWindow() == nullptr) {
            owner->activateWindow();
            if (window->isActiveWindow())
                PassKeyboardNow(owner);
        }
        widget->setFocus(Qt::ActiveWindowFocusReason);
        s_handedTo = widget;
    }
    s_hiddenForWork = window;
    window->hide();
    PostToUi([] {
        s_hiddenForWork = nullptr;
        s_handedTo = nullptr;
    });
}

bool WorkKeyHold::ShowsWork(const QWidget* window)
{
    return s_hold != nullptr && window != nullptr && Contains(s_hold->m_workWindows, window);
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
    const QPointer<QWidget> focus = m_focus;
    deleteLater();
    if (QApplication::focusWidget() == nullptr && CanTakeKeys(focus)) {
        focus->window()->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
    HeldKeyDelivery::Start(std::move(keys), focus);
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
