// The date, time and attribute texts of a file, and the current date and time, for print headers.
#include "core/util/FileDateInfo.h"

#include "platform/FileNameBytes.h"
#include "platform/PathStatus.h"

#include <QDateTime>
#include <QLocale>

#include <unistd.h>

// Fills the text fields from the file's details or from the clock, formatted by the system locale.
void FileDateInfo::Read(const QString& path)
{
    date.clear();
    time.clear();
    attributes.clear();
    const PathDetails details = ReadPathDetails(path);
    if (!details.isFile)
        return;
    const QDateTime written = details.modified.toLocalTime();
    const QLocale locale = QLocale::system();
    date = locale.toString(written.date(), QLocale::ShortFormat);
    time = locale.toString(written.time(), QLocale::ShortFormat);
    // access() also fails on a read-only file system, so "R" covers more than the mode bits.
    if (::access(FileNameToBytes(path).constData(), W_OK) != 0)
        attributes += u'R';
    // Without a slash lastIndexOf gives -1, so the whole path is tested as the name.
    if (path.mid(path.lastIndexOf(u'/') + 1).startsWith(u'.'))
        attributes += u'H';
}

void CurrentDateInfo::Read()
{
    // One clock reading serves both texts, so they cannot straddle midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    date = locale.toString(now.date(), QLocale::ShortFormat);
    time = locale.toString(now.time(), QLocale::ShortFormat);
}
