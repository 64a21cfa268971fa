// The file access of a connected site, over its private cache copies.
#include "FtpExplorer/sites/RemoteFileAccess.h"

#include "FtpExplorer/client/FtpPathUtils.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "core/fileaccess/FileAccess.h"
#include "core/fileaccess/LocalFileAccess.h"

#include <QIODevice>
#include <map>
#include <mutex>

namespace {

std::mutex sitesLock;
std::map<QString, std::shared_ptr<RemoteFileAccess>>& Sites()
{
    static std::map<QString, std::shared_ptr<RemoteFileAccess>> sites;
    return sites;
}

LocalFileAccess& CacheAccess()
{
    static LocalFileAccess access;
    return access;
}

// Commits the cache copy, then queues its upload.
class UploadingWrite : public IAtomicWrite {
public:
    UploadingWrite(std::unique_ptr<IAtomicWrite> local, std::function<void()> upload)
        : m_local(std::move(local)), m_upload(std::move(upload))
    {
    }
    QIODevice& Device() override { return m_local->Device(); }
    bool Commit(QString& reason) override
    {
        if (!m_local->Commit(reason))
            return false;
        m_upload();
        return true;
    }

private:
    std::unique_ptr<IAtomicWrite> m_local;
    std::function<void()> m_upload;
};

} // namespace

RemoteFileAccess::RemoteFileAccess(std::shared_ptr<FtpSite> site, Uploader uploader)
    : m_site(std::move(site)), m_uploader(std::move(uploader))
{
}

std::optional<QString> RemoteFileAccess::CachePath(const QString& path, QString& reason) const
{
    std::optional<QString> local = m_site->RemoteToLocalPath(path);
    if (!local)
        reason = QStringLiteral("%1 has no place in the site's cache folder").arg(path);
    return local;
}

bool RemoteFileAccess::Stat(const QString& path, FileStatus& status)
{
    QString reason;
    const std::optional<QString> local = CachePath(path, reason);
    return local && CacheAccess().Stat(*local, status);
}

std::unique_ptr<QIODevice> RemoteFileAccess::OpenRead(const QString& path, QString& reason)
{
    const std::optional<QString> local = CachePath(path, reason);
    return local ? CacheAccess().OpenRead(*local, reason) : nullptr;
}

std::unique_ptr<IAtomicWrite> RemoteFileAccess::OpenWrite(const QString& path, QString& reason)
{
    const std::optional<QString> local = CachePath(path, reason);
    if (!local || FtpCreateParentDirectory(*local) != 0)
        return nullptr;
    std::unique_ptr<IAtomicWrite> write = CacheAccess().OpenWrite(*local, reason);
    if (!write)
        return nullptr;
    return std::make_unique<UploadingWrite>(std::move(write), [uploader = m_uploader, cache = *local, path] {
        if (uploader)
            uploader(cache, path);
    });
}

bool RemoteFileAccess::List(const QString&, QStringList&, QString& reason)
{
    reason = QStringLiteral("remote folders are listed by the FTP Explorer");
    return false;
}

bool RemoteFileAccess::Rename(const QString&, const QString&, QString& reason)
{
    reason = QStringLiteral("remote files are renamed by the FTP Explorer");
    return false;
}

void RemoteFileAccess::InstallProvider()
{
    SetRemoteAccessProvider([](const QString& site) -> IFileAccess* {
        std::lock_guard<std::mutex> lock(sitesLock);
        const auto it = Sites().find(site);
        return it == Sites().end() ? nullptr : it->second.get();
    });
}

void RemoteFileAccess::Register(const QString& siteLabel, std::shared_ptr<RemoteFileAccess> access)
{
    std::lock_guard<std::mutex> lock(sitesLock);
    Sites()[siteLabel] = std::move(access);
}

void RemoteFileAccess::Unregister(const QString& siteLabel)
{
    std::lock_guard<std::mutex> lock(sitesLock);
    Sites().erase(siteLabel);
}
