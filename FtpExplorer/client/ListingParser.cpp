// Parses the lines of FTP folder listings.
#include "FtpExplorer/client/ListingParser.h"

#include <QList>
#include <QTime>
#include <array>
#include <charconv>
#include <limits>
#include <cstring>

namespace {

struct Token {
    QByteArrayView text;
    qsizetype end;   // offset just past the token
};

// The first tokens of a line, as views into it (no copies: a listing has tens of thousands of lines).
struct Tokens {
    std::array<Token, 9> items;
    qsizetype count = 0;
    qsizetype size() const { return count; }
    const Token& operator[](qsizetype i) const { return items[static_cast<size_t>(i)]; }
};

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
    if (error != std::errc() || end != text.data() + text.size() || text.isEmpty() || value < 0)
        return std::nullopt;
    return value;
}

std::optional<int64_t> ParseSize(QByteArrayView text)
{
    return ParseNumber(text);
}

int MonthNumber(QByteArrayView text)
{
    static const std::array<const char*, 12> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    if (text.size() != 3)
        return 0;
    for (size_t i = 0; i < months.size(); ++i) {
        if (text.compare(QByteArrayView(months[i], 3), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// "H:mm" or "HH:mm".
bool ParseClock(QByteArrayView text, int& hour, int& minute)
{
    const qsizetype colon = text.indexOf(':');
    if (colon < 1 || colon > 2 || text.size() != colon + 3)
        return false;
    const std::optional<int64_t> h = ParseNumber(text.first(colon));
    const std::optional<int64_t> m = ParseNumber(text.sliced(colon + 1));
    if (!h || !m || *h > 23 || *m > 59)
        return false;
    hour = static_cast<int>(*h);
    minute = static_cast<int>(*m);
    return true;
}

// The name after the column that ends at the offset: UNIX lines put one space before it, so further
// spaces belong to the name; MS-DOS lines pad the column.
QByteArray NameAfter(const QByteArray& line, qsizetype offset, bool padded)
{
    if (offset < line.size() && (line[offset] == ' ' || line[offset] == '\t'))
        ++offset;
    while (padded && offset < line.size() && line[offset] == ' ')
        ++offset;
    return line.mid(offset);
}

// The permission bits of an "ls -l" mode column such as "-rwsr-xr-t"; -1 when it is not one.
int UnixModeBits(QByteArrayView column)
{
    if (column.size() < 10)
        return -1;
    static constexpr char Letters[] = "rwxrwxrwx";
    int mode = 0;
    for (int i = 0; i < 9; ++i) {
        const char c = column[i + 1];
        const int bit = 1 << (8 - i);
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

std::optional<ListingEntry> ParseUnix(const QByteArray& line, const QDate& today)
{
    const char typeLetter = line[0];
    if (!std::strchr("-dlDLbcps", typeLetter))
        return std::nullopt;
    const Tokens tokens = SplitTokens(line, 9);
    // Find "size month day time-or-year": owner and group columns vary between servers.
    for (qsizetype m = 2; m + 2 < tokens.size(); ++m) {
        const int month = MonthNumber(tokens[m].text);
        if (month == 0)
            continue;
        const std::optional<int64_t> size = ParseSize(tokens[m - 1].text);
        const std::optional<int64_t> dayNumber = ParseNumber(tokens[m + 1].text);
        if (!size || !dayNumber || *dayNumber > std::numeric_limits<int>::max())
            continue;
        const int day = static_cast<int>(*dayNumber);
        const QByteArrayView when = tokens[m + 2].text;
        int year = 0, hour = 0, minute = 0;
        if (when.contains(':')) {
            if (!ParseClock(when, hour, minute))
                continue;
            year = today.year();
            const QDate date(year, month, day);
            if (date.isValid() && date > today.addDays(1))
                --year;
        } else {
            const std::optional<int64_t> yearNumber = ParseNumber(when);
            if (!yearNumber || *yearNumber > std::numeric_limits<int>::max())
                continue;
            year = static_cast<int>(*yearNumber);
        }
        ListingEntry entry;
        entry.size = *size;
        entry.time = FileTimeFromDate(day, month, year, hour, minute);
        entry.name = NameAfter(line, tokens[m + 2].end, false);
        entry.mode = UnixModeBits(tokens[0].text);
        if (typeLetter == 'd' || typeLetter == 'D') {
            entry.kind = ListingEntry::Directory;
        } else if (typeLetter == 'l' || typeLetter == 'L') {
            entry.kind = ListingEntry::Link;
            const qsizetype arrow = entry.name.indexOf(" -> ");
            if (arrow >= 0)
                entry.name.truncate(arrow);
        }
        if (entry.name.isEmpty())
            return std::nullopt;
        return entry;
    }
    return std::nullopt;
}

// "01-31-20  03:04PM  <DIR>  name" or "01-31-2020  15:04  1234 name".
std::optional<ListingEntry> ParseDos(const QByteArray& line)
{
    const Tokens tokens = SplitTokens(line, 4);
    if (tokens.size() < 3)
        return std::nullopt;
    const QList<QByteArray> date = tokens[0].text.toByteArray().split('-');
    if (date.size() != 3)
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    const int month = date[0].toInt(&ok1);
    const int day = date[1].toInt(&ok2);
    int year = date[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return std::nullopt;
    if (date[2].size() <= 2)
        year += year < 70 ? 2000 : 1900;
    QByteArray clock = tokens[1].text.toByteArray().toUpper();
    const bool pm = clock.endsWith("PM");
    const bool am = clock.endsWith("AM");
    if (pm || am)
        clock.chop(2);
    int hour = 0, minute = 0;
    if (!ParseClock(clock, hour, minute))
        return std::nullopt;
    if (pm && hour < 12)
        hour += 12;
    if (am && hour == 12)
        hour = 0;
    if (tokens.size() < 4)
        return std::nullopt;
    ListingEntry entry;
    if (tokens[2].text.compare("<DIR>", Qt::CaseInsensitive) == 0) {
        entry.kind = ListingEntry::Directory;
    } else {
        const std::optional<int64_t> size = ParseSize(tokens[2].text.toByteArray().replace(',', ""));
        if (!size)
            return std::nullopt;
        entry.size = *size;
    }
    entry.time = FileTimeFromDate(day, month, year, hour, minute);
    entry.name = NameAfter(line, tokens[2].end, true);
    if (entry.name.isEmpty())
        return std::nullopt;
    return entry;
}

// "type=file;size=12;modify=20200131150405; name".
std::optional<ListingEntry> ParseMlsd(const QByteArray& line)
{
    const qsizetype space = line.indexOf("; ");
    if (space < 0)
        return std::nullopt;
    ListingEntry entry;
    entry.name = line.mid(space + 2);
    bool typed = false;
    for (const QByteArray& fact : line.left(space).split(';')) {
        const qsizetype eq = fact.indexOf('=');
        if (eq <= 0)
            return std::nullopt;
        const QByteArray key = fact.left(eq).toLower();
        const QByteArray value = fact.mid(eq + 1);
        if (key == "type") {
            typed = true;
            const QByteArray type = value.toLower();
            if (type == "cdir" || type == "pdir")
                return std::nullopt;
            if (type == "dir")
                entry.kind = ListingEntry::Directory;
            else if (type.startsWith("os.unix=slink") || type.startsWith("os.unix=symlink"))
                entry.kind = ListingEntry::Link;
        } else if (key == "unix.mode") {
            bool ok = false;
            const int mode = value.toInt(&ok, 8);
            entry.mode = ok && mode >= 0 && mode <= 07777 ? mode : -1;
        } else if (key == "size" || key == "sizd") {
            entry.size = ParseSize(value).value_or(0);
        } else if (key == "modify" && value.size() >= 14) {
            const QDate date = QDate::fromString(QString::fromLatin1(value.left(8)), QStringLiteral("yyyyMMdd"));
            entry.time = FileTimeFromDate(date.day(), date.month(), date.year(), value.mid(8, 2).toInt(),
                                          value.mid(10, 2).toInt());
        }
    }
    if (!typed || entry.name.isEmpty())
        return std::nullopt;
    return entry;
}

} // namespace

std::optional<ListingEntry> ParseListingLine(const QByteArray& rawLine, const QDate& today)
{
    QByteArray line = rawLine;
    while (line.endsWith('\r') || line.endsWith('\n'))
        line.chop(1);
    if (line.isEmpty() || line.startsWith("total "))
        return std::nullopt;
    if (line.contains('=') && line.contains("; ")) {
        if (std::optional<ListingEntry> entry = ParseMlsd(line))
            return entry;
    }
    if (line[0] >= '0' && line[0] <= '9')
        return ParseDos(line);
    return ParseUnix(line, today);
}
