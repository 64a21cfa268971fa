// Existence, kind and details of an entry through the names' bytes.
#include "platform/PathStatus.h"

#include "platform/FileNameBytes.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Answers questions about a path by turning it into the file system's bytes and putting those to
// the system calls. An empty path counts as nothing there. The entry itself is looked at with
// lstat, what a link leads to with stat or statx, so a broken link exists yet is neither folder
// nor program. ReadPathDetails asks in that order and returns what it has filled in so far when a
// call fails.
bool PathExists(const QString& path)
{
    struct stat info {};
    return !path.isEmpty() && ::lstat(FileNameToBytes(path).constData(), &info) == 0;
}

bool IsFolderPath(const QString& path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(FileNameToBytes(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsProgramPath(const QString& path)
{
    const QByteArray bytes = FileNameToBytes(path);
    struct stat info {};
    // A folder can pass the X_OK test too, where the bit means searching it, so the regular-file
    // test has to come as well.
    return !path.isEmpty() && ::stat(bytes.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(bytes.constData(), X_OK) == 0;
}

namespace {

QFileDevice::Permissions PermissionsOfMode(mode_t mode)
{
    const std::pair<mode_t, QFileDevice::Permission> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner}, {S_IWUSR, QFileDevice::WriteOwner}, {S_IXUSR, QFileDevice::ExeOwner},
        {S_IRGRP, QFileDevice::ReadGroup}, {S_IWGRP, QFileDevice::WriteGroup}, {S_IXGRP, QFileDevice::ExeGroup},
        {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther}, {S_IXOTH, QFileDevice::ExeOther}};
    QFileDevice::Permissions permissions;
    // Mode 0640 gives ReadOwner, WriteOwner and ReadGroup; file type, set-id and sticky bits have
    // no entry and drop out.
    for (const auto& [bit, permission] : bits) {
        if ((mode & bit) != 0)
            permissions |= permission;
    }
    return permissions;
}

QDateTime TimeOf(const struct statx_timestamp& stamp)
{
    // Nanoseconds are cut to whole milliseconds: 1 s and 250999999 ns give 1250.
    return QDateTime::fromMSecsSinceEpoch(stamp.tv_sec * 1000 + stamp.tv_nsec / 1000000);
}

QString UserName(uid_t uid)
{
    const passwd* user = ::getpwuid(uid);
    // The entry lies in storage a later getpwuid call may overwrite, so the name is copied out at
    // once. An id without an account shows as its number.
    return user != nullptr ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

QString GroupName(gid_t gid)
{
    const group* found = ::getgrgid(gid);
    return found != nullptr ? QString::fromLocal8Bit(found->gr_name) : QString::number(gid);
}

} // namespace

PathDetails ReadPathDetails(const QString& path)
{
    PathDetails details;
    const QByteArray bytes = FileNameToBytes(path);
    struct stat own {};
    if (path.isEmpty() || ::lstat(bytes.constData(), &own) != 0)
        return details;
    details.exists = true;
    details.isLink = S_ISLNK(own.st_mode);
    if (details.isLink) {
        std::vector<char> target(4096);
        // readlink writes no terminating zero; only the returned length says where the target
        // ends.
        const ssize_t length = ::readlink(bytes.constData(), target.data(), target.size());
        if (length > 0)
            details.linkTarget = FileNameFromBytes(QByteArray(target.data(), length));
    }
    struct statx info {};
    if (::statx(AT_FDCWD, bytes.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return details;  // a broken link
    details.isFolder = S_ISDIR(info.stx_mode);
    details.isFile = S_ISREG(info.stx_mode);
    details.size = static_cast<qint64>(info.stx_size);
    details.permissions = PermissionsOfMode(info.stx_mode);
    details.owner = UserName(info.stx_uid);
    details.group = GroupName(info.stx_gid);
    details.modified = TimeOf(info.stx_mtime);
    details.accessed = TimeOf(info.stx_atime);
    // The mask tells which fields the file system really filled; without this test a missing birth
    // time could show as a date in 1970.
    if ((info.stx_mask & STATX_BTIME) != 0)
        details.born = TimeOf(info.stx_btime);
    return details;
}
