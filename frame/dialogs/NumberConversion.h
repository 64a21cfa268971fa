// One number shown as a character, in decimal, hexadecimal, octal and binary: the converter's fields.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace NumberConversion {

enum Field { Ascii, Dec, Hex, Oct, Bin, FieldCount };
using FieldTexts = std::array<QString, FieldCount>;

// True when every character of text belongs to the field (any character in Ascii).
bool IsValid(Field field, const QString& text);
// The value typed in a field: the first character's code, or the number, 0xFFFFFFFF when too large.
quint32 ValueOf(Field field, const QString& text);
// The value as the field shows it: a character up to 255 (none for 0), else the low byte's control
// name; decimal as a signed 32-bit number; upper-case hexadecimal; octal; binary.
QString TextOf(Field field, quint32 value);
// The texts of every field after typing text into source (source keeps its text); empty text
// empties them all. Nothing when text has a character the field does not take.
std::optional<FieldTexts> Convert(Field source, const QString& text);

} // namespace NumberConversion
