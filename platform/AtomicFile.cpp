// Atomic replacement of one file, every step checked.
#include "platform/AtomicFile.h"

#include "platform/FileNameBytes.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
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
    if (QFile::encodeName(m_path) != m_target)
        return OpenByteName(reason);
    m_saveFile = std::make_unique<QSaveFile>(m_path);
    if (m_saveFile->open(QIODevice::WriteOnly))
        return true;
    reason = m_saveFile->errorString();
    m_saveFile.reset();
    return false;
}

bool AtomicFile::OpenByteName(QString& reason)
{
    struct stat info {};
    char resolved[PATH_MAX];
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
    if (!m_byteFile.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        reason = m_byteFile.errorString();
        ::close(fd);
        ::unlink(m_temp.constData());
        m_temp.clear();
        return false;
    }
    return true;
}

QFileDevice& AtomicFile::Device()
{
    if (m_saveFile)
        return *m_saveFile;
    return m_byteFile;
}

bool AtomicFile::SetPermissions(QFileDevice::Permissions permissions)
{
    if (m_saveFile)
        return m_saveFile->setPermissions(permissions);
    return m_byteFile.isOpen() && ::fchmod(m_byteFile.handle(), ModeOf(permissions)) == 0;
}

bool AtomicFile::Commit(QString& reason)
{
    if (m_done) {
        reason = QStringLiteral("The file is not open for writing.");
        return false;
    }
    if (!m_saveFile)
        return CommitByteName(reason);
    errno = 0;
    if (!m_saveFile->flush()) {
        reason = LastFailureOf(*m_saveFile);
        Cancel();
        return false;
    }
    errno = 0;
    const bool committed = m_saveFile->commit();
    if (!committed)
        reason = LastFailureOf(*m_saveFile);
    m_done = true;
    return committed;
}

bool AtomicFile::CommitByteName(QString& reason)
{
    if (m_temp.isEmpty()) {
        reason = QStringLiteral("The file is not open for writing.");
        return false;
    }
    errno = 0;
    if (!m_byteFile.flush() || ::fsync(m_byteFile.handle()) != 0) {
        reason = LastFailureOf(m_byteFile);
        Cancel();
        return false;
    }
    m_byteFile.close();
    if (::rename(m_temp.constData(), m_target.constData()) != 0) {
        reason = ErrnoText(errno);
        Cancel();
        return false;
    }
    m_done = true;
    return true;
}

void AtomicFile::Cancel()
{
    if (m_done)
        return;
    m_done = true;
    if (m_saveFile) {
        m_saveFile->cancelWriting();
        return;
    }
    if (m_temp.isEmpty())
        return;
    m_byteFile.close();
    ::unlink(m_temp.constData());
}

} // namespace Platform
