// How the hex tools turn typed text into bytes and bytes into text.
#include "editing/hex/HexDataType.h"

#include "core/util/Log.h"

#include <QStringList>

#include <algorithm>

namespace {

// Converts between typed text, raw bytes and displayed text for each hex data type. Numbers pass
// through bytes in little-endian order; for big-endian display the caller swaps the bytes
// separately, as ConvertTexts does when it parses text in one type and rewrites it in another.
// Capacities bound the output in both directions, in bytes when parsing and in characters when
// formatting. The pattern history stores bytes rather than text, so the same entries can be shown
// in any type.
bool IsSeparator(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Relies on the order of the enumerators. One-byte types need no swap, so it does not matter to
// ConvertTexts whether they fall in the range.
bool IsNumberType(int type)
{
    return type >= HexUInt16 && type <= HexInt32;
}

// One number of the type from little-endian bytes, in its text form.
QString NumberText(const char* unit, int type)
{
    // Going through unsigned char keeps a byte of 0x80 or more from spreading its sign over the
    // higher bytes. The bytes FE FF make 0xFFFE, which is 65534 as HexUInt16 and -2 as HexInt16.
    const auto byte = [unit](int i) { return static_cast<quint32>(static_cast<unsigned char>(unit[i])); };
    switch (type) {
    case HexUInt8: return QString::number(byte(0));
    case HexInt8: return QString::number(static_cast<qint8>(byte(0)));
    case HexUInt16: return QString::number(static_cast<quint16>(byte(0) | byte(1) << 8));
    case HexInt16: return QString::number(static_cast<qint16>(byte(0) | byte(1) << 8));
    case HexUInt32: return QString::number(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    default: return QString::number(static_cast<qint32>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24));
    }
}

} // namespace

namespace HexData {

int BytesPerNumber(int type)
{
    switch (type) {
    case HexUInt16:
    case HexInt16: return 2;
    case HexUInt32:
    case HexInt32: return 4;
    default: return 1;
    }
}

// Separators and commas end a run of digits, and an odd digit at the end of a run becomes the high
// half of its byte: "1 23 ABC" gives 10 23 AB C0. A character that is neither digit nor separator
// discards everything, while reaching the capacity keeps what was read. Empty input returns false.
bool ParseHexPairs(const QString& text, QByteArray& bytes, int capacity)
{
    bytes.clear();
    qsizetype i = 0;
    while (i < text.size()) {
        if (IsSeparator(text[i]) || text[i] == u',') {
            ++i;
            continue;
        }
        if (HexDigit(text[i]) < 0 || bytes.size() >= capacity) {
            if (HexDigit(text[i]) < 0)
                bytes.clear();
            return !bytes.isEmpty();
        }
        // A run of digits, two to a byte.
        while (i < text.size() && HexDigit(text[i]) >= 0 && bytes.size() < capacity) {
            const int high = HexDigit(text[i++]);
            const int low = i < text.size() && HexDigit(text[i]) >= 0 ? HexDigit(text[i++]) : 0;
            bytes.append(static_cast<char>(high << 4 | low));
        }
        while (i < text.size() && HexDigit(text[i]) >= 0)
            ++i; // past the capacity
    }
    return !bytes.isEmpty();
}

// Reads numbers until the text ends or another whole number would not fit; the rest is then
// ignored and the result is still true. On false, bytes may hold the numbers read so far, which
// TextToBytes clears.
bool ParseNumberList(const QString& text, int width, QByteArray& bytes, int capacity)
{
    bytes.clear();
    qsizetype i = 0;
    while (i < text.size() && bytes.size() + width <= capacity) {
        while (i < text.size() && (IsSeparator(text[i]) || text[i] == u','))
            ++i;
        if (i == text.size())
            break;
        int minus = 0;
        // Signs may be repeated, and an odd count of minuses negates: "--5" is 5.
        while (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
            minus += text[i++] == u'-' ? 1 : 0;
        // isDigit also accepts digits of other scripts, which HexDigit cannot read, so only ASCII
        // passes.
        if (i == text.size() || !text[i].isDigit() || text[i].unicode() > 0x7F)
            return false;
        int base = 10;
        if (text[i] == u'0' && i + 1 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
            base = 16;
            i += 2;
        } else if (text[i] == u'0' && i + 1 < text.size() && (text[i + 1] == u'b' || text[i + 1] == u'B')) {
            base = 2;
            i += 2;
        }
        quint32 value = 0;
        while (i < text.size()) {
            const int digit = HexDigit(text[i]);
            if (digit < 0 || digit >= base)
                break;
            // Unsigned arithmetic wraps at 32 bits, and the loop below keeps only the low width
            // bytes: "300" with width 1 is 0x12C and stores 2C.
            value = value * static_cast<quint32>(base) + static_cast<quint32>(digit);
            ++i;
        }
        // Negating in unsigned arithmetic gives the two's complement pattern: "-1" with width 2
        // stores FF FF.
        if (minus % 2 == 1)
            value = 0U - value;
        for (int b = 0; b < width; ++b)
            bytes.append(static_cast<char>(value >> (8 * b) & 0xFF));
    }
    return true;
}

bool TextToBytes(const QString& text, int type, QByteArray& bytes, int capacity)
{
    bytes.clear();
    switch (type) {
    case HexBytes:
        for (const QChar c : text) {
            // Stricter than ParseHexPairs, which would skip a comma; here a comma is refused with
            // the message.
            if (HexDigit(c) < 0 && !IsSeparator(c)) {
                ShowMessageText(MessageInformation, QStringLiteral("The string is not in Hex format!"));
                return false;
            }
        }
        return ParseHexPairs(text, bytes, capacity);
    case HexAnsiText:
        bytes = text.toUtf8().left(capacity);
        return !bytes.isEmpty();
    case HexUnicodeText:
        for (const QChar c : text) {
            // Only whole UTF-16 units are written, low byte first: "A" becomes 41 00.
            if (bytes.size() + 2 > capacity)
                break;
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
        return !bytes.isEmpty();
    case HexUInt8:
    case HexInt8:
    case HexUInt16:
    case HexInt16:
    case HexUInt32:
    case HexInt32:
        if (!ParseNumberList(text, BytesPerNumber(type), bytes, capacity)) {
            bytes.clear();
            return false;
        }
        return !bytes.isEmpty();
    default:
        return false;
    }
}

bool BytesToText(const QByteArray& bytes, int type, QString& text, int capacity)
{
    text.clear();
    switch (type) {
    case HexBytes:
        // Each byte takes two digits and a space. The last space is chopped afterwards, so the
        // text stays below the capacity. On failure the text is left empty.
        if (capacity < 3 * bytes.size())
            return false;
        for (const char b : bytes)
            text += QStringLiteral("%1 ").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0'));
        text.chop(1);
        return true;
    case HexAnsiText: {
        const QString converted = QString::fromUtf8(bytes.left(capacity - 1));
        if (converted.size() > capacity / 2)
            return false;
        text = converted;
        return true;
    }
    case HexUnicodeText:
        // An odd last byte is dropped, and text beyond the capacity is cut while the result stays
        // true.
        for (qsizetype i = 0; i + 1 < bytes.size() && text.size() + 1 < capacity; i += 2)
            text += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
        return true;
    case HexUInt8:
    case HexInt8:
    case HexUInt16:
    case HexInt16:
    case HexUInt32:
    case HexInt32: {
        const int width = BytesPerNumber(type);
        for (qsizetype i = 0; i < bytes.size(); i += width) {
            // The zeros complete a last number that has too few bytes: a single 05 left over for
            // HexUInt16 reads as 5.
            char unit[4] = {};
            std::copy_n(bytes.constData() + i, std::min<qsizetype>(width, bytes.size() - i), unit);
            const QString number = NumberText(unit, type);
            // Unlike the hex form, a failure here leaves the numbers that did fit in text.
            if (text.size() + number.size() + 1 > capacity) {
                text.chop(1);
                return false;
            }
            text += number + u' ';
        }
        text.chop(1);
        return true;
    }
    default:
        return false;
    }
}

// Reverses each whole group of width bytes; leftover bytes at the end stay as they are. With width
// 2, 01 02 03 04 05 becomes 02 01 04 03 05.
void SwapByteOrder(QByteArray& bytes, int width)
{
    if (width != 2 && width != 4)
        return;
    for (qsizetype i = 0; i + width <= bytes.size(); i += width)
        std::reverse(bytes.begin() + i, bytes.begin() + i + width);
}

// Stops at the first character that is not a hex digit, so empty text gives 0. Beyond 16 digits
// the earliest ones are shifted out.
quint64 HexToInt(const QString& text)
{
    quint64 value = 0;
    for (const QChar c : text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            break;
        value = value << 4 | static_cast<quint64>(digit);
    }
    return value;
}

qint64 DecimalToInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    // Too many digits stop at the largest value rather than overflow.
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        // The test comes before the multiplication, so nothing overflows. 9223372036854775807 is
        // still reached exactly; a final 8 instead stops at that same value. Negating it
        // afterwards cannot overflow either.
        value = value > (INT64_MAX - digit) / 10 ? INT64_MAX : value * 10 + digit;
    }
    return negative ? -value : value;
}

// Zero alone is padded, to the eleven digits that the largest value, 37777777777, takes; 8 gives
// "10".
QString ToOctalText(quint32 value)
{
    return value == 0 ? QStringLiteral("00000000000") : QString::number(value, 8);
}

bool ConvertTexts(QString& findText, QString& replaceText, int oldType, bool oldLittleEndian, int newType,
                  bool newLittleEndian)
{
    QString* texts[] = {&findText, &replaceText};
    QByteArray parsed[2];
    // Both texts are parsed before either is rewritten, so a failure in the second leaves the
    // first unchanged too. Empty texts are skipped because TextToBytes reports them as failures.
    for (int i = 0; i < 2; ++i) {
        if (texts[i]->isEmpty())
            continue;
        if (!TextToBytes(*texts[i], oldType, parsed[i]))
            return false;
        // The first swap puts the parsed bytes in the old type's real order, the second prepares
        // them for BytesToText, which reads little-endian. "258" as big-endian HexUInt16 parses to
        // 02 01, is swapped to 01 02 and shows as "01 02" in HexBytes.
        if (IsNumberType(oldType) && !oldLittleEndian)
            SwapByteOrder(parsed[i], BytesPerNumber(oldType));
        if (IsNumberType(newType) && !newLittleEndian)
            SwapByteOrder(parsed[i], BytesPerNumber(newType));
    }
    for (int i = 0; i < 2; ++i) {
        if (!texts[i]->isEmpty())
            BytesToText(parsed[i], newType, *texts[i], 2047);
    }
    return true;
}

} // namespace HexData

void HexPatternHistory::Push(const QByteArray& pattern)
{
    // Cut before comparing, so patterns that differ only past the limit count as the same entry.
    const QByteArray entry = pattern.left(HexData::kMaxPatternBytes);
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), entry), m_entries.end());
    m_entries.insert(m_entries.begin(), entry);
    // Push adds one entry at a time, so removing one is enough to stay within the capacity.
    if (m_entries.size() > static_cast<std::size_t>(kCapacity))
        m_entries.pop_back();
}

QStringList HexPatternHistory::Texts(int type) const
{
    QStringList texts;
    for (const QByteArray& entry : m_entries) {
        QString text;
        // The result is ignored so that each entry keeps its place: texts and entries share their
        // indices, newest first.
        HexData::BytesToText(entry, type, text, 2047);
        texts.append(text);
    }
    return texts;
}
