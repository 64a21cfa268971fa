// Hands the keys held during work out after it, in the order they were typed, one at a time, as if each came
// now. A key that opens a dialog or a menu runs its loop before it returns: the keys typed after it reach that
// dialog from its loop, as they would have had it been open when they were typed. A key that ends a dialog
// lets the command that showed it finish before the next key comes. Keys the window system sends while some
// are still to come join the end of the list, so none overtakes one typed before it.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include "platform/LongWriteTurn.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace Platform {

class HeldKeyDelivery : public QObject {
    Q_OBJECT
public:
    // Hands keys out to focus (the widget they were typed for) while it can take them, else to where the
    // keyboard is; a dialog or window an earlier key opened takes them from it. Ends by itself.
    static void Start(std::vector<std::unique_ptr<QEvent>> keys, QWidget* focus);
    // What brings the enabled state of the program's commands up to date, run before each key is handed
    // out: the keys come one after another with no idle pass between them, and a shortcut only fires for a
    // command enabled by what the keys before it did (Save after typed text). Empty: nothing is run.
    static void SetCommandStateUpdate(std::function<void()> update);

    ~HeldKeyDelivery() override;
    HeldKeyDelivery(const HeldKeyDelivery&) = delete;
    HeldKeyDelivery& operator=(const HeldKeyDelivery&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One key being sent: whether its sending has returned, and whether the keys after it went out from a
    // loop it ran.
    struct Sending {
        bool returned = false;
        bool resumed = false;
    };

    HeldKeyDelivery(std::vector<std::unique_ptr<QEvent>> keys, QWidget* focus);
    void Continue();
    void ContinueLater(const std::shared_ptr<Sending>& sending);
    bool WaitForActiveWindow(QWidget* window);
    QWidget* Target() const;
    void Send(QWidget* target, QEvent* event);
    bool IsSending(const QEvent* event) const;
    void Finish();

    std::vector<std::unique_ptr<QEvent>> m_keys;
    std::size_t m_next = 0;
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_told;           // the widget told HeldKeysArrive last
    const QEvent* m_sending = nullptr;  // the key being sent
    bool m_finished = false;
    bool m_waiting = false;          // for the window system to make a window active
    QPointer<QWidget> m_waitedFor;   // the window waited for once: not again
    QMetaObject::Connection m_activated;
    // Work from outside (a file handed over by another start) waits for the last key: it would take the
    // keyboard from the widget they were typed for.
    std::optional<HoldWorkFromOutside> m_holdsOutsideWork;
};

} // namespace Platform
