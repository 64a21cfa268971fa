// The idle pass runs once after each burst of events and never keeps the thread busy by itself.
#include "platform/IdleTimer.h"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace Platform {

IdleTimer::IdleTimer(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &IdleTimer::OnTimeout);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &IdleTimer::OnAboutToBlock);
}

void IdleTimer::OnAboutToBlock()
{
    if (m_justRan) {
        m_justRan = false;
        return;
    }
    if (!m_timer.isActive())
        m_timer.start();
}

void IdleTimer::OnTimeout()
{
    m_justRan = true;
    if (m_handler && m_handler(m_count)) {
        ++m_count;
        m_timer.start();
    } else {
        m_count = 0;
    }
}

} // namespace Platform
