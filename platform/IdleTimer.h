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
    explicit IdleTimer(Handler handler, QObject* parent = nullptr);

private:
    void OnAboutToBlock();
    void OnTimeout();

    Handler m_handler;
    QTimer m_timer;
    int m_count = 0;
    // Set by an idle pass; the next time the queue runs dry nothing else has run, so no new pass.
    bool m_justRan = false;
};

} // namespace Platform
