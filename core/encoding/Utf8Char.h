// Reading single UTF-8 characters from raw bytes.
#pragma once

#include <cstddef>

// Length of the valid UTF-8 character at the start of the bytes; 0 when they start no valid character
// (also when the end of the bytes cuts it).
int Utf8CharLength(const char* bytes, std::size_t size);
// True when the bytes are the start of a UTF-8 character that more bytes may complete.
bool IsCutUtf8Char(const char* bytes, std::size_t size);
// Code point of a valid character of the given length (as Utf8CharLength reports it).
char32_t Utf8CodePoint(const char* bytes, int length);
// Number of bytes below 0x80 at the start of the bytes, looking at no more than `limit`.
std::size_t AsciiRunLength(const char* bytes, std::size_t limit);
