// The shared state of the FTP session and its tasks: it outlives any panel, so a task that ends
// after its panel has closed still reports, and shut-down can stop every task with a bound.
#pragma once

#include "FtpExplorer/sites/InstanceSemaphore.h"

#include <QObject>
#include <QSemaphore>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class CFtpTaskThread;

// A manual-reset event: set stays set until cleared.
class ManualResetEvent {
public:
    void Set();
    void Clear();
    // False when the time ran out first.
    bool Wait(int timeoutMs);

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_set = false;
};

class FtpState : public QObject, public std::enable_shared_from_this<FtpState> {
    Q_OBJECT

public:
    // The locks are the files "<lockName>-dirop.lock" and "<lockName>-transfer.lock" in the runtime
    // folder; states of the same name share them, also across processes.
    static std::shared_ptr<FtpState> Create(const QString& lockName = QStringLiteral("quilldex-ftp"));

    // One directory operation and one transfer at a time, in all running instances.
    InstanceSemaphore dirOperationSemaphore;
    InstanceSemaphore transferSemaphore;
    // The session token: taken by a connect, given back by the UI once the session is torn down.
    QSemaphore disconnectEvent{1};
    ManualResetEvent getDirDoneEvent;

    // Every task that exists, in order of creation (the task list reads it).
    std::vector<std::shared_ptr<CFtpTaskThread>> Tasks() const;
    void AddTask(const std::shared_ptr<CFtpTaskThread>& task);
    void RemoveTask(const CFtpTaskThread* task);

    // From task threads: queued to the UI thread, never waited for.
    void PostCompleted(const std::shared_ptr<CFtpTaskThread>& task);
    void PostBusy(bool busy, int commandId);
    void PostTaskListChanged();

    // Aborts every task's client, cancels every task and waits for running ones at most timeoutMs
    // (in the event loop on the UI thread); false when some still run (they hold this state alive).
    bool Shutdown(int timeoutMs);
    // The first half of Shutdown, without the wait. The background owner calls it when the program
    // stops its work: task threads are jobs of its FTP lane, so its bound covers them.
    void CancelAll();

    // Waits while a task made before this one must run first (CFtpTaskThread::MustFollow) and has not
    // ended; returns early when the task is cancelled.
    void WaitForEarlierOnPaths(const CFtpTaskThread& task);

    // Task threads count themselves in and out.
    void ThreadStarted();
    void ThreadEnded();
    int RunningThreads() const;

signals:
    // A task ended (run or skipped); result and data are on the task. Exactly once per task.
    void TaskCompleted(std::shared_ptr<CFtpTaskThread> task);
    // A transfer or connect started (true) or ended (false): the button of the command id.
    void BusyChanged(bool busy, int commandId);
    void TaskListChanged();

private:
    explicit FtpState(const QString& lockName);

    mutable std::mutex m_lock;
    std::condition_variable m_threadsChanged;
    std::vector<std::shared_ptr<CFtpTaskThread>> m_tasks;
    int m_running = 0;
};
