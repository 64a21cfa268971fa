// Text of one hex view row: the offset, the byte cells and the characters.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace Platform {

// Byte column formats, as the control's style bits give them (field 0xE0).
enum class HexByteFormat { Hex = 0x00, Decimal = 0x20, Octal = 0x40, Binary = 0x80 };

struct HexRowStyle {
    HexByteFormat format = HexByteFormat::Hex;
    bool lowerCase = false;
    bool decimalOffset = false;
    int bytesPerRow = 16;
    int offsetDigits = 8;
};

struct HexRow {
    QString offset;
    QString cells; // padded to a full row, so the character column lines up
    QString chars;
};

int HexCellDigits(HexByteFormat format);
// Digits for the offsets of data this long: at least 8 in hex and 10 in decimal.
int HexOffsetDigits(quint64 length, bool decimal);
QString FormatHexCell(unsigned char byte, HexByteFormat format, bool lowerCase);
HexRow FormatHexRow(quint64 offset, const QByteArray& bytes, const HexRowStyle& style);

} // namespace Platform
