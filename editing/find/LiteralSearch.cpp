// The fast scan for a plain text in a block of bytes.
#include "editing/find/LiteralSearch.h"

#include <array>
#include <cstring>

// Finds a plain byte string in a block of bytes. FindLiteral picks one of three scans: for a
// single chosen byte and then a whole compare, with memmem, or for the first byte in either case.
// RarestByteIndex gives the index of the chosen byte from a count over a sample. Positions are
// offsets from data, not from the search's beginning, and start is written only on success.
std::size_t RarestByteIndex(const QByteArray& literal, const char* sample, std::size_t size)
{
    std::array<std::size_t, 256> counts{};
    for (std::size_t i = 0; i < size; ++i)
        ++counts[static_cast<unsigned char>(sample[i])];
    qsizetype rarest = 0;
    for (qsizetype i = 1; i < literal.size(); ++i) {
        // Strictly less, so on a tie the earlier index stays; with an empty sample the counts are
        // all zero and the result is 0.
        if (counts[static_cast<unsigned char>(literal[i])] < counts[static_cast<unsigned char>(literal[rarest])])
            rarest = i;
    }
    return static_cast<std::size_t>(rarest);
}

namespace {

// The literal's places found by its byte at the anchor, then compared whole.
bool FindByAnchor(const char* data, std::size_t from, std::size_t to, const QByteArray& literal, std::size_t anchor,
                  std::size_t& start)
{
    const auto n = static_cast<std::size_t>(literal.size());
    const char key = literal[static_cast<qsizetype>(anchor)];
    const char* p = data + from + anchor;
    // The anchor byte must leave room for the n - 1 - anchor bytes after it. With n 5, anchor 3
    // and to 100, end is offset 99, so the last hit is at 98 and its literal fills 95 to 99.
    const char* const end = data + to - (n - 1 - anchor);
    while (p < end) {
        const char* hit = static_cast<const char*>(std::memchr(p, key, static_cast<std::size_t>(end - p)));
        if (hit == nullptr)
            return false;
        if (std::memcmp(hit - anchor, literal.constData(), n) == 0) {
            start = static_cast<std::size_t>(hit - anchor - data);
            return true;
        }
        p = hit + 1;
    }
    return false;
}

} // namespace

bool FindLiteral(const char* data, std::size_t from, std::size_t to, const QByteArray& literal, bool matchCase,
                 std::size_t& start, std::ptrdiff_t anchor)
{
    const auto n = static_cast<std::size_t>(literal.size());
    // The order matters: with from past to, the unsigned difference would wrap to a huge size and
    // pass the length test.
    if (from > to || to - from < n)
        return false;
    if (matchCase && anchor >= 0 && static_cast<std::size_t>(anchor) < n)
        return FindByAnchor(data, from, to, literal, static_cast<std::size_t>(anchor), start);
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
        // The upper-case scan stops short of the lower-case hit, so an upper-case hit is the
        // earlier of the two and wins below.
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
