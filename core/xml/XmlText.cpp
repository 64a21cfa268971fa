// UTF-8/UTF-16 conversion that keeps surrogates, and the ASCII escaping of written values.
#include "core/xml/XmlText.h"

#include <cstdio>

namespace Xml {

namespace {

// Converts text between UTF-16 and UTF-8 and escapes UTF-8 into ASCII for XML. NextCodePoint
// decodes for every reader of UTF-8 here: FromUtf8 splits its results into UTF-16 units, the two
// escapers first join surrogate pairs, and KeepsBytes inspects each result itself. A lone
// surrogate survives conversion both ways, but the escapers drop it with the other characters XML
// 1.0 forbids. Malformed input never stops a conversion; it becomes U+FFFD.
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Decodes one code point at pos and advances pos; surrogate code points in three-byte form are accepted.
char32_t NextCodePoint(std::string_view bytes, size_t& pos)
{
    // The caller must keep pos inside bytes, since the lead byte is read unchecked. Where char is
    // signed, a byte such as 0xE2 would be negative without the cast.
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    // The smallest value that needs this length. It exposes overlong forms: C0 80 decodes to 0,
    // which is below 0x80 and so is refused.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2; value = lead & 0x1F; minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3; value = lead & 0x0F; minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4; value = lead & 0x07; minimum = 0x10000;
    } else {
        // A stray continuation byte or an impossible lead. Each failure here moves pos on by one
        // byte, so the callers' loops always end.
        ++pos;
        return kReplacement;
    }
    if (pos + static_cast<size_t>(length) > bytes.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char c = at(pos + static_cast<size_t>(i));
        if (!IsContinuation(c)) {
            // Only the lead is consumed, so the byte that broke the sequence is decoded on its
            // own: E2 41 gives U+FFFD and then "A".
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (c & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF) {
        ++pos;
        return kReplacement;
    }
    pos += static_cast<size_t>(length);
    return value;
}

// Calls sink with each UTF-16 code unit of the UTF-8 text.
template <typename Sink>
void ForEachCodeUnit(std::string_view utf8, Sink sink)
{
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, pos);
        // U+1F600 less 0x10000 is 0xF600, whose upper bits give D83D and lower ten bits DE00. A
        // surrogate is below the limit and passes as a single unit.
        if (cp >= 0x10000) {
            sink(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            sink(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            sink(static_cast<char16_t>(cp));
        }
    }
}

// Calls sink with each code point of the UTF-8 text; a surrogate pair in three-byte form joins into one,
// a lone surrogate comes as it is.
template <typename Sink>
void ForEachCodePoint(std::string_view utf8, Sink sink)
{
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = NextCodePoint(utf8, pos);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // The look-ahead works on a copy of the position. Unless a low surrogate follows, pos
            // stays put and the next character is decoded again in its own round; at the end of
            // the text, 0 stands for "no low surrogate".
            size_t next = pos;
            const char32_t low = next < utf8.size() ? NextCodePoint(utf8, next) : 0;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                pos = next;
            }
        }
        sink(cp);
    }
}

// What XML 1.0 allows in a document, also as a reference: tab, line feed, carriage return and every
// character from the blank up, except surrogates, U+FFFE and U+FFFF.
bool IsXmlCharacter(char32_t cp)
{
    return cp == 0x09 || cp == 0x0A || cp == 0x0D || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD)
        || (cp >= 0x10000 && cp <= 0x10FFFF);
}

void AppendReference(std::string& out, char32_t cp)
{
    // The longest reference, "&#x10FFFF;", takes 11 bytes with its terminator. Shorter numbers are
    // padded to four digits, as in "&#x00E9;".
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "&#x%04X;", static_cast<unsigned>(cp));
    out += buffer;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Lone surrogates take this branch too: D800 becomes ED A0 80, which NextCodePoint
        // accepts.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string ToUtf8(QStringView text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            AppendUtf8(out, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

QString FromUtf8(std::string_view bytes)
{
    QString out;
    // Enough for any input, since no byte yields more than one unit; four bytes give at most a
    // pair.
    out.reserve(static_cast<qsizetype>(bytes.size()));
    ForEachCodeUnit(bytes, [&](char16_t unit) { out.append(QChar(unit)); });
    return out;
}

std::string EscapeValue(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 4);
    ForEachCodePoint(utf8, [&](char32_t cp) {
        switch (cp) {
        case U'&': out += "&amp;"; break;
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        case U'"': out += "&quot;"; break;
        case U'\'': out += "&apos;"; break;
        default:
            // Dropped altogether, because XML 1.0 forbids such a character even as a reference.
            if (!IsXmlCharacter(cp))
                break;
            // Below 32 only tab, line feed and carriage return get this far. As references they
            // survive in an attribute, where an XML processor would turn the literal characters
            // into blanks.
            if (cp < 32 || cp >= 127)
                AppendReference(out, cp);
            else
                out += static_cast<char>(cp);
        }
    });
    return out;
}

bool KeepsBytes(std::string_view bytes)
{
    constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t start = pos;
        const char32_t cp = NextCodePoint(bytes, pos);
        // U+FFFD can be genuine or stand for a malformed byte. The bytes consumed tell them apart:
        // EF BF BD for the real character, a single byte for a failure.
        if (cp == kReplacement && bytes.substr(start, pos - start) != kReplacementBytes)
            return false;
        // Surrogates are refused even in pairs, because the escapers would join such six bytes
        // into one code point, which takes four bytes in UTF-8.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || !IsXmlCharacter(cp))
            return false;
    }
    return true;
}

// Markup characters, quotes, tabs and line ends pass through unchanged, unlike in EscapeValue, so
// text that already holds tags and references keeps them.
std::string EscapeNonAscii(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    ForEachCodePoint(utf8, [&](char32_t cp) {
        if (!IsXmlCharacter(cp))
            return;
        if (cp >= 127)
            AppendReference(out, cp);
        else
            out += static_cast<char>(cp);
    });
    return out;
}

} // namespace Xml
