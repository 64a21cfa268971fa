// Parses the lines of FTP folder listings.
#include "FtpExplorer/client/ListingParser.h"

#include <QList>
#include <array>
#include <charconv>
#include <cstring>

namespace {

// Turns one raw listing line into an entry, with no state kept between lines. ClassifyListingLine
// strips the line end and picks one parser by the first characters of the line; ParseListingLine
// then keeps only real entries. The UNIX and MS-DOS parsers split the line into tokens that are
// views, so the line must outlive them. Names are cut from the line by a token's end offset, which
// keeps the spaces inside them. The date of today matters only for UNIX dates shown without a
// year.
struct Token {
    QByteArrayView text;
    qsizetype end;   // offset just past the token
};

// The first tokens of a line, as views into it (no copies: a listing has tens of thousands of lines).
struct Tokens {
    // The array bounds the limit passed to SplitTokens: a caller may ask for at most ten.
    std::array<Token, 10> items;
    qsizetype count = 0;
    qsizetype size() const { return count; }
    const Token& operator[](qsizetype i) const { return items[static_cast<size_t>(i)]; }
};

// Splits at runs of spaces and tabs and stops at the limit, so a long name is not scanned to its
// end.
Tokens SplitTokens(const QByteArray& line, qsizetype maxTokens)
{
    Tokens tokens;
    qsizetype i = 0;
    while (i < line.size() && tokens.count < maxTokens) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // Blanks at the end of the line leave start equal to i, and no empty token is stored.
        // UnixDateAt relies on this when it takes the front character of a token.
        if (i > start)
            tokens.items[static_cast<size_t>(tokens.count++)] = {QByteArrayView(line).sliced(start, i - start), i};
    }
    return tokens;
}

// A whole unsigned decimal number.
std::optional<int64_t> ParseNumber(QByteArrayView text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end is compared to refuse
    // "12a". It also reads a minus sign, hence the test for negative values, and reports a number
    // too large for 64 bits as an error.
    if (error != std::errc() || end != text.data() + text.size() || text.isEmpty() || value < 0)
        return std::nullopt;
    return value;
}

std::optional<int64_t> ParseSize(QByteArrayView text)
{
    return ParseNumber(text);
}

// Month names of the listings' languages (English first: by far the most common), lower case, in
// UTF-8; "6月" and "6월" are read apart.
int MonthNumber(QByteArrayView text)
{
    static const std::array<const char*, 12> english = {"jan", "feb", "mar", "apr", "may", "jun",
                                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    if (text.size() == 3) {
        for (size_t i = 0; i < english.size(); ++i) {
            if (text.compare(QByteArrayView(english[i], 3), Qt::CaseInsensitive) == 0)
                return static_cast<int>(i) + 1;
        }
    }
    // The length is in bytes, not letters. It lets long owner, group and file names drop out
    // before the table is searched.
    if (text.isEmpty() || text.size() > 8)
        return 0;
    if (text.front() >= '0' && text.front() <= '9') {
        for (const char* sign : {"\xe6\x9c\x88", "\xec\x9b\x94"}) {   // 月, 월
            if (text.endsWith(sign)) {
                // Each sign takes three bytes in UTF-8, so "12" and its sign make five bytes and
                // chopping three leaves "12".
                const std::optional<int64_t> month = ParseNumber(text.chopped(3));
                return month && *month >= 1 && *month <= 12 ? static_cast<int>(*month) : 0;
            }
        }
        return 0;
    }
    // Abbreviations may carry a dot: "janv." is looked up as "janv".
    if (text.endsWith('.'))
        text.chop(1);
    // Names spelled like an English one, such as the Spanish "mar", are found above and are not
    // repeated here. A name shared by several languages stands once.
    static const struct {
        const char* name;
        int month;
    } others[] = {
        // German, French, Spanish, Italian, Dutch, Portuguese.
        {"m\xc3\xa4r", 3}, {"mai", 5}, {"okt", 10}, {"dez", 12},
        {"janv", 1}, {"f\xc3\xa9vr", 2}, {"mars", 3}, {"avr", 4}, {"juin", 6}, {"juil", 7}, {"ao\xc3\xbbt", 8},
        {"sept", 9}, {"d\xc3\xa9" "c", 12},
        {"ene", 1}, {"abr", 4}, {"ago", 8}, {"dic", 12},
        {"gen", 1}, {"mag", 5}, {"giu", 6}, {"lug", 7}, {"set", 9}, {"ott", 10},
        {"mrt", 3}, {"mei", 5},
        {"fev", 2}, {"out", 10},
    };
    for (const auto& other : others) {
        if (text.compare(QByteArrayView(other.name), Qt::CaseInsensitive) == 0)
            return other.month;
    }
    return 0;
}

// "H:mm", "HH:mm", with or without ":ss" and a fraction of a second.
bool ParseClock(QByteArrayView text, int& hour, int& minute)
{
    const qsizetype colon = text.indexOf(':');
    // The hour has one or two digits and the minute exactly two. For "9:05:30.123" the colon is at
    // 1, the minute is "05" and the rest is ":30.123", whose seconds are checked to be a number
    // and then dropped.
    if (colon < 1 || colon > 2 || text.size() < colon + 3)
        return false;
    const QByteArrayView rest = text.sliced(colon + 3);
    if (!rest.isEmpty()) {
        // ":ss" and an optional ".fraction".
        if (rest.size() < 3 || rest[0] != ':' || !ParseNumber(rest.sliced(1, 2)) || (rest.size() > 3 && rest[3] != '.'))
            return false;
    }
    const std::optional<int64_t> h = ParseNumber(text.first(colon));
    const std::optional<int64_t> m = ParseNumber(text.sliced(colon + 1, 2));
    // The results are written only after this check, so a refused text leaves the caller's hour
    // and minute as they were.
    if (!h || !m || *h > 23 || *m > 59)
        return false;
    hour = static_cast<int>(*h);
    minute = static_cast<int>(*m);
    return true;
}

// "12:34" (year 0: a date of the last twelve months) or a year such as "2020".
bool ParseYearOrClock(QByteArrayView text, int& hour, int& minute, int& year)
{
    hour = minute = year = 0;
    if (text.contains(':'))
        return ParseClock(text, hour, minute);
    const std::optional<int64_t> number = ParseNumber(text);
    // Year 0 is refused because a year of 0 tells the caller that a clock was read.
    if (!number || *number < 1 || *number > 9999)
        return false;
    year = static_cast<int>(*number);
    return true;
}

// A day of the month, with the "." of German listings or the sign of Chinese, Japanese or Korean ones.
std::optional<int> ParseDay(QByteArrayView text)
{
    if (text.endsWith('.'))
        text.chop(1);
    else if (text.endsWith("\xe6\x97\xa5") || text.endsWith("\xec\x9d\xbc"))   // 日, 일
        text.chop(3);
    const std::optional<int64_t> day = ParseNumber(text);
    return day && *day >= 1 && *day <= 31 ? std::optional<int>(static_cast<int>(*day)) : std::nullopt;
}

// Three numbers split by one separator of the set: "2021-06-01", "01.06.2021", "06/01/21".
bool SplitDate(QByteArrayView text, const char* separators, std::array<int, 3>& parts, std::array<qsizetype, 3>& widths)
{
    // The widths go back with the numbers because the values alone do not tell "0020" from "20",
    // and callers use the width to find the year.
    qsizetype start = 0;
    char separator = 0;
    for (size_t i = 0; i < 3; ++i) {
        qsizetype end = start;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        const std::optional<int64_t> number = ParseNumber(text.sliced(start, end - start));
        if (!number || end - start > 4)
            return false;
        parts[i] = static_cast<int>(*number);
        widths[i] = end - start;
        if (i < 2) {
            // The second separator must equal the first, so "01-06/2021" is refused.
            if (end >= text.size() || !std::strchr(separators, text[end]) || (separator && text[end] != separator))
                return false;
            separator = text[end];
            start = end + 1;
        } else if (end != text.size()) {
            return false;
        }
    }
    return true;
}

// "YYYY-MM-DD" (or with "/"): the dates of "ls --time-style=long-iso" and its kin.
bool ParseIsoDate(QByteArrayView text, int& year, int& month, int& day)
{
    std::array<int, 3> parts{};
    std::array<qsizetype, 3> widths{};
    // Ten characters also fit "01-06-2021"; the first width of 4 is what proves that the year
    // comes first.
    if (text.size() != 10 || !SplitDate(text, "-/", parts, widths) || widths[0] != 4)
        return false;
    year = parts[0];
    month = parts[1];
    day = parts[2];
    return QDate(year, month, day).isValid();
}

// The year of a date shown without one: the last one that puts it at most a day past today.
int YearOfRecentDate(int month, int day, const QDate& today)
{
    int year = today.year();
    const QDate date(year, month, day);
    // With today at 2021-01-10, "Dec 31" would lie in the future and becomes 2020, while "Jan 11"
    // stays in 2021. The day of grace covers a server whose clock or time zone is ahead.
    if (date.isValid() && date > today.addDays(1))
        --year;
    return year;
}

// The name after the column that ends at the offset: UNIX lines put one space before it, so further
// spaces belong to the name; MS-DOS lines pad the column.
QByteArray NameAfter(const QByteArray& line, qsizetype offset, bool padded)
{
    // In a UNIX line two spaces after the date mean a name that begins with a space, so only one
    // separator is removed unless the column is padded.
    if (offset < line.size() && (line[offset] == ' ' || line[offset] == '\t'))
        ++offset;
    while (padded && offset < line.size() && line[offset] == ' ')
        ++offset;
    return line.mid(offset);
}

// The permission bits of an "ls -l" mode column such as "-rwsr-xr-t"; -1 when it is not one.
int UnixModeBits(QByteArrayView column)
{
    // The type letter and nine permission letters are needed; anything after them, such as the "+"
    // of an access list, is ignored.
    if (column.size() < 10)
        return -1;
    static constexpr char Letters[] = "rwxrwxrwx";
    int mode = 0;
    for (int i = 0; i < 9; ++i) {
        const char c = column[i + 1];
        const int bit = 1 << (8 - i);
        // The test for NUL is needed because strchr also finds the terminator of its string. A
        // small "s" or "t" includes the execute bit, a capital one means the special bit without
        // it: "-rwsr-xr-t" gives octal 5755.
        const bool special = i % 3 == 2 && c != '\0' && std::strchr(i == 8 ? "tT" : "sS", c);
        if (c == Letters[i] || (special && (c == 's' || c == 't')))
            mode |= bit;
        else if (c != '-' && !special)
            return -1;
        if (special)
            mode |= i == 2 ? 04000 : i == 5 ? 02000 : 01000;
    }
    return mode;
}

// The size and date columns of a UNIX line, found at the token that starts the date.
struct UnixColumns {
    int64_t size = 0;
    FileTime time = 0;
    qsizetype end = 0;   // just past the last date column
};

bool IsTimeZone(QByteArrayView text)
{
    return text.size() == 5 && (text[0] == '+' || text[0] == '-') && ParseNumber(text.sliced(1));
}

// Tries to read a date that starts at token m, with the size before it. m must be at least 1,
// since the token before is read at once. A nullopt only means that the date does not start here,
// and the caller moves on to the next token.
std::optional<UnixColumns> UnixDateAt(const Tokens& tokens, qsizetype m, const QDate& today)
{
    const QByteArrayView text = tokens[m].text;
    // Every form has a number (the size, or a day) just before: owner and group columns go by quickly.
    const char before = tokens[m - 1].text.front();
    if (before < '0' || before > '9')
        return std::nullopt;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    UnixColumns columns;
    // "2021-06-01 12:34" (long-iso), "2021-06-01 12:34:56.000000000 +0200" (full-iso), "2021-06-01" (iso,
    // older files).
    if (ParseIsoDate(text, year, month, day)) {
        const std::optional<int64_t> size = ParseSize(tokens[m - 1].text);
        if (!size)
            return std::nullopt;
        columns.size = *size;
        columns.end = tokens[m].end;
        if (m + 1 < tokens.size() && ParseClock(tokens[m + 1].text, hour, minute)) {
            columns.end = tokens[m + 1].end;
            // The zone is taken as a column so that the name does not begin with "+0200".
            if (m + 2 < tokens.size() && IsTimeZone(tokens[m + 2].text))
                columns.end = tokens[m + 2].end;
        }
        columns.time = FileTimeFromDate(day, month, year, hour, minute);
        return columns;
    }
    // "06-01 12:34": iso, recent files.
    if (text.size() == 5 && text[2] == '-' && m + 1 < tokens.size() && ParseClock(tokens[m + 1].text, hour, minute)) {
        const std::optional<int64_t> size = ParseSize(tokens[m - 1].text);
        const std::optional<int64_t> monthNumber = ParseNumber(text.first(2));
        const std::optional<int> dayNumber = ParseDay(text.sliced(3));
        if (!size || !monthNumber || !dayNumber || *monthNumber < 1 || *monthNumber > 12)
            return std::nullopt;
        columns.size = *size;
        columns.end = tokens[m + 1].end;
        month = static_cast<int>(*monthNumber);
        // This form has no year, so it is chosen from today's date.
        columns.time = FileTimeFromDate(*dayNumber, month, YearOfRecentDate(month, *dayNumber, today), hour, minute);
        return columns;
    }
    month = MonthNumber(text);
    if (month == 0)
        return std::nullopt;
    // "size month day time-or-year", or "size day. month time-or-year" as German listings have it.
    std::optional<int64_t> size;
    std::optional<int> dayNumber;
    // Stays -1 when too few tokens follow the month. The size is then empty as well, and the
    // condition below stops before it would use -1 as an index.
    qsizetype when = -1;
    if (m + 2 < tokens.size()) {
        size = ParseSize(tokens[m - 1].text);
        dayNumber = ParseDay(tokens[m + 1].text);
        when = m + 2;
    }
    // The second order is tried only when the first does not fit. In "1234 31. Jan 12:34" the
    // token before the month, "31.", is no size, so the size is taken two tokens back and the day
    // one back. m must be at least 3 so that the size is not looked for in the mode column.
    if ((!size || !dayNumber || !ParseYearOrClock(tokens[when].text, hour, minute, year)) && m >= 3
        && m + 1 < tokens.size()) {
        size = ParseSize(tokens[m - 2].text);
        dayNumber = ParseDay(tokens[m - 1].text);
        when = m + 1;
    }
    if (!size || !dayNumber || !ParseYearOrClock(tokens[when].text, hour, minute, year))
        return std::nullopt;
    // Year 0 means that a clock stood in place of the year.
    if (year == 0)
        year = YearOfRecentDate(month, *dayNumber, today);
    columns.size = *size;
    columns.end = tokens[when].end;
    columns.time = FileTimeFromDate(*dayNumber, month, year, hour, minute);
    return columns;
}

std::optional<ListingEntry> ParseUnix(const QByteArray& line, const QDate& today)
{
    // The line must not be empty; ClassifyListingLine has already dropped blank ones.
    const char typeLetter = line[0];
    if (!std::strchr("-dlDLbcps", typeLetter))
        return std::nullopt;
    const Tokens tokens = SplitTokens(line, 10);
    // Find the size and date columns: owner and group columns vary between servers.
    for (qsizetype m = 2; m + 1 < tokens.size(); ++m) {
        const std::optional<UnixColumns> columns = UnixDateAt(tokens, m, today);
        if (!columns)
            continue;
        ListingEntry entry;
        entry.size = columns->size;
        entry.time = columns->time;
        entry.name = NameAfter(line, columns->end, false);
        entry.mode = UnixModeBits(tokens[0].text);
        if (typeLetter == 'd' || typeLetter == 'D') {
            entry.kind = ListingEntry::Directory;
        } else if (typeLetter == 'l' || typeLetter == 'L') {
            entry.kind = ListingEntry::Link;
            // Only links are split, at the first arrow; a plain file called "a -> b" keeps its
            // whole name.
            const qsizetype arrow = entry.name.indexOf(" -> ");
            if (arrow >= 0) {
                entry.target = entry.name.mid(arrow + 4);
                entry.name.truncate(arrow);
            }
        }
        if (entry.name.isEmpty())
            return std::nullopt;
        return entry;
    }
    return std::nullopt;
}

// "01-31-20  03:04PM  <DIR>  name", "01-31-2020  15:04  1234 name", "2002-09-02  10:15  <DIR>  name",
// "31.01.2020  15:04  1234 name"; the time column may be missing.
std::optional<ListingEntry> ParseDos(const QByteArray& line)
{
    // Four tokens are enough: date, clock, size or <DIR>, and the first word of the name. The full
    // name is cut from the line later.
    const Tokens tokens = SplitTokens(line, 4);
    if (tokens.size() < 3)
        return std::nullopt;
    std::array<int, 3> parts{};
    std::array<qsizetype, 3> widths{};
    if (!SplitDate(tokens[0].text, "-/.", parts, widths))
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    // A four-digit first number means year, month, day; dots mean day, month, year; other dates
    // are read as month, day, year. So "01-31-20" is January 31 and "31.01.2020" is the same day.
    if (widths[0] == 4) {
        year = parts[0];
        month = parts[1];
        day = parts[2];
    } else if (tokens[0].text.contains('.')) {
        day = parts[0];
        month = parts[1];
        year = parts[2];
    } else {
        month = parts[0];
        day = parts[1];
        year = parts[2];
    }
    // A year of one or two digits is put between 1970 and 2069: 69 becomes 2069 and 70 becomes
    // 1970.
    if (widths[0] != 4 && widths[2] <= 2)
        year += year < 70 ? 2000 : 1900;
    QByteArray clock = tokens[1].text.toByteArray().toUpper();
    const bool pm = clock.endsWith("PM");
    const bool am = clock.endsWith("AM");
    if (pm || am)
        clock.chop(2);
    int hour = 0, minute = 0;
    qsizetype column = 2;
    if (!ParseClock(clock, hour, minute)) {
        // A second token that is no clock is taken for the size or <DIR>, as the time may be
        // missing. With a colon or an AM/PM ending it is a broken clock, and the line is refused.
        if (pm || am || clock.contains(':'))
            return std::nullopt;
        column = 1;
    }
    // 03:04PM becomes 15:04, 12:30PM stays 12:30 and 12:30AM becomes 0:30.
    if (pm && hour < 12)
        hour += 12;
    if (am && hour == 12)
        hour = 0;
    // At least one token must follow the size column, or there is no name.
    if (tokens.size() < column + 2)
        return std::nullopt;
    ListingEntry entry;
    if (tokens[column].text.compare("<DIR>", Qt::CaseInsensitive) == 0) {
        entry.kind = ListingEntry::Directory;
    } else {
        // Commas and dots group the digits here: "1,234,567" is read as 1234567.
        const std::optional<int64_t> size = ParseSize(tokens[column].text.toByteArray().replace(',', "").replace('.', ""));
        if (!size)
            return std::nullopt;
        entry.size = *size;
    }
    entry.time = FileTimeFromDate(day, month, year, hour, minute);
    // A time of 0 counts as no valid date and drops the line, whereas ParseUnix keeps its entry.
    if (entry.time == 0)
        return std::nullopt;
    entry.name = NameAfter(line, tokens[column].end, true);
    if (entry.name.isEmpty())
        return std::nullopt;
    return entry;
}

// "type=file;size=12;modify=20200131150405; name", the last ";" missing on some servers.
ParsedListingLine ParseMlsd(const QByteArray& line)
{
    ParsedListingLine parsed;
    // The first space ends the facts. Everything after it is the name, further spaces included.
    const qsizetype space = line.indexOf(' ');
    if (space <= 0)
        return parsed;
    ListingEntry& entry = parsed.entry;
    entry.name = line.mid(space + 1);
    // A line that never states its type is not reported as an entry, even when its other facts
    // were read.
    bool typed = false;
    for (const QByteArray& fact : line.left(space).split(';')) {
        if (fact.isEmpty())
            continue;
        const qsizetype eq = fact.indexOf('=');
        if (eq <= 0)
            return parsed;
        const QByteArray key = fact.left(eq).toLower();
        const QByteArray value = fact.mid(eq + 1);
        if (key == "type") {
            typed = true;
            const QByteArray type = value.toLower();
            // These are the listed folder itself and its parent, which are recognised but are no
            // entries of the listing.
            if (type == "cdir" || type == "pdir") {
                parsed.kind = ParsedListingLine::NoEntry;
                return parsed;
            }
            if (type == "dir") {
                entry.kind = ListingEntry::Directory;
            } else if (type.startsWith("os.unix=slink") || type.startsWith("os.unix=symlink")) {
                entry.kind = ListingEntry::Link;
                // The target comes from the value in its original case; the lowered copy serves
                // only the comparison.
                const qsizetype colon = value.indexOf(':');
                if (colon >= 0)
                    entry.target = value.mid(colon + 1);
            }
        } else if (key == "unix.mode") {
            bool ok = false;
            const int mode = value.toInt(&ok, 8);
            // The mode is octal, so "0755" gives 493. A value that is no octal number or exceeds
            // 07777 is stored as -1, the same mark UnixModeBits uses.
            entry.mode = ok && mode >= 0 && mode <= 07777 ? mode : -1;
        } else if (key == "size" || key == "sizd") {
            entry.size = ParseSize(value).value_or(0);
        } else if (key == "modify" && value.size() >= 14) {
            // For "20200131150405" the date is the first eight digits, the hour "15" and the
            // minute "04". Seconds and a fraction are not used.
            const QDate date = QDate::fromString(QString::fromLatin1(value.left(8)), QStringLiteral("yyyyMMdd"));
            entry.time = FileTimeFromDate(date.day(), date.month(), date.year(), value.mid(8, 2).toInt(),
                                          value.mid(10, 2).toInt());
        }
    }
    if (typed && !entry.name.isEmpty())
        parsed.kind = ParsedListingLine::Entry;
    return parsed;
}

// EPLF: "+i8388621.48594,m825718503,r,s280,\tdjb.html"; "/" marks a folder.
std::optional<ListingEntry> ParseEplf(const QByteArray& line)
{
    const qsizetype tab = line.indexOf('\t');
    if (tab < 1)
        return std::nullopt;
    ListingEntry entry;
    entry.name = line.mid(tab + 1);
    // The "+" is left out, and the comma before the tab gives an empty fact that is skipped. The
    // example above yields size 280 and a time from 825718503 seconds; facts not tested here, such
    // as "r", are passed over.
    for (const QByteArray& fact : line.mid(1, tab - 1).split(',')) {
        if (fact.isEmpty())
            continue;
        if (fact == "/") {
            entry.kind = ListingEntry::Directory;
        } else if (fact[0] == 's') {
            entry.size = ParseSize(QByteArrayView(fact).sliced(1)).value_or(0);
        } else if (fact[0] == 'm') {
            if (const std::optional<int64_t> seconds = ParseNumber(QByteArrayView(fact).sliced(1)))
                entry.time = FileTimeFromUnix(*seconds);
        } else if (fact.startsWith("up")) {
            bool ok = false;
            const int mode = fact.mid(2).toInt(&ok, 8);
            entry.mode = ok && mode >= 0 && mode <= 07777 ? mode : -1;
        }
    }
    if (entry.name.isEmpty())
        return std::nullopt;
    return entry;
}

} // namespace

ParsedListingLine ClassifyListingLine(const QByteArray& rawLine, const QDate& today)
{
    QByteArray line = rawLine;
    // Only line ends are removed, since other blanks at the end may belong to a name.
    while (line.endsWith('\r') || line.endsWith('\n'))
        line.chop(1);
    ParsedListingLine parsed;
    if (line.trimmed().isEmpty() || line.startsWith("total ")) {
        parsed.kind = ParsedListingLine::NoEntry;
        return parsed;
    }
    const qsizetype space = line.indexOf(' ');
    const qsizetype equals = line.indexOf('=');
    // This test comes before the others because a fact such as "size=" or "perm=" starts with a
    // letter that ParseUnix accepts as a file type.
    if (equals > 0 && (space < 0 || equals < space))
        return ParseMlsd(line);
    std::optional<ListingEntry> entry;
    if (line[0] == '+')
        entry = ParseEplf(line);
    else if (line[0] >= '0' && line[0] <= '9')
        entry = ParseDos(line);
    else
        entry = ParseUnix(line, today);
    if (entry) {
        parsed.kind = ParsedListingLine::Entry;
        parsed.entry = std::move(*entry);
    }
    return parsed;
}

std::optional<ListingEntry> ParseListingLine(const QByteArray& line, const QDate& today)
{
    ParsedListingLine parsed = ClassifyListingLine(line, today);
    // Lines that carry no entry, such as "total 12", and lines that no parser understood both
    // become nullopt; a caller that must tell them apart needs ClassifyListingLine.
    if (parsed.kind != ParsedListingLine::Entry)
        return std::nullopt;
    return std::move(parsed.entry);
}
