// Remote paths at or below one another.
#include "FtpExplorer/model/RemotePathOrder.h"

bool RemotePathIsAtOrBelow(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    // The added slash keeps "/a/bc" from counting as below "/a/b"; a folder already ending in one,
    // such as "/", is used as it is.
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

bool RemotePathsOverlap(const QString& first, const QString& second)
{
    return RemotePathIsAtOrBelow(first, second) || RemotePathIsAtOrBelow(second, first);
}
