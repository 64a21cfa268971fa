// Idle work: a coalescing zero-timer armed each time the thread's event queue runs dry.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace Platform {

class IdleTimer : public QObject {
    Q_OBJECT
public:
    // The handler gets the count of passes since other work last ran (0 first) and returns true
    // to be called again at once with the next count.
    using Handler = std::function<bool(int count)>;
    // Tells an event that changes nothing the idle pass looks at (a text view's caret blink).
    using QuietEvent = std::function<bool(QObject* receiver, QEvent* event)>;
    explicit IdleTimer(Handler handler, QObject* parent = nullptr);

    // From then on, paints and the quiet events alone run no pass, as in Windows' idle loop, which leaves
    // out the caret's timer and paints.
    void SetQuietEvents(QuietEvent quiet);
    // Work that reaches the program without an event of its own, such as a notice sent from inside a
    // quiet event: the next time the queue runs dry, a pass runs.
    static void NoteWork();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAboutToBlock();
    void OnTimeout();

    Handler m_handler;
    QuietEvent m_quiet;
    QTimer m_timer;
    int m_count = 0;
    // Set by an idle pass; the next time the queue runs dry nothing else has run, so no new pass.
    bool m_justRan = false;
    // With quiet events: whether anything else happened since the last pass.
    bool m_sawWork = true;
    static bool s_workNoted;
};

} // namespace Platform
