// The idle pass runs once after each burst of events and never keeps the thread busy by itself.
#include "platform/IdleTimer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace Platform {

// Shared by every timer in the process; the first one to settle after its own pass clears it for
// all.
bool IdleTimer::s_workNoted = false;

IdleTimer::IdleTimer(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &IdleTimer::OnTimeout);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &IdleTimer::OnAboutToBlock);
}

void IdleTimer::SetQuietEvents(QuietEvent quiet)
{
    const bool first = !m_quiet;
    m_quiet = std::move(quiet);
    if (first && m_quiet)
        QCoreApplication::instance()->installEventFilter(this);
}

void IdleTimer::NoteWork()
{
    s_workNoted = true;
}

bool IdleTimer::eventFilter(QObject* watched, QEvent* event)
{
    // Once work is seen, the handler for quiet events is not asked again until a pass has settled.
    // The timer's own events are left out, or each pass would count as work and arm the next.
    if (!m_sawWork && watched != &m_timer) {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
            break;
        default:
            m_sawWork = !m_quiet(watched, event);
        }
    }
    return false;
}

void IdleTimer::OnAboutToBlock()
{
    // A burst arms the timer, the pass runs, and the next dry queue ends here without arming, so
    // the thread can sleep.
    if (m_justRan) {
        // What the pass itself set off is not new work.
        m_justRan = false;
        m_sawWork = false;
        s_workNoted = false;
        return;
    }
    if (m_quiet && !m_sawWork && !s_workNoted)
        return;
    if (!m_timer.isActive())
        m_timer.start();
}

void IdleTimer::OnTimeout()
{
    m_justRan = true;
    // A handler returning true, true, false gets 0, 1, 2; the count then starts again at 0.
    if (m_handler && m_handler(m_count)) {
        ++m_count;
        m_timer.start();
    } else {
        m_count = 0;
    }
}

} // namespace Platform
