// Text bytes read 64 at a time as bit masks.
#include "editing/find/ByteBlocks.h"

#include "editing/find/TextLines.h"

// Keeps only the pointer, so the bytes must outlive the object.
ByteBlocks::ByteBlocks(const char* data, std::ptrdiff_t length, unsigned char key, unsigned char other)
    : m_data(data), m_length(length), m_key(key), m_other(other)
{
}

ByteBlocks::Masks ByteBlocks::ByteByByte(std::ptrdiff_t at) const
{
    Masks masks;
    // The block is cut at the text's end, so bits past it stay clear: with 70 bytes and at 64,
    // only bits 0 to 5 can be set.
    const std::ptrdiff_t end = at + kSize < m_length ? at + kSize : m_length;
    for (std::ptrdiff_t i = at; i < end; ++i) {
        const auto b = static_cast<unsigned char>(m_data[i]);
        const std::uint64_t bit = std::uint64_t{1} << (i - at);
        if (b == m_key || b == m_other)
            masks.keys |= bit;
        if (TextLines::IsLineEnd(m_data, m_length, i))
            masks.lineEnds |= bit;
    }
    return masks;
}
