// Parses the lines of FTP folder listings: UNIX "ls -l", MS-DOS/IIS and MLSD facts.
#pragma once

#include "FtpExplorer/model/FileTime.h"

#include <QByteArray>
#include <QDate>
#include <optional>

struct ListingEntry {
    enum Kind { File = 0, Directory = 1, Link = 2 };

    QByteArray name;          // as sent, without a link's " -> target"
    int64_t size = 0;
    FileTime time = 0;        // 0 when the date could not be read
    int kind = File;
    int mode = -1;            // permission bits (07777); -1 when the listing does not give them
};

// One line (without its line end); nullopt for a "total" line, a blank line or a line that is not an
// entry of any known format. Dates without a year take the year that puts them at most a day past today.
std::optional<ListingEntry> ParseListingLine(const QByteArray& line, const QDate& today = QDate::currentDate());
