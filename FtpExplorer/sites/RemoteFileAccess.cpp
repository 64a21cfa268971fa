// The file access of a connected site, over its private cache copies.
#include "FtpExplorer/sites/RemoteFileAccess.h"

#include "FtpExplorer/client/FtpPathUtils.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "core/fileaccess/FileAccess.h"
#include "core/fileaccess/LocalFileAccess.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/util/Log.h"
#include "panels/FileExplorer/EntryRemovalBytes.h"
#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// Stages the new content in a private folder beside the cache copy (under the copy's own name, which the
// transfer shows); the commit uploads it and then moves it over the copy of the file it reached.
class UploadingWrite : public IAtomicWrite {
public:
    UploadingWrite(const QString& cachePath, std::shared_ptr<FtpSite> site, const QString& remotePath,
                   RemoteFileAccess::Uploader uploader)
        : m_cachePath(cachePath), m_site(std::move(site)), m_remotePath(remotePath), m_uploader(std::move(uploader))
    {
    }
    ~UploadingWrite() override
    {
        m_local.reset();
        // The private folder goes with what is left in it.
        if (!m_stage.isEmpty())
            RemoveEntryTree(m_stage);
    }
    bool Open(QString& reason)
    {
        // The copy takes the saved text after the upload: a FIFO, socket or device in its place (or a link to
        // one) is refused before anything goes up, and left as it is.
        reason = WriteRefusal(m_cachePath);
        if (!reason.isEmpty())
            return false;
        // Made by its bytes: the cache copy of a file in a folder whose name is not UTF-8 is staged too.
        QByteArray stage = FileNameToBytes(QFileInfo(m_cachePath).path()) + "/.quilldex-save-XXXXXX";
        if (::mkdtemp(stage.data()) == nullptr) {
            reason = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        m_stage = stage;
        m_staged = FileNameFromBytes(stage) + u'/' + QFileInfo(m_cachePath).fileName();
        m_local = CacheAccess().OpenWrite(m_staged, reason);
        return m_local != nullptr;
    }
    QIODevice& Device() override { return m_local->Device(); }
    bool Commit(QString& reason) override
    {
        if (!m_local->Commit(reason))
            return false;
        QString why;
        QString reached = m_remotePath;
        if (!m_uploader || !m_uploader(m_staged, reached, why)) {
            // The box above the reason names the document's file as it is now (a rename the save followed
            // has moved it): the reason does not name it again.
            reason = QStringLiteral("Not uploaded: %1; the edits are still in the editor.")
                         .arg(why.isEmpty() ? QStringLiteral("the site is not connected") : why);
            return false;
        }
        // The server has the new content: the save is done even if the copy keeps its old one. A rename
        // the upload waited for has moved the copy along.
        const std::optional<QString> copy = reached == m_remotePath ? std::optional<QString>(m_cachePath) : m_site->RemoteToLocalPath(reached);
        // A node put in the copy's place during the upload stays as it is.
        why = copy ? WriteRefusal(*copy) : QString();
        if (!copy || !why.isEmpty() || FtpCreateParentDirectory(*copy) != 0 || !CacheAccess().Rename(m_staged, *copy, why))
            LogW(1, "[FTP] The cache copy of %ls keeps its old content: %ls", qUtf16Printable(Describe(reached)),
                 qUtf16Printable(copy ? why : QStringLiteral("it has no place in the cache folder")));
        return true;
    }

private:
    QString Describe(const QString& remotePath) const
    {
        return DocumentLocation::Remote(FtpSite::KeyOf(m_site->Info()), remotePath).Describe();
    }

    QByteArray m_stage;   // the private folder, removed with what is left in it
    QString m_cachePath;
    std::shared_ptr<FtpSite> m_site;
    QString m_remotePath;
    QString m_staged;
    RemoteFileAccess::Uploader m_uploader;
    std::unique_ptr<IAtomicWrite> m_local;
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
        reason = QStringLiteral("%1 has no place in the site's cache folder").arg(ShownFileName(path));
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
    if (!local)
        return nullptr;
    if (FtpCreateParentDirectory(*local) != 0) {
        reason = QStringLiteral("the folder of the cache copy %1 cannot be made").arg(ShownFileName(*local));
        return nullptr;
    }
    auto write = std::make_unique<UploadingWrite>(*local, m_site, path, m_uploader);
    return write->Open(reason) ? std::move(write) : nullptr;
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

std::optional<DocumentLocation> RemoteFileAccess::RemoteFileOf(const QString& localPath)
{
    {
        // A connected site first: its session uploads the saves.
        std::lock_guard<std::mutex> lock(sitesLock);
        for (const auto& [key, access] : Sites())
            if (const std::optional<QString> remote = access->m_site->LocalToRemotePath(localPath))
                return DocumentLocation::Remote(key, *remote);
    }
    // A copy of a site not connected now still belongs to it: its saves wait for its session.
    const QString cacheRoot = QDir::cleanPath(Settings->ftp.CacheDirectory());
    if (!PathIsInside(cacheRoot, QDir::cleanPath(QFileInfo(localPath).absoluteFilePath())))
        return std::nullopt;
    for (const FTPSiteInfo& profile : Settings->ftp.profiles) {
        FtpSite site(profile);
        site.UpdateCachePath(Settings->ftp.CacheDirectory());
        if (const std::optional<QString> remote = site.LocalToRemotePath(localPath))
            return DocumentLocation::Remote(FtpSite::KeyOf(profile), *remote);
    }
    return std::nullopt;
}

void RemoteFileAccess::InstallProvider()
{
    SetRemoteAccessProvider([](const QString& site) -> IFileAccess* {
        std::lock_guard<std::mutex> lock(sitesLock);
        const auto it = Sites().find(site);
        return it == Sites().end() ? nullptr : it->second.get();
    });
    SetRemoteCopyLocator(&RemoteFileAccess::RemoteFileOf);
}

void RemoteFileAccess::Register(const QString& siteKey, std::shared_ptr<RemoteFileAccess> access)
{
    std::lock_guard<std::mutex> lock(sitesLock);
    Sites()[siteKey] = std::move(access);
}

void RemoteFileAccess::Unregister(const QString& siteKey)
{
    std::lock_guard<std::mutex> lock(sitesLock);
    Sites().erase(siteKey);
}
