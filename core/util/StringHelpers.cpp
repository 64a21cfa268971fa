// Split, replace, trim, escape, case-insensitive find and quoting.
#include "core/util/StringHelpers.h"

#include "core/util/ElideMiddle.h"

#include <QIODevice>
#include <QtEndian>

QString& ReplaceAll(QString& text, const QString& search, const QString& replacement)
{
    // An empty search matches at every position, so the loop below would not end.
    if (search.isEmpty())
        return text;
    qsizetype pos = 0;
    while ((pos = text.indexOf(search, pos)) >= 0) {
        text.replace(pos, search.size(), replacement);
        // Steps over the inserted text, so replacing "a" by "aa" ends.
        pos += replacement.size();
    }
    return text;
}

namespace {

// One body for QString and QByteArray. "a,,b" gives the fields 0-1 and 3-4; the empty one at 2 is
// skipped, and start ends at 5, past the size of 4.
template <typename Text, typename Char>
std::vector<Text> SplitSkippingEmpty(const Text& text, Char separator)
{
    std::vector<Text> parts;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(separator, start);
        if (end < 0)
            end = text.size();
        if (end > start)
            parts.push_back(text.mid(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool IsAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

char16_t FoldAscii(char16_t c)
{
    // Letters outside A to Z stay as they are, so FindNoCase compares them exactly.
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// Removes the run of c at the start (or end) of the text unless the text is made only of c.
void TrimRun(QString& text, QChar c, bool leading)
{
    qsizetype n = 0;
    if (leading) {
        while (n < text.size() && text[n] == c)
            ++n;
        if (n < text.size())
            text.remove(0, n);
    } else {
        while (n < text.size() && text[text.size() - 1 - n] == c)
            ++n;
        if (n < text.size())
            text.chop(n);
    }
}

} // namespace

std::vector<QString> SplitString(const QString& text, QChar separator)
{
    return SplitSkippingEmpty(text, separator);
}

std::vector<QByteArray> SplitStringA(const QByteArray& text, char separator)
{
    return SplitSkippingEmpty(text, separator);
}

QString EscapeString(const QString& text, bool escapeQuotes)
{
    QString out;
    // Room for two characters each; the four-character octal form may still make the string grow.
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\'':
        case u'"':
            if (escapeQuotes)
                out += u'\\';
            out += c;
            break;
        default:
            // Three digits padded with zeros, so a digit that follows in the text stays apart:
            // character 1 before "7" gives \0017.
            if (c.unicode() < 32)
                out += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

qsizetype UnescapeString(QString& text)
{
    // Works in place: each step reads one or two characters and writes one, so out never passes in
    // and no unread character is overwritten.
    qsizetype out = 0;
    for (qsizetype in = 0; in < text.size(); ++in) {
        QChar c = text[in];
        if (c == u'\\') {
            if (++in >= text.size())
                break;
            // Backslash, quotes and other characters fall through the tests below and are stored
            // without the backslash before them.
            c = text[in];
            if (c == u'n')
                c = u'\n';
            else if (c == u'r')
                c = u'\r';
            else if (c == u't')
                c = u'\t';
        }
        text[out++] = c;
    }
    text.truncate(out);
    return out;
}

qsizetype FindNoCase(const QString& text, const QString& pattern)
{
    // Needed for an empty pattern, which the loop would otherwise find at 0 in an empty text too.
    if (text.isEmpty())
        return -1;
    // The bound keeps start + k inside the text; a pattern longer than the text never enters the
    // loop.
    for (qsizetype start = 0; start + pattern.size() <= text.size(); ++start) {
        qsizetype k = 0;
        while (k < pattern.size() && FoldAscii(text[start + k].unicode()) == FoldAscii(pattern[k].unicode()))
            ++k;
        if (k == pattern.size())
            return start;
    }
    return -1;
}

void TrimLeadingBlanks(QString& text)
{
    // One pass for each character, in this order: blank, tab, blank, "x" loses the first blank and
    // then the tab, and keeps the second blank.
    TrimRun(text, u' ', true);
    TrimRun(text, u'\t', true);
}

void TrimTrailingBlanks(QString& text)
{
    TrimRun(text, u' ', false);
    TrimRun(text, u'\t', false);
}

void TrimRight(QByteArray& text)
{
    qsizetype end = text.size();
    while (end > 0 && IsAsciiSpace(text[end - 1]))
        --end;
    text.truncate(end);
}

QString MenuCaption(const QString& text)
{
    // Shortened before the doubling, so the limit counts the characters the user sees and the cut
    // cannot split a "&&" pair. The result may therefore be longer than kLongestMenuText.
    return ElideMiddle(text, kLongestMenuText).replace(u'&', QStringLiteral("&&"));
}

QString UserMenuCaption(const QString& text)
{
    return ElideMiddle(text, kLongestMenuText);
}

QString IntToWString(int value)
{
    return QString::number(value);
}

void QuoteIfContainsSpace(QString& text)
{
    // Only the blank counts; a text with tabs alone stays unquoted.
    if (text.contains(u' '))
        text = u'"' + text + u'"';
}

qint64 WriteFileString(QIODevice& file, const QString& text)
{
    // Two bytes for each UTF-16 unit, so a character outside the basic plane takes four. The low
    // byte comes first whatever the machine's own byte order.
    QByteArray bytes(text.size() * 2, '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), bytes.data() + 2 * i);
    file.write(bytes);
    return bytes.size();
}
