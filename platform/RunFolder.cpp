// A private folder for one run of the program, and the removal of those that ended runs left behind.
#include "platform/RunFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <unistd.h>

namespace Platform {

namespace {

const QString kLockName = QStringLiteral("run.lock");
constexpr qint64 kMakingSeconds = 60;

} // namespace

RunFolder::RunFolder(const QString& prefix, const QString& parent)
{
    const QString folder = parent.isEmpty() ? QDir::tempPath() : parent;
    RemoveEnded(folder, prefix);
    m_dir = std::make_unique<QTemporaryDir>(QDir(folder).filePath(prefix + QStringLiteral("XXXXXX")));
    if (!m_dir->isValid())
        return;
    m_lock = std::make_unique<QLockFile>(QDir(m_dir->path()).filePath(kLockName));
    // Only a run that has ended gives its lock up: never by the lock's age.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        m_lock.reset();
}

RunFolder::~RunFolder()
{
    // The lock goes first: the folder's removal takes its file with it.
    m_lock.reset();
    m_dir.reset();
}

bool RunFolder::IsValid() const
{
    return m_dir != nullptr && m_dir->isValid() && m_lock != nullptr;
}

QString RunFolder::Path() const
{
    return IsValid() ? m_dir->path() : QString();
}

int RunFolder::RemoveEnded(const QString& parent, const QString& prefix)
{
    int removed = 0;
    const QFileInfoList folders = QDir(parent).entryInfoList({prefix + QStringLiteral("??????")},
                                                             QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& info : folders) {
        if (info.isSymLink() || info.ownerId() != ::getuid())
            continue;
        const QString lockPath = QDir(info.filePath()).filePath(kLockName);
        if (!QFileInfo(lockPath).isFile()) {
            // Unlocked for a while: a run that gave its lock up but was stopped before its folder went (a run
            // making its folder locks it at once). Only an empty one goes: rmdir takes no other.
            const bool stale = info.lastModified().secsTo(QDateTime::currentDateTime()) > kMakingSeconds;
            if (stale && QDir(parent).rmdir(info.fileName()))
                ++removed;
            continue;
        }
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        if (QDir(info.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace Platform
