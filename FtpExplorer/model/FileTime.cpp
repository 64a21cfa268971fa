// Entry times as 100-nanosecond counts since 1601-01-01 UTC.
#include "FtpExplorer/model/FileTime.h"

#include <QDateTime>

FileTime FileTimeFromDate(int day, int month, int year, int hour, int minute)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    if (!date.isValid() || !time.isValid())
        return 0;
    // Julian day 2440588 is 1970-01-01; no QDateTime, which is slow per listing line.
    const int64_t days = date.toJulianDay() - 2440588;
    return FileTimeFromUnix(days * 86400 + hour * 3600 + minute * 60);
}

FileTime FileTimeNow()
{
    return FileTimeFromUnix(QDateTime::currentSecsSinceEpoch());
}
