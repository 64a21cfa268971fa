// Bytes carried in a QString: UTF-8 decoded, every byte that is not part of a UTF-8 character a lone surrogate
// U+DC80 to U+DCFF (as Python's "surrogateescape"), so that any bytes survive the round trip while every
// character reads as itself. File names and the text handed to scripts travel this way.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The bytes as text: UTF-8 decoded, every other byte escaped.
QString BytesToEscapedText(QByteArrayView bytes);
// The bytes a text stands for: the escaped bytes as they were, every character in UTF-8 (a surrogate pair
// as its character, whatever its second half).
QByteArray EscapedTextToBytes(QStringView text);
// Whether the unit at i stands for a byte: a low surrogate U+DC80 to U+DCFF that is not the second half of
// a pair. The byte is the unit's value less 0xDC00.
bool IsEscapedByteAt(QStringView text, qsizetype i);
