// Files on this machine: names passed to the system as the bytes they stand for, writes made atomic.
#include "core/fileaccess/LocalFileAccess.h"

#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"
#include "platform/WriteFileAtomically.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The reason of the last failure on the device: the system's when it set one, else the device's.
QString FailureOf(const QFileDevice& device)
{
    return errno != 0 ? ErrnoText(errno) : device.errorString();
}

class SaveFileWrite : public IAtomicWrite {
public:
    explicit SaveFileWrite(const QString& path) : m_file(path) {}
    bool Open(QString& reason)
    {
        if (m_file.open(QIODevice::WriteOnly))
            return true;
        reason = m_file.errorString();
        return false;
    }
    QIODevice& Device() override { return m_file; }
    bool Commit(QString& reason) override { return Platform::FlushAndCommit(m_file, reason); }

private:
    QSaveFile m_file;
};

// What QSaveFile does, for a name given as bytes: a new file beside the target, renamed over it.
class ByteNameWrite : public IAtomicWrite {
public:
    explicit ByteNameWrite(QByteArray target) : m_target(std::move(target)) {}
    ~ByteNameWrite() override
    {
        if (m_committed || m_temp.isEmpty())
            return;
        m_file.close();
        ::unlink(m_temp.constData());
    }
    ByteNameWrite(const ByteNameWrite&) = delete;
    ByteNameWrite& operator=(const ByteNameWrite&) = delete;

    bool Open(QString& reason)
    {
        struct stat info {};
        char resolved[PATH_MAX];
        // A link stays a link: its target gets the new content.
        if (::lstat(m_target.constData(), &info) == 0 && S_ISLNK(info.st_mode)
            && ::realpath(m_target.constData(), resolved) != nullptr)
            m_target = QByteArray(resolved);
        const bool existed = ::stat(m_target.constData(), &info) == 0;
        int fd = -1;
        for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
            m_temp = m_target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            fd = ::open(m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0) {
            reason = ErrnoText(errno);
            m_temp.clear();
            return false;
        }
        if (existed)
            (void)::fchmod(fd, info.st_mode & 07777);
        if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            reason = m_file.errorString();
            ::close(fd);
            return false;
        }
        return true;
    }
    QIODevice& Device() override { return m_file; }
    bool Commit(QString& reason) override
    {
        errno = 0;
        if (!m_file.flush() || ::fsync(m_file.handle()) != 0) {
            reason = FailureOf(m_file);
            return false;
        }
        m_file.close();
        if (::rename(m_temp.constData(), m_target.constData()) != 0) {
            reason = ErrnoText(errno);
            return false;
        }
        m_committed = true;
        return true;
    }

private:
    QByteArray m_target;
    QByteArray m_temp;
    QFile m_file;
    bool m_committed = false;
};

} // namespace

bool LocalFileAccess::Stat(const QString& path, FileStatus& status)
{
    status = FileStatus();
    struct stat st {};
    const QByteArray native = FileNameToBytes(path);
    if (::stat(native.constData(), &st) != 0) {
        // Gone is a known answer; any other failure means the file cannot be examined.
        return errno == ENOENT || errno == ENOTDIR;
    }
    status.exists = true;
    status.writable = ::access(native.constData(), W_OK) == 0;
    status.modifiedNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    status.size = int64_t{st.st_size};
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
    const QByteArray native = FileNameToBytes(path);
    if (native.isEmpty() || native.contains('\0')) {
        reason = QStringLiteral("The file name is not valid.");
        return nullptr;
    }
    if (QFile::encodeName(path) == native) {
        auto write = std::make_unique<SaveFileWrite>(path);
        return write->Open(reason) ? std::move(write) : nullptr;
    }
    auto write = std::make_unique<ByteNameWrite>(native);
    return write->Open(reason) ? std::move(write) : nullptr;
}

bool LocalFileAccess::List(const QString& folder, QStringList& names, QString& reason)
{
    names.clear();
    DIR* dir = ::opendir(FileNameToBytes(folder).constData());
    if (dir == nullptr) {
        reason = ErrnoText(errno);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(FileNameFromBytes(QByteArray(entry->d_name)));
    }
    ::closedir(dir);
    return true;
}

bool LocalFileAccess::Rename(const QString& from, const QString& to, QString& reason)
{
    if (::rename(FileNameToBytes(from).constData(), FileNameToBytes(to).constData()) == 0)
        return true;
    reason = ErrnoText(errno);
    return false;
}
