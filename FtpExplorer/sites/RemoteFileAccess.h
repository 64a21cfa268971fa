// The file access of a connected site: a document from the site is edited in its private cache copy,
// and a save is committed by the upload of the new content to the server path.
#pragma once

#include "core/fileaccess/DocumentLocation.h"
#include "core/fileaccess/IFileAccess.h"

#include <functional>
#include <memory>
#include <optional>

class FtpSite;

class RemoteFileAccess : public IFileAccess {
public:
    // Uploads a local file to the server path and waits for the end; false with the reason when the save
    // did not reach the server. A rename or move of the file that was under way goes first: the path
    // becomes the one the file was uploaded to.
    using Uploader = std::function<bool(const QString& localPath, QString& remotePath, QString& reason)>;

    RemoteFileAccess(std::shared_ptr<FtpSite> site, Uploader uploader);

    // Paths are server paths; a path whose cache copy would lie outside the site's cache folder fails.
    // The status and the content are the cache copy's: the copy changes only by a download or a save.
    bool Stat(const QString& path, FileStatus& status) override;
    std::unique_ptr<QIODevice> OpenRead(const QString& path, QString& reason) override;
    // The new content is staged beside the cache copy; its commit uploads it and only then replaces the
    // copy, so a failed upload leaves the server's file and the copy as they were.
    std::unique_ptr<IAtomicWrite> OpenWrite(const QString& path, QString& reason) override;
    // Folders of a site are listed and renamed by the FTP Explorer's tasks, never synchronously.
    bool List(const QString& folder, QStringList& names, QString& reason) override;
    bool Rename(const QString& from, const QString& to, QString& reason) override;

    // Serves the sites registered here through FileAccessFor; app/ calls it once.
    static void InstallProvider();
    // A connected session makes its site's documents reachable; Unregister when it ends.
    static void Register(const QString& siteKey, std::shared_ptr<RemoteFileAccess> access);
    static void Unregister(const QString& siteKey);
    // The remote file whose cache copy the local file is: of a connected site first, else of the first
    // profile whose cache folder holds it; nullopt for any other file.
    static std::optional<DocumentLocation> RemoteFileOf(const QString& localPath);

private:
    std::optional<QString> CachePath(const QString& path, QString& reason) const;

    std::shared_ptr<FtpSite> m_site;
    Uploader m_uploader;
};
