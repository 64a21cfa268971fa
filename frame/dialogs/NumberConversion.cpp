// Reading and writing the converter's five fields.
#include "frame/dialogs/NumberConversion.h"

#include <limits>

namespace NumberConversion {

namespace {

// Converts one 32-bit value between a character and four number notations without touching any
// widget. The typed text is first checked character by character, then read as a value, and that
// value is written out again for the other fields. This table names the codes 0 to 32, indexed by
// the code itself.
constexpr const char* kControlNames[33] = {
    "NULL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "TAB", "LF",  "VT",  "FF",  "CR",  "SO", "SI",   "DLE",
    "DC1",  "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS",  "GS",  "RS", "US", "Space",
};

// Ascii falls to 0, which is no usable base; both callers deal with Ascii before they ask.
int BaseOf(Field field)
{
    switch (field) {
    case Dec: return 10;
    case Hex: return 16;
    case Oct: return 8;
    case Bin: return 2;
    default: return 0;
    }
}

} // namespace

bool IsValid(Field field, const QString& text)
{
    if (field == Ascii)
        return true;
    const int base = BaseOf(field);
    for (const QChar c : text) {
        // isDigit also accepts digits of other scripts, hence the limit to codes below 128.
        // Letters count in base 16 alone: F becomes 15, while G gives -1. The test against the
        // base then refuses a 9 in octal.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                          : base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f' ? c.toLower().unicode() - 'a' + 10
                                                                                       : -1;
        if (digit < 0 || digit >= base)
            return false;
    }
    return true;
}

quint32 ValueOf(Field field, const QString& text)
{
    if (text.isEmpty())
        return 0;
    if (field == Ascii)
        return text.at(0).unicode();
    bool ok = false;
    // Reading into 64 bits lets a number just past the range be seen and clamped: 4294967296
    // becomes 4294967295.
    const qulonglong value = text.toULongLong(&ok, BaseOf(field));
    // Every character is a digit here, so a failed read is an overflow.
    if (!ok || value > std::numeric_limits<quint32>::max())
        return std::numeric_limits<quint32>::max();
    return static_cast<quint32>(value);
}

QString TextOf(Field field, quint32 value)
{
    switch (field) {
    case Ascii:
        if (value == 0)
            return {};
        if (value <= 255)
            return QString(QChar(static_cast<char16_t>(value)));
        // Above 255 the low byte alone counts: 256 gives NULL, 288 gives Space and 383 gives DEL,
        // while 300 has the low byte 44 and gives an empty text.
        if ((value & 0xFF) <= 32)
            return QString::fromLatin1(kControlNames[value & 0xFF]);
        return (value & 0xFF) == 127 ? QStringLiteral("DEL") : QString();
    // Values from 0x80000000 up come out negative: 0xFFFFFFFF is shown as -1.
    case Dec: return QString::number(static_cast<qint32>(value));
    case Hex: return QString::number(value, 16).toUpper();
    case Oct: return QString::number(value, 8);
    case Bin: return QString::number(value, 2);
    default: return {};
    }
}

std::optional<FieldTexts> Convert(Field source, const QString& text)
{
    if (!IsValid(source, text))
        return std::nullopt;
    FieldTexts texts;
    texts[static_cast<std::size_t>(source)] = text;
    if (text.isEmpty())
        return texts;
    const quint32 value = ValueOf(source, text);
    for (int field = 0; field < FieldCount; ++field) {
        // The typed text is kept as it is and not normalised, so 007 in the decimal field stays
        // 007 while the hexadecimal field shows 7.
        if (field != source)
            texts[static_cast<std::size_t>(field)] = TextOf(static_cast<Field>(field), value);
    }
    return texts;
}

} // namespace NumberConversion
