// Reading single UTF-8 characters from raw bytes.
#include "core/encoding/Utf8Char.h"

#include <cstdint>
#include <cstring>

// Examines the UTF-8 character at the start of raw bytes: its length, its code point, or whether
// it is merely cut short. Utf8CharLength checks the bytes and uses Utf8CodePoint for the range
// test; Utf8CodePoint itself checks nothing and reads four bytes for any length other than 1 to 3.
// When the length is 0, IsCutUtf8Char separates a character that may still be completed from bytes
// that cannot be one.
char32_t Utf8CodePoint(const char* bytes, int length)
{
    const auto b = [bytes](int i) { return static_cast<unsigned char>(bytes[i]); };
    switch (length) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    case 3: return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    default: return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    }
}

int Utf8CharLength(const char* bytes, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return 1;
    const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
        : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // Has to come before the loop, which reads up to `length` bytes.
    if (length == 0 || size < static_cast<std::size_t>(length))
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0u) != 0x80u)
            return 0;
    }
    const char32_t value = Utf8CodePoint(bytes, length);
    // The minimum refuses overlong forms: E0 80 80 has the right bit pattern but decodes to 0,
    // below 0x800. The other tests refuse F4 90 80 80, which is 0x110000, and ED A0 80, the
    // surrogate 0xD800.
    const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

bool IsCutUtf8Char(const char* bytes, std::size_t size)
{
    if (size == 0)
        return false;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    // E2 82 holds two of three bytes and counts as cut; E2 82 AC is complete and does not. Values
    // are not checked here, so ED A0 also counts as cut and is refused by Utf8CharLength once its
    // third byte arrives.
    const std::size_t need = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (need == 0 || size >= need)
        return false;
    for (std::size_t i = 1; i < size; ++i) {
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0u) != 0x80u)
            return false;
    }
    return true;
}

std::size_t AsciiRunLength(const char* bytes, std::size_t limit)
{
    std::size_t run = 0;
    while (run + 8 <= limit) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + run, 8);
        // The test only asks whether some byte is 0x80 or above, so byte order does not matter;
        // the loop below finds the exact place and also handles the last bytes short of eight.
        if (word & 0x8080808080808080ull)
            break;
        run += 8;
    }
    while (run < limit && static_cast<unsigned char>(bytes[run]) < 0x80)
        ++run;
    return run;
}
