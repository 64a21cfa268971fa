// The one name of a file among the open documents, and which paths may be opened at all.
#pragma once

#include <QString>

// The canonical path (symlinks, "..", "." and "//" resolved) of an existing file; of a missing one, its
// nearest existing folder's canonical path and the rest as written, so a file just moved away still
// matches the name it was opened under. Case is kept: "A.txt" and "a.txt" are different files.
QString DocumentKeyPath(const QString& path);

// Empty when the path names a regular file (or a link to one) that the loader may read; otherwise the
// message for the user. A FIFO, a device or a socket never reaches the loader, so opening one cannot hang.
QString RefuseToOpen(const QString& path);
