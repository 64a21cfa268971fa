// An idle timer whose passes a test counts by the work that came before each, and runs the event loop until
// a count is reached: nothing depends on how fast the machine is or what else runs on it.
#pragma once

#include "platform/IdleTimer.h"
#include "tests/support/UiWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

class IdleWatch : public QObject {
public:
    // With quiet events, paints and those are no work, as for the idle timer; the handler (none: one pass)
    // gets each pass's count and asks for more passes.
    explicit IdleWatch(Platform::IdleTimer::QuietEvent quiet = {},
                       std::function<bool(int)> more = {})
        : m_idle([this](int count) { return OnPass(count); }), m_quiet(std::move(quiet)), m_more(std::move(more))
    {
        if (m_quiet)
            m_idle.SetQuietEvents(m_quiet);
        QCoreApplication::instance()->installEventFilter(this);
    }

    std::vector<int> counts; // the count each pass got
    int passesWithoutWork = 0; // passes with no work since the one before (a pass asked for more excepted)
    int quietEvents = 0;

    int Passes() const { return static_cast<int>(counts.size()); }

    // Runs the event loop until the condition holds; false when the generous bound ran out first. No timer
    // of its own fires meanwhile, which would be work.
    bool RunUntil(const std::function<bool()>& condition, int timeoutMs = 30'000)
    {
        QEventLoop loop;
        bool met = false;
        m_check = [&] {
            if (!met && condition()) {
                met = true;
                loop.quit();
            }
        };
        m_check();
        if (!met)
            UiWait::ExecBounded(loop, timeoutMs);
        m_check = nullptr;
        return met;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool paint = type == QEvent::Paint || type == QEvent::UpdateRequest || type == QEvent::UpdateLater;
        if (m_quiet && m_quiet(receiver, event))
            ++quietEvents;
        else if (!(m_quiet && paint))
            ++m_workSincePass;
        if (m_check)
            m_check();
        return false;
    }

private:
    bool OnPass(int count)
    {
        // The event being delivered is the idle timer's own, counted as work above. The first pass has no pass
        // before it: what ran before it is the test's own setting up.
        if (count == 0 && m_workSincePass <= 1 && !counts.empty())
            ++passesWithoutWork;
        m_workSincePass = 0;
        counts.push_back(count);
        const bool more = m_more && m_more(count);
        if (m_check)
            m_check();
        return more;
    }

    Platform::IdleTimer m_idle;
    Platform::IdleTimer::QuietEvent m_quiet;
    std::function<bool(int)> m_more;
    int m_workSincePass = 0;
    std::function<void()> m_check;
};
