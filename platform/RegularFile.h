// Opening a file for reading only when it is a regular file, without ever blocking.
#pragma once

#include <QString>

class QFile;

// Opens the file's path read-only. A FIFO, socket, device or folder is refused before it is opened
// (a FIFO would block until a writer comes, a device may act on being opened); false with the
// system's reason otherwise ("No such file or directory", "Permission denied", ...). notRegular, when
// given, tells a refused file type from a failed open.
bool OpenRegularFile(QFile& file, QString& reason, bool* notRegular = nullptr);
