// The lines of a block of text bytes as the editor counts them.
#include "editing/find/TextLines.h"

#include <algorithm>
#include <cstring>

// Splits the bytes into lines once, as an ascending list of line starts, which the position
// queries then search by halving. The list begins with 0, so an empty text has one line, and a
// text that ends in a line end has an empty last line starting at its length. The bytes are not
// copied and must outlive the object, since ContentEnd reads them again.
TextLines::TextLines(const char* data, std::ptrdiff_t length) : m_data(data), m_length(length)
{
    m_starts.push_back(0);
    const auto size = static_cast<std::size_t>(length);
    if (std::memchr(data, '\r', size) == nullptr) {
        for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', size - static_cast<std::size_t>(p - data)))) != nullptr;)
            m_starts.push_back(++p - data);
        return;
    }
    for (std::ptrdiff_t i = 0; i < length; ++i) {
        if (IsLineEnd(data, length, i))
            m_starts.push_back(i + 1);
    }
}

std::ptrdiff_t TextLines::CountEnds(const char* data, std::ptrdiff_t length, std::ptrdiff_t from, std::ptrdiff_t to)
{
    std::ptrdiff_t count = 0;
    std::ptrdiff_t i = from;
    // The bytes that have one after them, in blocks whose counts fit a byte, which the compiler vectorises.
    const std::ptrdiff_t paired = std::min(to, length - 1);
    while (i < paired) {
        // Each byte adds at most 1, so 255 bytes cannot overflow the unsigned char.
        const std::ptrdiff_t blockEnd = std::min(paired, i + 255);
        unsigned char block = 0;
        for (; i < blockEnd; ++i)
            block = static_cast<unsigned char>(block + ((data[i] == '\n') | ((data[i] == '\r') & (data[i + 1] != '\n'))));
        count += block;
    }
    // When to equals length, the last byte is left for here: it has no next byte to look at, and
    // IsLineEnd checks for that.
    for (; i < to; ++i)
        count += IsLineEnd(data, length, i) ? 1 : 0;
    return count;
}

std::ptrdiff_t TextLines::Start(std::ptrdiff_t pos) const
{
    // The last start not after pos. With starts 0 and 3, pos 2 gives 0 and pos 3 gives 3; a
    // negative pos would step before the list.
    return *(std::upper_bound(m_starts.begin(), m_starts.end(), pos) - 1);
}

std::ptrdiff_t TextLines::LineOf(std::ptrdiff_t pos) const
{
    return std::upper_bound(m_starts.begin(), m_starts.end(), pos) - m_starts.begin() - 1;
}

std::ptrdiff_t TextLines::Next(std::ptrdiff_t lineStart) const
{
    const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), lineStart);
    return next == m_starts.end() ? -1 : *next;
}

std::ptrdiff_t TextLines::End(std::ptrdiff_t lineStart) const
{
    const std::ptrdiff_t next = Next(lineStart);
    return next < 0 ? m_length : next;
}

std::ptrdiff_t TextLines::ContentEnd(std::ptrdiff_t lineStart) const
{
    std::ptrdiff_t end = End(lineStart);
    // LF goes first, then CR, so CR LF loses both bytes: "a\r\n" from 0 to 3 ends at 1.
    if (end > lineStart && m_data[end - 1] == '\n')
        --end;
    if (end > lineStart && m_data[end - 1] == '\r')
        --end;
    return end;
}
