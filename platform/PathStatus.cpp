// Existence and kind checks through the names' bytes.
#include "platform/PathStatus.h"

#include "platform/FileNameBytes.h"

#include <sys/stat.h>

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
