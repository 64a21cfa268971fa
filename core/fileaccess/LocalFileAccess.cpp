// Files on this machine: names passed to the system as the bytes they stand for, writes made atomic.
#include "core/fileaccess/LocalFileAccess.h"

#include "core/util/FolderEntries.h"
#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Carries out the IFileAccess operations on the local file system. Stat, List and Rename convert
// names to native bytes for the system, and List converts the names it finds back. Except in Stat,
// a failure comes with a reason, either the errno text or the one the platform helper gives.
// Writing goes through LocalAtomicWrite, whose constructor opens nothing; OpenWrite opens it and
// hands it out only if that worked, so its Device and Commit are used on an opened file.
QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The platform's atomic file behind the document's write.
class LocalAtomicWrite : public IAtomicWrite {
public:
    explicit LocalAtomicWrite(const QString& path) : m_file(path) {}
    bool Open(QString& reason) { return m_file.Open(reason); }
    QIODevice& Device() override { return m_file.Device(); }
    bool Commit(QString& reason) override { return m_file.Commit(reason); }

private:
    Platform::AtomicFile m_file;
};

} // namespace

bool LocalFileAccess::Stat(const QString& path, FileStatus& status)
{
    // Old values are cleared first, so a missing file leaves `exists` false, `size` -1 and
    // `fileId` 0.
    status = FileStatus();
    struct stat st {};
    const QByteArray native = FileNameToBytes(path);
    // stat follows links: a link to a regular file counts as regular, and a link whose target is
    // gone counts as a missing file. ENOTDIR means that a part of the path before the name is not
    // a folder.
    if (::stat(native.constData(), &st) != 0) {
        // Gone is a known answer; any other failure means the file cannot be examined.
        return errno == ENOENT || errno == ENOTDIR;
    }
    status.exists = true;
    status.regular = S_ISREG(st.st_mode);
    // The system is asked instead of the mode bits, so a read-only file system also counts as not
    // writable.
    status.writable = ::access(native.constData(), W_OK) == 0;
    // Widened to 64 bits before the multiplication: 2 seconds and 5 nanoseconds give 2000000005.
    status.modifiedNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    status.size = int64_t{st.st_size};
    // The low 16 bits of the device number land above bit 47, so device 1 with inode 5 gives
    // 0x0001000000000005. Equal inode numbers on two devices thus normally give different ids.
    status.fileId = (uint64_t{st.st_dev} << 48) ^ uint64_t{st.st_ino};
    return true;
}

std::unique_ptr<QIODevice> LocalFileAccess::OpenRead(const QString& path, QString& reason)
{
    auto file = std::make_unique<QFile>(path);
    if (!OpenRegularFile(*file, reason))
        return nullptr;
    return file;
}

std::unique_ptr<IAtomicWrite> LocalFileAccess::OpenWrite(const QString& path, QString& reason)
{
    auto write = std::make_unique<LocalAtomicWrite>(path);
    // After a failed open the object is destroyed on return, and the caller gets null with the
    // reason Open left.
    return write->Open(reason) ? std::move(write) : nullptr;
}

bool LocalFileAccess::List(const QString& folder, QStringList& names, QString& reason)
{
    // Cleared before reading, so a failure leaves an empty list and not the names of an earlier
    // folder.
    names.clear();
    std::vector<RawFolderEntry> entries;
    int error = 0;
    if (!ReadFolderEntries(FileNameToBytes(folder), entries, &error)) {
        reason = ErrnoText(error);
        return false;
    }
    for (const RawFolderEntry& entry : entries)
        names.push_back(FileNameFromBytes(entry.name));
    return true;
}

bool LocalFileAccess::Rename(const QString& from, const QString& to, QString& reason)
{
    // rename replaces an existing file at the target without asking, and it fails when the two
    // paths are on different file systems.
    if (::rename(FileNameToBytes(from).constData(), FileNameToBytes(to).constData()) == 0)
        return true;
    reason = ErrnoText(errno);
    return false;
}
