// The shared state of the FTP session and its tasks.
#include "FtpExplorer/tasks/FtpState.h"

#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/tasks/FtpTaskThread.h"
#include "core/util/BackgroundWork.h"
#include "platform/UiThread.h"
#include "platform/Win32xx/ModalWait.h"

#include <algorithm>
#include <chrono>

// Holds what the FTP task threads and the UI share: the task list, the count of running threads,
// the semaphores and a manual-reset event. Threads change the list and the count under one mutex,
// and report to the UI by posting signals to its thread. A thread that ends wakes those waiting on
// the count or on an earlier task. Shutting down cancels the tasks first and then waits, for a
// bounded time, until the count is zero.
void ManualResetEvent::Set()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_set = true;
    m_changed.notify_all();
}

void ManualResetEvent::Clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_set = false;
}

bool ManualResetEvent::Wait(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // The condition is tested before the first wait, so an event already set returns true at once.
    // It stays set afterwards; the caller clears it.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_set; });
}

FtpState::FtpState(const QString& lockName)
    : dirOperationSemaphore(lockName + QStringLiteral("-dirop.lock")),
      transferSemaphore(lockName + QStringLiteral("-transfer.lock"))
{
}

std::shared_ptr<FtpState> FtpState::Create(const QString& lockName)
{
    std::shared_ptr<FtpState> state(new FtpState(lockName));
    // The hook holds only a weak pointer: a shared one would keep the state alive for as long as
    // the hook is registered.
    BackgroundWork::Instance().AddStopHook([weak = std::weak_ptr<FtpState>(state)] {
        if (const std::shared_ptr<FtpState> live = weak.lock())
            live->CancelAll();
    });
    return state;
}

std::vector<std::shared_ptr<CFtpTaskThread>> FtpState::Tasks() const
{
    // The caller gets a copy, so it can go through the tasks without the lock, and they stay alive
    // even if RemoveTask runs meanwhile.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_tasks;
}

void FtpState::AddTask(const std::shared_ptr<CFtpTaskThread>& task)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_tasks.push_back(task);
}

void FtpState::RemoveTask(const CFtpTaskThread* task)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(), [task](const auto& t) { return t.get() == task; }),
                  m_tasks.end());
}

void FtpState::PostCompleted(const std::shared_ptr<CFtpTaskThread>& task)
{
    Platform::PostToUi([self = shared_from_this(), task] {
        emit self->TaskCompleted(task);
        // Handled or not (its panel may have closed), a completed task leaves the list.
        self->RemoveTask(task.get());
    });
}

void FtpState::PostBusy(bool busy, int commandId)
{
    Platform::PostToUi([self = shared_from_this(), busy, commandId] { emit self->BusyChanged(busy, commandId); });
}

void FtpState::PostTaskListChanged()
{
    Platform::PostToUi([self = shared_from_this()] { emit self->TaskListChanged(); });
}

void FtpState::WaitForEarlierOnPaths(const CFtpTaskThread& task)
{
    // Runs with m_lock held. The list is in order of creation and the search stops at the task
    // itself, so a task waits only for older ones and two tasks can never wait for each other.
    const auto earlierRunning = [&] {
        for (const auto& other : m_tasks) {
            if (other.get() == &task)
                return false;
            if (other->IsUnderWay() && task.MustFollow(*other))
                return true;
        }
        return false;
    };
    std::unique_lock<std::mutex> lock(m_lock);
    // In slices: a cancel (a disconnect, the program's close) is no event of this state.
    while (!task.IsCancelled() && earlierRunning())
        m_threadsChanged.wait_for(lock, std::chrono::milliseconds(100));
}

void FtpState::ThreadStarted()
{
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_running;
}

void FtpState::ThreadEnded()
{
    std::lock_guard<std::mutex> lock(m_lock);
    --m_running;
    m_threadsChanged.notify_all();
}

int FtpState::RunningThreads() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_running;
}

void FtpState::CancelAll()
{
    for (const auto& task : Tasks()) {
        // The flag goes up before the abort, so a task whose client call then fails sees the
        // cancel and does not connect again.
        task->Cancel();
        if (CFTPClient* client = task->Client())
            client->Abort();
    }
}

bool FtpState::Shutdown(int timeoutMs)
{
    CancelAll();
    // The UI thread waits in its event loop, because task threads may need it to serve their calls
    // before they can end.
    if (Platform::IsUiThread())
        return Win32xx::WaitInEventLoop([this] { return RunningThreads() == 0; }, timeoutMs);
    std::unique_lock<std::mutex> lock(m_lock);
    return m_threadsChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_running == 0; });
}
