// The file access of a connected site: documents read and write the site's private cache copies,
// and every committed write is handed to the uploader with the server path it belongs to.
#pragma once

#include "core/fileaccess/IFileAccess.h"

#include <functional>
#include <memory>
#include <optional>

class FtpSite;

class RemoteFileAccess : public IFileAccess {
public:
    // Queues the upload of a saved cache copy to its server path (an upload task of the session).
    using Uploader = std::function<void(const QString& localPath, const QString& remotePath)>;

    RemoteFileAccess(std::shared_ptr<FtpSite> site, Uploader uploader);

    // Paths are server paths; a path whose cache copy would lie outside the site's cache folder fails.
    bool Stat(const QString& path, FileStatus& status) override;
    std::unique_ptr<QIODevice> OpenRead(const QString& path, QString& reason) override;
    std::unique_ptr<IAtomicWrite> OpenWrite(const QString& path, QString& reason) override;
    // Folders of a site are listed and renamed by the FTP Explorer's tasks, never synchronously.
    bool List(const QString& folder, QStringList& names, QString& reason) override;
    bool Rename(const QString& from, const QString& to, QString& reason) override;

    // Serves the sites registered here through FileAccessFor; app/ calls it once.
    static void InstallProvider();
    // A connected session makes its site's documents reachable; Unregister when it ends.
    static void Register(const QString& siteLabel, std::shared_ptr<RemoteFileAccess> access);
    static void Unregister(const QString& siteLabel);

private:
    std::optional<QString> CachePath(const QString& path, QString& reason) const;

    std::shared_ptr<FtpSite> m_site;
    Uploader m_uploader;
};
