// Removing entries through their names' own bytes, for the names Qt's file classes would turn into other
// names (bytes that are not UTF-8).
#pragma once

#include <QByteArray>

// Deletes the entry for good: a folder (not a link to one) with everything in it. False when anything
// stays; what could be removed is gone.
bool RemoveEntryTree(const QByteArray& path);
// Moves the entry into the trash folder (the one holding files/ and info/) as the desktop's trash keeps it:
// its record in info/ first, taken with a name of its own, then the entry under that name in files/. 0 on
// success, else the errno of the step that failed (EXDEV for another file system); nothing is left behind.
int TrashEntryByBytes(const QByteArray& path, const QByteArray& trash);
