// The lines of a block of text bytes as the editor counts them: a line ends after LF, CR LF or a lone CR.
#pragma once

#include "core/search/RegexMatcher.h"

#include <cstddef>
#include <vector>

class TextLines : public RegexMatcher::Lines {
public:
    TextLines(const char* data, std::ptrdiff_t length);

    std::ptrdiff_t Start(std::ptrdiff_t pos) const override;
    std::ptrdiff_t ContentEnd(std::ptrdiff_t lineStart) const override;
    std::ptrdiff_t Next(std::ptrdiff_t lineStart) const override;
    // The 0-based number of the line holding pos.
    std::ptrdiff_t LineOf(std::ptrdiff_t pos) const;
    // Where the line holding lineStart ends, after its line end; the text's length on the last line.
    std::ptrdiff_t End(std::ptrdiff_t lineStart) const;
    // Whether the byte at i ends a line: an LF, or a CR that no LF follows.
    static bool IsLineEnd(const char* data, std::ptrdiff_t length, std::ptrdiff_t i)
    {
        return data[i] == '\n' || (data[i] == '\r' && (i + 1 >= length || data[i + 1] != '\n'));
    }
    // The line ends in [from, to) of data: each LF, and each CR that no LF follows (also one at to - 1).
    static std::ptrdiff_t CountEnds(const char* data, std::ptrdiff_t length, std::ptrdiff_t from, std::ptrdiff_t to);

private:
    const char* m_data;
    std::ptrdiff_t m_length;
    std::vector<std::ptrdiff_t> m_starts;
};
