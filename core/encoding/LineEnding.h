// The line-ending convention of a file's text.
#pragma once

#include <cstddef>

// Line-ending modes, numbered as Scintilla's SC_EOL_ values.
enum EolMode { EolCrLf = 0, EolCr = 1, EolLf = 2, EolUnknown = 3 };

// The most frequent line end of the bytes (CRLF when tied with another or when there is none), where
// CR followed by LF counts as one CRLF.
int DetectEolMode(const char* bytes, std::size_t size);
