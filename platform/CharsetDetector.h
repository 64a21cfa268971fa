// The character-set detector: guesses the converter name of a file's first bytes (over uchardet).
#pragma once

#include <cstddef>

struct ChardetState;
using chardet_t = ChardetState*;

enum { CHARDET_RESULT_OK = 0, CHARDET_RESULT_NOMEMORY = -1, CHARDET_RESULT_INVALID_DETECTOR = -2 };
enum { CHARDET_MAX_ENCODING_NAME = 64 };

// Every function returns CHARDET_RESULT_OK or a negative error.
int chardet_create(chardet_t* detector);
int chardet_handle_data(chardet_t detector, const char* data, std::size_t length);
int chardet_data_end(chardet_t detector);
// Writes a NUL-terminated converter name that iconv opens, or "" when nothing was recognised.
// Pure ASCII gives "UTF-8", so text after the examined bytes still loads without loss.
int chardet_get_charset(chardet_t detector, char* name, std::size_t size);
void chardet_destroy(chardet_t detector);
