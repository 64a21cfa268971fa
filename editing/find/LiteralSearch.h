// The fast scan for a plain text in a block of bytes, shared by the searches that read bytes without a view.
#pragma once

#include <QByteArray>

#include <cstddef>

// ASCII letters to lower case; every other byte as it is.
inline unsigned char LowerAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c | 0x20) : c;
}

// The index of the literal's byte that is rarest in the sample: the byte a case-sensitive search looks
// for first, so that fewer places need a full comparison.
std::size_t RarestByteIndex(const QByteArray& literal, const char* sample, std::size_t size);

// The first start at or after from of the literal standing wholly before to. Ignoring case, the literal is
// lower-case ASCII already and the ASCII letters of the data are folded. Matching case, a given anchor
// (an index into the literal) is the byte looked for first; without one the whole literal is.
bool FindLiteral(const char* data, std::size_t from, std::size_t to, const QByteArray& literal, bool matchCase,
                 std::size_t& start, std::ptrdiff_t anchor = -1);
