// Parses the lines of FTP folder listings: UNIX "ls -l" (month names in several languages, ISO and
// numeric dates), MS-DOS/IIS, MLSD facts and EPLF.
#pragma once

#include "FtpExplorer/model/FileTime.h"

#include <QByteArray>
#include <QDate>
#include <optional>

struct ListingEntry {
    enum Kind { File = 0, Directory = 1, Link = 2 };

    QByteArray name;          // as sent, without a link's " -> target"
    QByteArray target;        // a link's target as the listing gives it; empty when it gives none
    int64_t size = 0;
    FileTime time = 0;        // 0 when the date could not be read
    int kind = File;
    int mode = -1;            // permission bits (07777); -1 when the listing does not give them
};

struct ParsedListingLine {
    enum Kind {
        Entry,        // an entry of a known format
        NoEntry,      // a "total" line, a blank line, MLSD's own and parent folder
        Unknown,      // a line of no known format
    };
    Kind kind = Unknown;
    ListingEntry entry;
};

// One line (without its line end). Dates without a year take the year that puts them at most a day
// past today.
ParsedListingLine ClassifyListingLine(const QByteArray& line, const QDate& today = QDate::currentDate());
// The entry of a line; nullopt for a line that is no entry or of no known format.
std::optional<ListingEntry> ParseListingLine(const QByteArray& line, const QDate& today = QDate::currentDate());
