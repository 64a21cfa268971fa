// Reading a file's bytes as text the way a document load reads them, for the roads that search or show a
// file without opening it.
#pragma once

#include <QByteArray>
#include <cstddef>

// The bytes a document load reads at a time; the character set is detected from the first of them.
inline constexpr qsizetype kLoadChunkSize = 524288;
// A detected character set that later bytes contradict gives way to the guess for those bytes, then to the
// bytes as they are: the tries after the first.
inline constexpr int kDetectedCandidates = 2;

// The set to try when `failed` could not convert the chunk of bytes where the conversion stopped: the set
// detected for that chunk, or "ANSI" (the bytes as they are, which never fails) on the last try or when
// the chunk gives no other set.
QByteArray CharsetAfterFailure(const QByteArray& failed, const char* chunk, std::size_t size, bool lastTry);

struct FileText {
    QByteArray charset;  // the set the bytes were read in
    QByteArray utf8;     // the text without its byte-order mark
};

// The whole of a file's bytes as a document load reads them: the set detected from the first chunk (a
// byte-order mark among its signs), the mark left out, converted to UTF-8; on bytes that contradict the
// set, the set of CharsetAfterFailure for their chunk, and at last the bytes as they are.
FileText DecodeFileText(const QByteArray& bytes);
