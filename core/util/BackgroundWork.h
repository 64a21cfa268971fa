// The one owner of background work: jobs run on named lanes of worker threads, each with a cancel
// token; results reach the UI thread through PostResult; the main window stops everything with a bound.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// A job's cancel flag, shared by the job and whoever may cancel it. Copies share one flag.
class CancelToken {
public:
    CancelToken() : m_flag(std::make_shared<std::atomic<bool>>(false)) {}
    bool IsCancelled() const { return m_flag->load(); }
    void Cancel() const { m_flag->store(true); }

private:
    std::shared_ptr<std::atomic<bool>> m_flag;
};

// A group of workers with its own thread limit; jobs of one lane start in the order queued.
struct WorkLane {
    const char* name;
    int maxThreads;
};

class BackgroundWork {
public:
    // A job checks its token between steps; one that waits on a child process kills it once cancelled.
    using Job = std::function<void(const CancelToken& token)>;

    static BackgroundWork& Instance();

    // Queues the job on its lane and returns its token (a given one, or a new one). The name is what
    // StopAll logs when the job does not stop.
    CancelToken Start(const WorkLane& lane, const QString& jobName, Job job, CancelToken token = CancelToken());
    // Runs the call on the UI thread after the calls posted before it, unless the token is cancelled by then.
    static void PostResult(const CancelToken& token, std::function<void()> call);

    // Waits until the lane has nothing queued or running; false when the time ran out.
    bool WaitForLane(const WorkLane& lane, int timeoutMs);
    // Cancels every queued and running job and waits for them at most timeoutMs (in the event loop on the
    // UI thread). Jobs still running then are logged by name and left behind: false.
    bool StopAll(int timeoutMs);
    // StopAll calls the hook first, on its own thread: for jobs that stop through flags of their own (a
    // network client's abort) besides their token.
    void AddStopHook(std::function<void()> hook);

    struct State;

private:
    BackgroundWork();
    std::shared_ptr<State> m_state; // the workers share it, so it outlives a worker left behind
};
