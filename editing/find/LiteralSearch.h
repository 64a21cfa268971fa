// The fast scan for a plain text in a block of bytes, shared by the searches that read bytes without a view.
#pragma once

#include <QByteArray>

#include <cstddef>

// ASCII letters to lower case; every other byte as it is.
inline unsigned char LowerAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c | 0x20) : c;
}

// The first start at or after from of the literal standing wholly before to. Ignoring case, the literal is
// lower-case ASCII already and the ASCII letters of the data are folded.
bool FindLiteral(const char* data, std::size_t from, std::size_t to, const QByteArray& literal, bool matchCase,
                 std::size_t& start);
