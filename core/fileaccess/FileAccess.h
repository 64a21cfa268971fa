// Chooses the file access for a document's location; tests put their own in place with a scope.
#pragma once

#include "core/fileaccess/DocumentLocation.h"
#include "core/fileaccess/IFileAccess.h"

#include <functional>

IFileAccess& FileAccessFor(const DocumentLocation& location);

// Gives the access of a site by its label, null for a site it does not serve. Set by app/ (the remote
// files subsystem); without one, remote locations get an access that refuses every operation.
using RemoteAccessProvider = std::function<IFileAccess*(const QString& site)>;
void SetRemoteAccessProvider(RemoteAccessProvider provider);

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
