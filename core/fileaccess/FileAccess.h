// Chooses the file access for a document's location; tests put their own in place with a scope.
#pragma once

#include "core/fileaccess/DocumentLocation.h"
#include "core/fileaccess/IFileAccess.h"

IFileAccess& FileAccessFor(const DocumentLocation& location);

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
