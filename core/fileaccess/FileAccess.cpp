// Chooses the file access for a document's location.
#include "core/fileaccess/FileAccess.h"

#include "core/fileaccess/LocalFileAccess.h"
#include "core/ids/MessageKinds.h"
#include "platform/FileNameBytes.h"
#include "core/util/Log.h"

#include <QIODevice>
#include <utility>

namespace {

// Decides which IFileAccess serves a document's location and keeps the hooks that connect remote
// sites to it. FileAccessFor asks in a fixed order: the access a FileAccessScope installed, then
// for a site the provider and after it a fallback that refuses, and for a local path the local
// access. The hooks sit in function-local statics, built at first use, so setting one does not
// depend on the order in which files are initialised. StoredDocument uses the locator to turn a
// list entry that names a cached copy into the site's file.
IFileAccess*& InstalledAccess()
{
    static IFileAccess* installed = nullptr;
    return installed;
}

// Setter and lookup share this one object. It is empty until set, and calling an empty
// std::function throws, so users test it first.
RemoteAccessProvider& RemoteProvider()
{
    static RemoteAccessProvider provider;
    return provider;
}

RemoteCopyLocator& CopyLocator()
{
    static RemoteCopyLocator locator;
    return locator;
}

RemoteFileOpener& FileOpener()
{
    static RemoteFileOpener opener;
    return opener;
}

// A site nobody serves: every operation fails with the reason.
class UnavailableRemoteAccess : public IFileAccess {
public:
    // False means that the file cannot be examined, which differs from true with `exists` false. A
    // file on an unconnected site is therefore not reported as deleted.
    bool Stat(const QString&, FileStatus&) override { return false; }
    std::unique_ptr<QIODevice> OpenRead(const QString&, QString& reason) override
    {
        reason = Reason();
        return nullptr;
    }
    std::unique_ptr<IAtomicWrite> OpenWrite(const QString&, QString& reason) override
    {
        reason = Reason();
        return nullptr;
    }
    bool List(const QString&, QStringList&, QString& reason) override
    {
        reason = Reason();
        return false;
    }
    bool Rename(const QString&, const QString&, QString& reason) override
    {
        reason = Reason();
        return false;
    }

private:
    static QString Reason()
    {
        return QStringLiteral("its site is not connected: connect to it in the FTP Explorer, or save under another name");
    }
};

} // namespace

void SetRemoteAccessProvider(RemoteAccessProvider provider)
{
    RemoteProvider() = std::move(provider);
}

RemoteCopyLocator SetRemoteCopyLocator(RemoteCopyLocator locator)
{
    // The old locator goes back to the caller, who can install it again later.
    return std::exchange(CopyLocator(), std::move(locator));
}

std::optional<DocumentLocation> RemoteFileOfCopy(const QString& localPath)
{
    return CopyLocator() ? CopyLocator()(localPath) : std::nullopt;
}

DocumentLocation StoredDocument(const QString& entry)
{
    const DocumentLocation location = DocumentLocation::FromReference(entry);
    // Only a local path can be a cached copy; an entry read as a site's file already names its
    // site and is returned as it is.
    if (location.IsLocal())
        if (const std::optional<DocumentLocation> remote = RemoteFileOfCopy(location.path))
            return *remote;
    return location;
}

QString ShownStoredDocument(const QString& entry)
{
    return ShownFileName(StoredDocument(entry).Describe());
}

void SetRemoteFileOpener(RemoteFileOpener opener)
{
    FileOpener() = std::move(opener);
}

bool OpenRemoteFile(DocumentLocation& file)
{
    // The opener gets the caller's own object, so a site it renames there is seen by the caller.
    if (FileOpener())
        return FileOpener()(file);
    ShowMessageText(MessageError, QStringLiteral("%1 cannot be opened: remote sites are not available in this run.")
                                      .arg(ShownFileName(file.Describe())));
    return false;
}

IFileAccess& FileAccessFor(const DocumentLocation& location)
{
    if (IFileAccess* installed = InstalledAccess())
        return *installed;
    if (!location.IsLocal()) {
        // A missing provider and a provider that answers null for this site both lead to the
        // refusing access, so callers always get a usable reference.
        if (IFileAccess* remote = RemoteProvider() ? RemoteProvider()(location.site) : nullptr)
            return *remote;
        static UnavailableRemoteAccess unavailable;
        return unavailable;
    }
    static LocalFileAccess local;
    return local;
}

// The previous access is saved before the body replaces it, so nested scopes work as long as they
// end in reverse order. Only the address is kept: the access must outlive the scope.
FileAccessScope::FileAccessScope(IFileAccess& access) : m_previous(InstalledAccess())
{
    InstalledAccess() = &access;
}

FileAccessScope::~FileAccessScope()
{
    InstalledAccess() = m_previous;
}
