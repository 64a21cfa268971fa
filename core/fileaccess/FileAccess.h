// Chooses the file access for a document's location; tests put their own in place with a scope.
#pragma once

#include "core/fileaccess/DocumentLocation.h"
#include "core/fileaccess/IFileAccess.h"

#include <functional>
#include <optional>

IFileAccess& FileAccessFor(const DocumentLocation& location);

// Gives the access of a site by its label, null for a site it does not serve. Set by app/ (the remote
// files subsystem); without one, remote locations get an access that refuses every operation.
using RemoteAccessProvider = std::function<IFileAccess*(const QString& site)>;
void SetRemoteAccessProvider(RemoteAccessProvider provider);

// Gives the remote file whose private copy a local file is (a file in a site's cache folder), nullopt
// for any other file; a document opened at such a path lives on that site. Set by app/ with the provider.
using RemoteCopyLocator = std::function<std::optional<DocumentLocation>(const QString& localPath)>;
// Returns the locator it replaces.
RemoteCopyLocator SetRemoteCopyLocator(RemoteCopyLocator locator);
std::optional<DocumentLocation> RemoteFileOfCopy(const QString& localPath);
// The document an entry of a list kept across runs stands for (DocumentLocation::Reference): an entry an
// older run kept by a site's cache copy is that site's file.
DocumentLocation StoredDocument(const QString& entry);
// What the user reads for such an entry: the file on its site, or the local path; as ShownFileName shows
// names.
QString ShownStoredDocument(const QString& entry);

// Opens a site's file kept in a list as the FTP Explorer opens one from its tree: it connects to the site
// when that is not the connected one, and downloads the file into the cache, where it opens as the site's
// file. A site renamed since the entry was kept is found by its account, and file then names it as it is
// now. False, after saying why, when that cannot even start (no site of that account is known any more).
// Set by app/ with the provider.
using RemoteFileOpener = std::function<bool(DocumentLocation& file)>;
void SetRemoteFileOpener(RemoteFileOpener opener);
bool OpenRemoteFile(DocumentLocation& file);

// Serves every location through the given access for the lifetime of the scope.
class FileAccessScope {
public:
    explicit FileAccessScope(IFileAccess& access);
    ~FileAccessScope();
    FileAccessScope(const FileAccessScope&) = delete;
    FileAccessScope& operator=(const FileAccessScope&) = delete;

private:
    IFileAccess* m_previous;
};
