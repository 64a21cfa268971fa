// Entry times as 100-nanosecond counts since 1601-01-01 UTC.
#include "FtpExplorer/model/FileTime.h"

#include <QDateTime>

FileTime FileTimeFromDate(int day, int month, int year, int hour, int minute)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    if (!date.isValid() || !time.isValid())
        return 0;
    return FileTimeFromUnix(QDateTime(date, time, Qt::UTC).toSecsSinceEpoch());
}

FileTime FileTimeNow()
{
    return FileTimeFromUnix(QDateTime::currentSecsSinceEpoch());
}
