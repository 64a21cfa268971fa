// Text bytes read 64 at a time as bit masks: where one or two given bytes stand and where lines end, so
// that a scan tests a whole block with a few instructions.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class ByteBlocks {
public:
    static constexpr std::ptrdiff_t kSize = 64;

    struct Masks {
        std::uint64_t lineEnds = 0; // each LF and each CR that no LF follows (one at the text's end too)
        std::uint64_t keys = 0; // the bytes looked for
    };

    // Looks for key and other (the same byte when only one is wanted).
    ByteBlocks(const char* data, std::ptrdiff_t length, unsigned char key, unsigned char other);

    // Bit i of each mask tells about the byte at at + i; bits past the text are clear.
    Masks At(std::ptrdiff_t at) const
    {
#if defined(__SSE2__)
        if (at >= 0 && at + kSize <= m_length)
            return Whole(at);
#endif
        return ByteByByte(at < 0 ? 0 : at);
    }

    // The set bits, without a library call where the processor has no instruction for it.
    static int Count(std::uint64_t bits)
    {
#if defined(__POPCNT__)
        return __builtin_popcountll(bits);
#else
        bits -= (bits >> 1) & 0x5555555555555555u;
        bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        return static_cast<int>((bits * 0x0101010101010101u) >> 56);
#endif
    }

    // The bits below n (all of them from 64 on).
    static std::uint64_t Below(std::ptrdiff_t n)
    {
        return n <= 0 ? 0 : n >= kSize ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    }

private:
    Masks ByteByByte(std::ptrdiff_t at) const;
#if defined(__SSE2__)
    Masks Whole(std::ptrdiff_t at) const
    {
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i key = _mm_set1_epi8(static_cast<char>(m_key));
        const __m128i other = _mm_set1_epi8(static_cast<char>(m_other));
        std::uint64_t lfs = 0;
        std::uint64_t crs = 0;
        std::uint64_t keys = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_data + at + 16 * part));
            const int shift = 16 * part;
            const auto bits = [](__m128i found) {
                return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found)));
            };
            lfs |= bits(_mm_cmpeq_epi8(bytes, lf)) << shift;
            crs |= bits(_mm_cmpeq_epi8(bytes, cr)) << shift;
            keys |= bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, key), _mm_cmpeq_epi8(bytes, other))) << shift;
        }
        Masks masks;
        masks.keys = keys;
        masks.lineEnds = lfs;
        if (crs != 0) {
            // A CR ends its line unless an LF follows, in this block or as the next one's first byte.
            const bool lfAfter = at + kSize < m_length && m_data[at + kSize] == '\n';
            const std::uint64_t lfNext = (lfs >> 1) | (lfAfter ? std::uint64_t{1} << 63 : 0);
            masks.lineEnds |= crs & ~lfNext;
        }
        return masks;
    }
#endif

    const char* m_data;
    std::ptrdiff_t m_length;
    unsigned char m_key;
    unsigned char m_other;
};
