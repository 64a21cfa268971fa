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
void SetRemoteCopyLocator(RemoteCopyLocator locator);
std::optional<DocumentLocation> RemoteFileOfCopy(const QString& localPath);
// What the user reads for a local file (a recent file, say): the remote file it is the copy of, on its
// site, or its own path; both as ShownFileName shows names.
QString ShownFileOrRemoteFile(const QString& localPath);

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
