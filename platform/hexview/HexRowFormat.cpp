// Formatting of hex view rows.
#include "platform/hexview/HexRowFormat.h"

#include <algorithm>

namespace Platform {

// Builds the text of one hex view row from an offset, its bytes and a style. FormatHexRow writes
// the offset and then a cell per byte through FormatHexCell, which pads to the width HexCellDigits
// gives, so byte 10 reads 0A, 010, 012 or 00001010 by format. The offset width comes from the
// style, and HexOffsetDigits works one out from the data's length.
int HexCellDigits(HexByteFormat format)
{
    switch (format) {
    case HexByteFormat::Hex: return 2;
    case HexByteFormat::Decimal:
    case HexByteFormat::Octal: return 3;
    case HexByteFormat::Binary: return 8;
    }
    return 2;
}

int HexOffsetDigits(quint64 length, bool decimal)
{
    const int digits = static_cast<int>(QString::number(length, decimal ? 10 : 16).size());
    // The minimum keeps the column steady for small data; a length of 0x100000000 needs nine hex
    // digits and widens it.
    return std::max(decimal ? 10 : 8, digits);
}

QString FormatHexCell(unsigned char byte, HexByteFormat format, bool lowerCase)
{
    const int base = format == HexByteFormat::Hex ? 16 : format == HexByteFormat::Decimal ? 10
                   : format == HexByteFormat::Octal ? 8 : 2;
    QString text = QStringLiteral("%1").arg(uint(byte), HexCellDigits(format), base, QLatin1Char('0'));
    return lowerCase ? text : text.toUpper();
}

HexRow FormatHexRow(quint64 offset, const QByteArray& bytes, const HexRowStyle& style)
{
    HexRow row;
    row.offset = QStringLiteral("%1").arg(offset, style.offsetDigits, style.decimalOffset ? 10 : 16,
                                          QLatin1Char('0'));
    if (!style.lowerCase)
        row.offset = row.offset.toUpper();
    const int digits = HexCellDigits(style.format);
    for (int i = 0; i < style.bytesPerRow; ++i) {
        if (i > 0)
            row.cells += QLatin1Char(' ');
        // A short last row still runs through every cell: three bytes of sixteen in hex give 47
        // characters of cells but only three in chars.
        if (i < bytes.size()) {
            // Plain char may be signed, so without the cast bytes from 0x80 up could turn
            // negative.
            const auto byte = static_cast<unsigned char>(bytes[i]);
            row.cells += FormatHexCell(byte, style.format, style.lowerCase);
            row.chars += (byte >= 0x20 && byte < 0x7F) ? QLatin1Char(char(byte)) : QLatin1Char('.');
        } else {
            row.cells += QString(digits, QLatin1Char(' '));
        }
    }
    return row;
}

} // namespace Platform
