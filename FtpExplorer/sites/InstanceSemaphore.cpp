// A semaphore shared by the running instances of the program through flock.
#include "FtpExplorer/sites/InstanceSemaphore.h"

#include "core/util/Log.h"
#include "platform/RegularFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Admits one holder at a time, first within the process through m_local, then among processes
// through flock. Both are needed: the threads share one descriptor, on which a second flock
// succeeds at once. If the file cannot be opened or locked, tryAcquire still succeeds, with
// m_locked false.
constexpr int PollSliceMs = 20;

} // namespace

InstanceSemaphore::InstanceSemaphore(const QString& name)
    : m_path(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/' + name)
{
}

InstanceSemaphore::~InstanceSemaphore()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool InstanceSemaphore::OpenLockFile()
{
    if (m_fd >= 0)
        return true;
    if (m_openFailed)
        return false;
    m_fd = OpenRegularForWriting(QFile::encodeName(m_path), O_RDWR | O_CREAT | O_NOFOLLOW);
    if (m_fd < 0) {
        m_openFailed = true;
        LogA(1, "[FTP] Cannot open the lock file %s (%s): other running instances are not waited for",
             m_path.toUtf8().constData(), std::strerror(errno));
        return false;
    }
    return true;
}

bool InstanceSemaphore::tryAcquire(int n, int timeoutMs)
{
    // Started before the local wait, so both waits share one limit: of 100 ms, 70 spent on m_local
    // leave about 30 for flock.
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    if (!m_local.tryAcquire(n, timeoutMs))
        return false;
    // Only the holder of the local semaphore gets here, so the descriptor is its own.
    if (!OpenLockFile())
        return true;
    for (;;) {
        if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_locked.store(true);
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            LogA(1, "[FTP] Cannot lock %s (%s): other running instances are not waited for", m_path.toUtf8().constData(),
                 std::strerror(errno));
            return true;
        }
        // Read after a try, so a time-out of 0 still tries the lock once. An unlimited deadline
        // gives -1 and never ends the loop.
        const qint64 left = deadline.remainingTime();
        if (left == 0) {
            m_local.release(n);
            return false;
        }
        QThread::msleep(static_cast<unsigned long>(left < 0 ? PollSliceMs : std::min<qint64>(left, PollSliceMs)));
    }
}

void InstanceSemaphore::release(int n)
{
    // Unlock before releasing m_local: a thread admitted earlier could set m_locked, and this
    // exchange would then drop its lock.
    if (m_locked.exchange(false))
        flock(m_fd, LOCK_UN);
    m_local.release(n);
}
