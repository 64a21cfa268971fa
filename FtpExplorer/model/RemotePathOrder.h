// Which remote paths one operation reaches through another: a path and the folders above it. Operations
// on such paths run one after another, and a file follows a rename or delete of any folder above it.
#pragma once

#include <QString>

// True when the remote path is the folder itself or lies below it (whole components compared).
bool RemotePathIsAtOrBelow(const QString& path, const QString& folder);

// True when one of the two remote paths is at or below the other.
bool RemotePathsOverlap(const QString& first, const QString& second);
