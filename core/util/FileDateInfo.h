// The date, time and attribute texts of a file, and the current date and time, for print headers.
#pragma once

#include <QString>

// The file's last-write date (short format of the system locale), time and attribute letters: "R" when it
// cannot be written, "H" for a dot-file ("S" never applies here). All three are empty when the file cannot
// be read.
class FileDateInfo {
public:
    FileDateInfo() = default;
    explicit FileDateInfo(const QString& path) { Read(path); }
    void Read(const QString& path);

    QString date;
    QString time;
    QString attributes;
};

// The current local date and time in the system locale's short formats.
class CurrentDateInfo {
public:
    CurrentDateInfo() { Read(); }
    void Read();

    QString date;
    QString time;
};
