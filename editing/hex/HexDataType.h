// How the hex tools turn typed text into bytes and bytes into text, for each data type, and the list of
// the byte patterns searched last.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

enum HexDataType : int {
    HexBytes = 0,       // "0a ff"
    HexAnsiText = 1,    // text in the locale's character set (UTF-8)
    HexUnicodeText = 2, // UTF-16 code units, little-endian
    HexUInt8 = 3,
    HexInt8 = 4,
    HexUInt16 = 5,
    HexInt16 = 6,
    HexUInt32 = 7,
    HexInt32 = 8,
};

namespace HexData {

constexpr int kMaxPatternBytes = 256;

// Bytes of one number of the type (1 for the texts and bytes, 2 or 4 for the wider numbers).
int BytesPerNumber(int type);

// Hex digits, spaces and commas into bytes, two digits a byte, a lone last digit padded with 0 ("abc" is
// AB C0). False (no bytes) for any other character. At most capacity bytes.
bool ParseHexPairs(const QString& text, QByteArray& bytes, int capacity);
// Decimal, 0x hex or 0b binary numbers with signs, separated by blanks or commas, each stored little-endian
// in width bytes (truncated). Stops when width x values reaches the capacity. False, with the bytes so far,
// at a character that belongs to no number.
bool ParseNumberList(const QString& text, int width, QByteArray& bytes, int capacity);

// Typed text into bytes by type; false with no bytes for text that does not parse. Type 0 shows "The
// string is not in Hex format!" for characters other than hex digits and blanks.
bool TextToBytes(const QString& text, int type, QByteArray& bytes, int capacity = kMaxPatternBytes);
// Bytes into text by type; false when the text would pass capacity characters (type 0 then gives empty
// text, the number types the numbers that fit).
bool BytesToText(const QByteArray& bytes, int type, QString& text, int capacity = 2047);

// Swaps each 16-bit unit (width 2) or reverses each 32-bit unit (width 4) in place.
void SwapByteOrder(QByteArray& bytes, int width);
// Hex digits up to the first other character, as a 64-bit value.
quint64 HexToInt(const QString& text);
// Decimal digits up to the first other character (after an optional sign), as a 64-bit value.
qint64 DecimalToInt(const QString& text);
// Octal digits without leading zeros; 0 gives eleven zeros.
QString ToOctalText(quint32 value);

// Converts the two texts typed in one type into another type and byte order (big-endian numbers are
// swapped); false, leaving them unchanged, when one does not parse in the old type.
bool ConvertTexts(QString& findText, QString& replaceText, int oldType, bool oldLittleEndian, int newType,
                  bool newLittleEndian);

} // namespace HexData

// The byte patterns searched last, most recent first, at most 12.
class HexPatternHistory {
public:
    static constexpr int kCapacity = 12;
    void Push(const QByteArray& pattern);
    const std::vector<QByteArray>& Entries() const { return m_entries; }
    // The entries as texts of the type, most recent first.
    QStringList Texts(int type) const;

private:
    std::vector<QByteArray> m_entries;
};
