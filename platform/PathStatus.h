// What the file system holds at a name, asked with the name's own bytes (see FileNameBytes): QFileInfo
// would ask about another name when those bytes are not UTF-8.
#pragma once

#include <QString>

// True when something is there (a broken link counts).
bool PathExists(const QString& path);
// True when the name leads to a folder, through links.
bool IsFolderPath(const QString& path);
