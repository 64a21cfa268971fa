// Opening a file for reading only when it is a regular file, without ever blocking.
#pragma once

#include <QString>
#include <QtGlobal>

class QFile;

// The largest data file the program reads whole (settings, languages, themes, clips, completion and
// call-tip lists, dictionaries, scripts): far above any real one, and small enough that reading it
// costs no more than a moment.
constexpr qint64 kMaxDataFileBytes = qint64(64) << 20;
// A tags file read whole: a large project's is hundreds of megabytes.
constexpr qint64 kMaxTagsFileBytes = qint64(1) << 30;

// Opens the file's path read-only. A FIFO, socket, device or folder is refused before it is opened
// (a FIFO would block until a writer comes, a device may act on being opened); false with the
// system's reason otherwise ("No such file or directory", "Permission denied", ...). notRegular, when
// given, tells a refused file type from a failed open.
bool OpenRegularFile(QFile& file, QString& reason, bool* notRegular = nullptr);

// OpenRegularFile, and then a file larger than the limit is refused before a byte of it is read: the
// reason says its size and the limit. The caller logs the reason and goes on as for a corrupt file.
bool OpenDataFile(QFile& file, QString& reason, qint64 limit = kMaxDataFileBytes);
// The same refusal for a reader that opens the file itself (a library, Qt's settings): empty when the
// path, links followed, is missing or a regular file within the limit. Never opens the file.
QString DataFileRefusal(const QString& path, qint64 limit = kMaxDataFileBytes);

// What a file of this type is, in words ("a named pipe (FIFO)", "a socket", "a character device" ...);
// empty for a regular file.
QString FileKindOf(unsigned mode);
// Why nothing may be written at this path: empty when the path, its links followed, names a regular file
// or nothing yet; otherwise the path and what it is ("... is a named pipe (FIFO), not a regular file";
// a link says where it leads). A link to nothing is written at the name it leads to when that name's folder
// exists, and refused, naming the link and where it leads, when not. A folder gives the system's
// "Is a directory". Never opens the file.
QString WriteRefusal(const QString& path);
// Why no lock file may be taken at this path: WriteRefusal's reasons, and a link to nothing, which Qt's
// lock takes for a lock held by someone it cannot ask and waits for without end. Never opens the file.
QString LockFileRefusal(const QString& path);
// The name a write to this path lands on: the path itself, or the end of its chain of links, which for a
// link to nothing names the file yet to be made (as a shell's ">" writes it). Empty, with errno set, for a
// loop of links or a chain too long.
QByteArray WriteTargetOf(const QByteArray& path);
// For a file written in place (a log appended to, a lock file): opens the path with the flags (O_WRONLY or
// O_RDWR, O_CREAT, O_APPEND ...) only when it is a regular file or a new name; a device is never opened, a
// FIFO never waited on. The descriptor (close-on-exec, blocking), or -1 with errno set.
int OpenRegularForWriting(const QByteArray& path, int flags, unsigned mode = 0600);
