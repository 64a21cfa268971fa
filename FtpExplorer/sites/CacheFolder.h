// The private cache folder that remote files are downloaded into.
#pragma once

#include <QString>

// Creates the folder (mode 0700) when missing; refuses, with the reason, a folder that another user
// owns, that is not a folder, or that is reached through a symbolic link. Group and other access of
// an existing folder of the user's own is taken away.
bool PreparePrivateFolder(const QString& folder, QString& error);
