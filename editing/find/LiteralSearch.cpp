// The fast scan for a plain text in a block of bytes.
#include "editing/find/LiteralSearch.h"

#include <cstring>

bool FindLiteral(const char* data, std::size_t from, std::size_t to, const QByteArray& literal, bool matchCase,
                 std::size_t& start)
{
    const auto n = static_cast<std::size_t>(literal.size());
    if (from > to || to - from < n)
        return false;
    if (matchCase) {
        const void* hit = ::memmem(data + from, to - from, literal.constData(), n);
        if (hit == nullptr)
            return false;
        start = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        return true;
    }
    // The first byte in either case marks the places to compare.
    const auto lower = static_cast<unsigned char>(literal[0]);
    const auto upper = static_cast<unsigned char>(lower >= 'a' && lower <= 'z' ? lower - 0x20 : lower);
    const char* p = data + from;
    const char* const last = data + to - n;
    while (p <= last) {
        const auto remaining = static_cast<std::size_t>(last - p) + 1;
        const char* lo = static_cast<const char*>(std::memchr(p, lower, remaining));
        const char* up = upper == lower ? nullptr
                                        : static_cast<const char*>(std::memchr(p, upper, lo != nullptr ? static_cast<std::size_t>(lo - p) : remaining));
        const char* at = up != nullptr ? up : lo;
        if (at == nullptr)
            return false;
        std::size_t i = 1;
        while (i < n && LowerAscii(static_cast<unsigned char>(at[i])) == static_cast<unsigned char>(literal.constData()[i]))
            ++i;
        if (i == n) {
            start = static_cast<std::size_t>(at - data);
            return true;
        }
        p = at + 1;
    }
    return false;
}
