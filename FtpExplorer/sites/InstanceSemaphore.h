// A semaphore of count one that every running instance of the program shares: a process-local
// semaphore, then flock on a lock file in the user's runtime folder. The kernel drops the lock of a
// process that dies, so a crashed instance never blocks the others.
#pragma once

#include <QSemaphore>
#include <QString>
#include <atomic>

class InstanceSemaphore {
public:
    // The lock file is the name in $XDG_RUNTIME_DIR (Qt's private runtime folder when unset).
    explicit InstanceSemaphore(const QString& name);
    ~InstanceSemaphore();
    InstanceSemaphore(const InstanceSemaphore&) = delete;
    InstanceSemaphore& operator=(const InstanceSemaphore&) = delete;

    // Takes the semaphore within the time (below 0: without limit); false when it ran out. As
    // QSemaphore's, so the task threads' waits stay as they are. Never on the UI thread.
    bool tryAcquire(int n, int timeoutMs);
    // Gives it back; from any thread.
    void release(int n = 1);

    const QString& LockFilePath() const { return m_path; }

private:
    // Opens the lock file once; false (logged once) when it cannot, the semaphore then serialising
    // this process only.
    bool OpenLockFile();

    QSemaphore m_local{1};
    QString m_path;
    int m_fd = -1;                   // opened by the first holder, kept until destruction
    bool m_openFailed = false;
    std::atomic<bool> m_locked{false};
};
