// Atomic replacement of one file, every step checked.
#include "platform/AtomicFile.h"

#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"
#include "platform/SaveTemporary.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

mode_t ModeOf(QFileDevice::Permissions permissions)
{
    const struct {
        QFileDevice::Permission permission;
        mode_t mode;
    } bits[] = {{QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
                {QFileDevice::ReadGroup, S_IRGRP},  {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
                {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH}};
    mode_t mode = 0;
    for (const auto& bit : bits) {
        if (permissions.testFlag(bit.permission))
            mode |= bit.mode;
    }
    return mode;
}

} // namespace

QString LastFailureOf(const QFileDevice& device)
{
    const QString reason = errno != 0 ? ErrnoText(errno) : device.errorString();
    return reason.isEmpty() ? QStringLiteral("The file could not be written completely.") : reason;
}

AtomicFile::AtomicFile(const QString& path) : m_path(path) {}

AtomicFile::~AtomicFile()
{
    Cancel();
}

bool AtomicFile::Open(QString& reason)
{
    m_target = FileNameToBytes(m_path);
    if (m_target.isEmpty() || m_target.contains('\0')) {
        reason = QStringLiteral("The file name is not valid.");
        return false;
    }
    // Only a regular file or a new name is written: a device, FIFO or socket (or a link to one) would
    // otherwise become a regular file under the rename, and a folder cannot be replaced.
    struct stat info {};
    if (::stat(m_target.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
        reason = ErrnoText(EISDIR);
        return false;
    }
    reason = WriteRefusal(m_path);
    m_refused = !reason.isEmpty();
    if (m_refused)
        return false;
    // A link keeps being a link: the file it leads to takes the text, made new when the link leads to nothing.
    m_target = WriteTargetOf(m_target);
    if (m_target.isEmpty()) {
        reason = ErrnoText(errno);
        return false;
    }
    const bool existed = ::stat(m_target.constData(), &info) == 0;
    RemoveStaleSaveTemporaries(m_target);
    const int fd = CreateSaveTemporary(m_target, m_temp);
    if (fd < 0) {
        reason = ErrnoText(errno);
        m_temp.clear();
        return false;
    }
    if (existed)
        (void)::fchmod(fd, info.st_mode & 07777);
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        reason = m_file.errorString();
        ::unlink(m_temp.constData());
        ::close(fd);
        m_temp.clear();
        return false;
    }
    return true;
}

QFileDevice& AtomicFile::Device()
{
    return m_file;
}

bool AtomicFile::SetPermissions(QFileDevice::Permissions permissions)
{
    return m_file.isOpen() && ::fchmod(m_file.handle(), ModeOf(permissions)) == 0;
}

bool AtomicFile::Commit(QString& reason)
{
    if (m_done || m_temp.isEmpty()) {
        reason = QStringLiteral("The file is not open for writing.");
        return false;
    }
    errno = 0;
    if (!m_file.flush() || ::fsync(m_file.handle()) != 0) {
        reason = LastFailureOf(m_file);
        Cancel();
        return false;
    }
    // The target may have been replaced by another kind of file since Open, or by a link to one: the rename
    // would put a regular file in the place of either.
    if (QString refused = WriteRefusal(FileNameFromBytes(m_target)); !refused.isEmpty()) {
        reason = refused;
        m_refused = true;
        Cancel();
        return false;
    }
    // Renamed while still open and locked: until then no other save takes the temporary for a stale one.
    if (::rename(m_temp.constData(), m_target.constData()) != 0) {
        reason = ErrnoText(errno);
        Cancel();
        return false;
    }
    m_file.close();
    m_done = true;
    return true;
}

void AtomicFile::Cancel()
{
    if (m_done)
        return;
    m_done = true;
    if (m_temp.isEmpty())
        return;
    ::unlink(m_temp.constData());
    m_file.close();
}

} // namespace Platform
