// The date, time and attribute texts of a file, and the current date and time, for print headers.
#include "core/util/FileDateInfo.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

void FileDateInfo::Read(const QString& path)
{
    date.clear();
    time.clear();
    attributes.clear();
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return;
    const QDateTime written = info.lastModified().toLocalTime();
    const QLocale locale = QLocale::system();
    date = locale.toString(written.date(), QLocale::ShortFormat);
    time = locale.toString(written.time(), QLocale::ShortFormat);
    if (!info.isWritable())
        attributes += u'R';
    if (info.fileName().startsWith(u'.'))
        attributes += u'H';
}

void CurrentDateInfo::Read()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    date = locale.toString(now.date(), QLocale::ShortFormat);
    time = locale.toString(now.time(), QLocale::ShortFormat);
}
