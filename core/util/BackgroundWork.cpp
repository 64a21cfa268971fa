// The background-work owner: lanes of detached worker threads over one shared state.
#include "core/util/BackgroundWork.h"

#include "core/util/Log.h"
#include "platform/UiThread.h"
#include "platform/Win32xx/ModalWait.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The mutex guards everything in here. The owner and each worker thread hold the state through a
// shared pointer, so a detached worker can still lock it and update its lane after the owner is
// gone.
struct BackgroundWork::State {
    struct QueuedJob {
        QString name;
        CancelToken token;
        BackgroundWork::Job job;
    };

    struct RunningJob {
        QString name;
        CancelToken token;
    };

    struct Lane {
        int maxThreads = 1;
        // Workers started and not yet ended. Start raises it before the thread exists and RunLane
        // lowers it as its last act, both under the lock.
        int threads = 0;
        std::deque<QueuedJob> queue;
        // Keyed by a number from nextId, since two jobs running at once may have the same name.
        std::map<unsigned long long, RunningJob> running;

        bool Idle() const { return queue.empty() && running.empty(); }
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Lane> lanes; // nodes stay put: workers keep a reference to their lane
    std::vector<std::function<void()>> stopHooks;
    unsigned long long nextId = 0;

    // The caller must hold the mutex.
    bool AllIdle() const
    {
        for (const auto& entry : lanes)
            if (!entry.second.Idle())
                return false;
        return true;
    }

    // Waits with the lock taken for the condition; in the event loop on the UI thread, where a worker may
    // be waiting for a call to run there.
    bool Wait(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done, int timeoutMs, bool inEventLoop)
    {
        // Asked before any waiting, so a condition that already holds gives true even with a
        // timeout of 0.
        if (done())
            return true;
        if (inEventLoop && Platform::IsUiThread()) {
            // The condition below takes the mutex itself, and a std::mutex can't be locked twice
            // by one thread. Workers also need it to report that their job has ended.
            lock.unlock();
            const bool ok = Win32xx::WaitInEventLoop(
                [this, &done] {
                    std::lock_guard relock(mutex);
                    return done();
                },
                timeoutMs);
            lock.lock();
            return ok;
        }
        // Gives the mutex up while asleep and holds it again whenever done is evaluated. When the
        // time runs out the result is what done says then.
        return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
    }
};

namespace {

// A worker runs its lane's jobs until the queue is empty, then ends.
void RunLane(const std::shared_ptr<BackgroundWork::State>& state, BackgroundWork::State::Lane& lane)
{
    std::unique_lock lock(state->mutex);
    while (!lane.queue.empty()) {
        BackgroundWork::State::QueuedJob job = std::move(lane.queue.front());
        lane.queue.pop_front();
        const unsigned long long id = ++state->nextId;
        // Entered under the same lock that took the job off the queue, so the lane never looks
        // idle between the two steps.
        lane.running.emplace(id, BackgroundWork::State::RunningJob{job.name, job.token});
        lock.unlock();
        // Runs without the lock, so a job may itself call Start and other lanes keep moving. A job
        // cancelled while queued is called too and has to look at its token. An exception must not
        // leave the job: out of a thread's function it ends the process.
        job.job(job.token);
        // What the job holds goes before anyone is told it has ended.
        job = BackgroundWork::State::QueuedJob();
        lock.lock();
        lane.running.erase(id);
        state->changed.notify_all();
    }
    // The lock is held from the last look at the empty queue to here. Start therefore either
    // queues a job this worker still sees, or finds the lower count and makes a new thread; no job
    // is left without a worker.
    --lane.threads;
}

} // namespace

BackgroundWork::BackgroundWork() : m_state(std::make_shared<State>()) {}

BackgroundWork& BackgroundWork::Instance()
{
    static BackgroundWork owner;
    return owner;
}

CancelToken BackgroundWork::Start(const WorkLane& lane, const QString& jobName, Job job, CancelToken token)
{
    std::lock_guard lock(m_state->mutex);
    // The first use of a name creates its lane.
    State::Lane& target = m_state->lanes[lane.name];
    // The latest call sets the limit, at least 1. A lower limit doesn't end workers already
    // running; it only keeps new ones from starting.
    target.maxThreads = std::max(1, lane.maxThreads);
    target.queue.push_back(State::QueuedJob{jobName, token, std::move(job)});
    // With a limit of 2 and three jobs queued in quick succession, the first two calls each start
    // a thread and the third job waits until one of these comes back to the queue.
    if (target.threads < target.maxThreads) {
        ++target.threads;
        std::thread([state = m_state, &target] { RunLane(state, target); }).detach();
    }
    return token;
}

void BackgroundWork::PostResult(const CancelToken& token, std::function<void()> call)
{
    // The token is read when the call's turn comes on the UI thread, so a cancel made after
    // posting still holds the call back.
    Platform::PostToUi([token, call = std::move(call)] {
        if (!token.IsCancelled())
            call();
    });
}

bool BackgroundWork::WaitForLane(const WorkLane& lane, int timeoutMs)
{
    std::unique_lock lock(m_state->mutex);
    const State::Lane& target = m_state->lanes[lane.name];
    // Blocks the calling thread without running its event loop. On the UI thread, the lane's jobs
    // must therefore not wait for something to run there. A lane never used is idle, which gives
    // true at once.
    return m_state->Wait(lock, [&target] { return target.Idle(); }, timeoutMs, false);
}

void BackgroundWork::AddStopHook(std::function<void()> hook)
{
    std::lock_guard lock(m_state->mutex);
    m_state->stopHooks.push_back(std::move(hook));
}

bool BackgroundWork::StopAll(int timeoutMs)
{
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard lock(m_state->mutex);
        // Copied so that the hooks run without the lock; a hook that calls back into this class
        // would otherwise lock up.
        hooks = m_state->stopHooks;
    }
    for (const auto& hook : hooks)
        hook();
    std::unique_lock lock(m_state->mutex);
    // Queued jobs are cancelled but not removed: the workers still take each one and call it, and
    // the wait below lasts until that is done.
    for (auto& [name, lane] : m_state->lanes) {
        for (const State::QueuedJob& job : lane.queue)
            job.token.Cancel();
        for (const auto& [id, job] : lane.running)
            job.token.Cancel();
    }
    if (m_state->Wait(lock, [this] { return m_state->AllIdle(); }, timeoutMs, true))
        return true;
    // Wait returns with the lock held again on both of its paths, so the lanes can be read here.
    for (const auto& [name, lane] : m_state->lanes) {
        for (const auto& [id, job] : lane.running)
            LogW(2, "Background job \"%ls\" (%s) did not stop in time", qUtf16Printable(job.name), name.c_str());
        for (const State::QueuedJob& job : lane.queue)
            LogW(2, "Background job \"%ls\" (%s) did not start in time", qUtf16Printable(job.name), name.c_str());
    }
    return false;
}
