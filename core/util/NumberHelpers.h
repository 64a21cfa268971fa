// Number parsing, colour byte order and the clock.
#pragma once

#include <QString>
#include <QtGlobal>

// The C library's long conversion in that base (leading blanks, a sign, "0x" for base 16, stops at the
// first non-digit, 0 without digits), held to the 32-bit range; -1 for a null text.
int StrToIntBase(const QString& text, int base);
int StrToIntDec(const QString& text);
int StrToIntHex(const QString& text);

// Exchanges the lowest and the third byte (red and blue); values outside 0..0xFFFFFF come back unchanged.
int SwapRGB(int color);

// Milliseconds since 1970-01-01 UTC.
qint64 GetUnixTimeMs();
