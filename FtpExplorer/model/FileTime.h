// Entry times as 100-nanosecond counts since 1601-01-01 UTC.
#pragma once

#include <cstdint>

using FileTime = int64_t;

inline constexpr int64_t FileTimeUnixEpoch = 116444736000000000LL;

// Seconds since 1970-01-01 UTC to a file time.
inline constexpr FileTime FileTimeFromUnix(int64_t seconds)
{
    return seconds * 10000000LL + FileTimeUnixEpoch;
}

// A calendar date and time taken as UTC, seconds 0; 0 when the date is not a valid one.
FileTime FileTimeFromDate(int day, int month, int year, int hour, int minute);

// The current time.
FileTime FileTimeNow();
