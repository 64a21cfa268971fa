// Hands held keys out one at a time, each as if it came now.
#include "platform/HeldKeyDelivery.h"

#include "platform/UiThread.h"
#include "platform/WorkKeyHold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace Platform {

namespace {

constexpr int kMostActivationWaitMs = 1000;

std::function<void()>& CommandStateUpdate()
{
    static std::function<void()> update;
    return update;
}

bool CanTakeKeys(const QWidget* widget)
{
    return widget != nullptr && widget->isVisible() && widget->isEnabled();
}

QWidget* KeyboardOf(QWidget* window)
{
    return window->focusWidget() != nullptr ? window->focusWidget() : window;
}

} // namespace

void HeldKeyDelivery::SetCommandStateUpdate(std::function<void()> update)
{
    CommandStateUpdate() = std::move(update);
}

void HeldKeyDelivery::Start(std::vector<std::unique_ptr<QEvent>> keys, QWidget* focus)
{
    if (keys.empty())
        return;
    (new HeldKeyDelivery(std::move(keys), focus))->Continue();
}

HeldKeyDelivery::HeldKeyDelivery(std::vector<std::unique_ptr<QEvent>> keys, QWidget* focus)
    : m_keys(std::move(keys)), m_focus(focus)
{
    m_holdsOutsideWork.emplace();
    qApp->installEventFilter(this);
}

HeldKeyDelivery::~HeldKeyDelivery()
{
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
}

void HeldKeyDelivery::Continue()
{
    const QPointer<HeldKeyDelivery> self(this);
    while (m_next < m_keys.size()) {
        QWidget* target = Target();
        if (target != nullptr && m_keys[m_next]->type() == QEvent::KeyPress && WaitForActiveWindow(target->window()))
            return;
        const std::unique_ptr<QEvent> event = std::move(m_keys[m_next++]);
        if (target == nullptr)
            continue;
        if (event->type() != QEvent::KeyRelease && target != m_told) {
            QEvent arrive(WorkKeyHold::HeldKeysArrive());
            QCoreApplication::sendEvent(target, &arrive);
            m_told = target;
        }
        const QWidget* modal = QApplication::activeModalWidget();
        const QWidget* popup = QApplication::activePopupWidget();
        const auto sending = std::make_shared<Sending>();
        ContinueLater(sending);
        Send(target, event.get());
        if (self == nullptr)
            return;
        sending->returned = true;
        // The keys after it went out from the loop of the dialog it opened.
        if (sending->resumed)
            return;
        // It ended a dialog or a menu (or opened one without a loop): what the command behind it does with
        // the answer comes before the next key, which comes from the event loop.
        if (QApplication::activeModalWidget() != modal || QApplication::activePopupWidget() != popup)
            return;
    }
    Finish();
}

// A key is a shortcut only in the active window: one given the keyboard back after the work (the progress
// window gave it up) may be made active by the window system a moment later. The keys wait for that, a
// while at most; the keys the window system sends meanwhile join them.
bool HeldKeyDelivery::WaitForActiveWindow(QWidget* window)
{
    if (window->isActiveWindow() || m_waitedFor == window)
        return false;
    m_waitedFor = window;
    window->activateWindow();
    const auto go = [self = QPointer<HeldKeyDelivery>(this)] {
        HeldKeyDelivery* delivery = self.data();
        if (delivery == nullptr || delivery->m_finished || !delivery->m_waiting)
            return;
        delivery->m_waiting = false;
        disconnect(delivery->m_activated);
        delivery->Continue();
    };
    m_waiting = true;
    m_activated = connect(qApp, &QGuiApplication::focusWindowChanged, this, [this, window, go] {
        if (window->isActiveWindow())
            PostToUi(go);
    });
    QTimer::singleShot(kMostActivationWaitMs, this, go);
    return true;
}

// The keys after this one go out from the event loop when its sending runs a loop (a dialog's), or has ended
// a dialog and returned.
void HeldKeyDelivery::ContinueLater(const std::shared_ptr<Sending>& sending)
{
    PostToUi([self = QPointer<HeldKeyDelivery>(this), sending] {
        HeldKeyDelivery* delivery = self.data();
        if (delivery == nullptr || delivery->m_finished || sending->resumed)
            return;
        sending->resumed = true;
        delivery->Continue();
    });
}

// Where the next key goes: a menu or a dialog an earlier key opened; else a window an earlier key gave the
// keyboard to; else the widget they were typed for while it can take them, else where the keyboard is. A
// window that shows work under way takes none: the keys wait for that work with the hold under way.
QWidget* HeldKeyDelivery::Target() const
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return KeyboardOf(popup);
    const QWidget* focusWindow = m_focus != nullptr ? m_focus->window() : nullptr;
    if (QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr && modal != focusWindow && !WorkKeyHold::ShowsWork(modal))
        return KeyboardOf(modal);
    QWidget* now = QApplication::focusWidget();
    if (now != nullptr && now->window() != focusWindow && !WorkKeyHold::ShowsWork(now->window()))
        return now;
    return CanTakeKeys(m_focus) ? m_focus.data() : now;
}

void HeldKeyDelivery::Send(QWidget* target, QEvent* event)
{
    m_sending = event;
    const auto sent = qScopeGuard([this] { m_sending = nullptr; });
    if (event->type() == QEvent::KeyPress) {
        if (const std::function<void()>& update = CommandStateUpdate())
            update();
        const auto* key = static_cast<const QKeyEvent*>(event);
        // The window system's own door for a key that may be a shortcut, with the key's native codes (the
        // shortcut map reads the layout's other keys for it from them): the shortcut runs and true comes
        // back, or false when the focused widget takes the key or no shortcut does.
        QWindow* window = target->window()->windowHandle();
        if (window != nullptr &&
            QWindowSystemInterface::handleShortcutEvent(window, key->timestamp(), key->key(), key->modifiers(),
                                                        key->nativeScanCode(), key->nativeVirtualKey(),
                                                        key->nativeModifiers(), key->text(), key->isAutoRepeat(),
                                                        static_cast<ushort>(key->count())))
            return;
    }
    QCoreApplication::sendEvent(target, event);
}

// The shortcut check of the key being sent, on its way from the widget to its parents.
bool HeldKeyDelivery::IsSending(const QEvent* event) const
{
    if (m_sending == nullptr || m_sending->type() != QEvent::KeyPress)
        return false;
    const auto* sending = static_cast<const QKeyEvent*>(m_sending);
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == sending->key() && key->modifiers() == sending->modifiers() &&
           key->timestamp() == sending->timestamp();
}

void HeldKeyDelivery::Finish()
{
    m_finished = true;
    qApp->removeEventFilter(this);
    m_holdsOutsideWork.reset();
    deleteLater();
}

// While keys are still to come, those the window system sends join them, but for the keys to a window that
// shows work under way (Escape cancels it).
bool HeldKeyDelivery::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::InputMethod)
        return false;
    if (m_finished || m_next >= m_keys.size())
        return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr || WorkKeyHold::ShowsWork(widget->window()))
        return false;
    if (type == QEvent::ShortcutOverride) {
        if (IsSending(event))
            return false;
        // Taken by the widget: no shortcut fires now, the key comes as a key press and is kept.
        event->accept();
        return true;
    }
    if (!event->spontaneous())
        return false;
    m_keys.emplace_back(event->clone());
    return true;
}

} // namespace Platform
