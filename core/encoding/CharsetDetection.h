// Choosing the character set of a file from its first bytes: the detector's answer when the bytes
// bear it out, else the best-fitting single-byte set of the table.
#pragma once

#include <QByteArray>
#include <cstddef>

// A converter name of a row of the character-set table whose conversion takes the bytes without an
// error (a character cut by the end of the bytes aside), or "" when nothing fits: the bytes then load
// as they are.
QByteArray DetectCharset(const char* bytes, std::size_t size);

// True when the bytes convert in the character set without an error; a character cut by the end of
// the bytes is allowed, since the bytes may be the first part of a file.
bool CharsetFitsBytes(const QByteArray& charset, const char* bytes, std::size_t size);

// How much the bytes read in a single-byte set look like text of one script: letters in words of
// one script and a plausible case pattern count for it, symbols, controls and mixed words against.
// Bytes the set lacks give a score below every other.
long long SingleByteTextScore(const QByteArray& charset, const char* bytes, std::size_t size);
