// Chooses the file access for a document's location.
#include "core/fileaccess/FileAccess.h"

#include "core/fileaccess/LocalFileAccess.h"

namespace {

IFileAccess*& InstalledAccess()
{
    static IFileAccess* installed = nullptr;
    return installed;
}

} // namespace

IFileAccess& FileAccessFor(const DocumentLocation& location)
{
    if (IFileAccess* installed = InstalledAccess())
        return *installed;
    static LocalFileAccess local;
    (void)location; // every location is local until remote sites come
    return local;
}

FileAccessScope::FileAccessScope(IFileAccess& access) : m_previous(InstalledAccess())
{
    InstalledAccess() = &access;
}

FileAccessScope::~FileAccessScope()
{
    InstalledAccess() = m_previous;
}
