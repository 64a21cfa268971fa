// Rewrites of a block of whole lines as plain byte strings (UTF-8), each line's own line end kept.
// A block runs from the start of its first line to the end of its last line, last line end excluded.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace LineTransforms {

// Scintilla's character classes for word movement: blanks and control characters, word characters,
// and everything else.
class CharClasses {
public:
    enum Class : unsigned char { Space, Word, Punctuation };
    // Letters, digits, "_" and bytes from 0x80 are word characters unless wordChars is given.
    explicit CharClasses(std::string_view wordChars = {});
    Class Of(char c) const { return m_classes[static_cast<unsigned char>(c)]; }

private:
    std::array<Class, 256> m_classes{};
};

// A rewritten block with, for each old line, its new line number in the block (-1: deleted).
struct BlockEdit {
    std::string text;
    std::vector<long long> newLineOf;  // empty when every line keeps its number
};

std::string TrimTrailingBlanks(std::string_view block);
// Runs of spaces become one space, a leading space goes, trailing blanks go; tabs stay.
std::string CompressSpaces(std::string_view block);
// Keeps the indentation and deletes the first run of like characters with the blanks after it.
std::string DeleteFirstWord(std::string_view block, const CharClasses& classes);
// Deletes the last run of like characters and the blanks before it; a line of one run becomes empty.
std::string DeleteLastWord(std::string_view block, const CharClasses& classes);
// Deletes the lines holding only blanks, or with keepFirst all but the first of each run of them.
BlockEdit DeleteBlankLines(std::string_view block, bool keepFirst);
std::string AppendToLines(std::string_view block, std::string_view text);
// Every tab becomes width spaces, or every run of width spaces a tab (left to right, not overlapping).
std::string TabsToSpaces(std::string_view text, int width);
std::string SpacesToTabs(std::string_view text, int width);
// "\n", "\r", "\t" and "\\" in text typed by the user; "\n" becomes the given line end.
std::string ExpandEscapes(std::string_view text, std::string_view lineEnd);

// Join Lines over a range as Scintilla's join does it, one line end at a time: each line end goes, and a
// space takes its place unless the character before it was a space, in which case the character after it is
// kept without being looked at (so the line end of a blank line after a trailing space stays). newLineOf
// gives each line of the range its line in the result.
struct JoinEdit : BlockEdit {
    bool spaceAtEnd = false;  // the range's last line end became a space, which a caret at the end stays before
};
JoinEdit JoinLines(std::string_view range);

// Toggle Block Comment over a block: the lines are commented when the uncommented ones are more,
// else uncommented. changes counts the markers inserted (positive) or deleted (negative).
struct CommentEdit {
    std::string text;
    long long changes = 0;
};
CommentEdit ToggleLineComment(std::string_view block, std::string_view marker);

// The indentation of each line in columns (a tab reaching the next multiple of tabWidth) set anew as the
// text view sets one line's: newIndent(line index, width, line) gives the new width (below 0 counts as 0), and
// a line whose width changes gets its leading blanks written as tabs then spaces (spaces only without
// useTabs); a line whose width stays keeps its blanks.
struct Indentation {
    int tabWidth = 8;
    bool useTabs = true;
};
template <typename Fn>
std::string Reindent(std::string_view block, const Indentation& indentation, Fn&& newIndent);

// The next "\r" or "\n" from a position. Each kind is found with memchr and remembered until passed,
// so a long block is scanned once per kind, whatever its line ends.
class LineEndScanner {
public:
    explicit LineEndScanner(std::string_view text) : m_text(text), m_cr(Find('\r', 0)), m_lf(Find('\n', 0)) {}
    std::size_t Next(std::size_t pos)
    {
        if (m_cr != std::string_view::npos && m_cr < pos)
            m_cr = Find('\r', pos);
        if (m_lf != std::string_view::npos && m_lf < pos)
            m_lf = Find('\n', pos);
        return std::min(m_cr, m_lf);
    }

private:
    std::size_t Find(char c, std::size_t pos) const
    {
        const void* hit = pos < m_text.size() ? std::memchr(m_text.data() + pos, c, m_text.size() - pos) : nullptr;
        return hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - m_text.data())
                              : std::string_view::npos;
    }

    std::string_view m_text;
    std::size_t m_cr;
    std::size_t m_lf;
};

// Calls fn(content, lineEnd) for each line of the block; the last line has an empty line end.
template <typename Fn>
void ForEachLine(std::string_view block, Fn&& fn)
{
    LineEndScanner ends(block);
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = ends.Next(pos);
        if (end == std::string_view::npos) {
            fn(block.substr(pos), std::string_view());
            return;
        }
        const std::size_t eolLength = block[end] == '\r' && end + 1 < block.size() && block[end + 1] == '\n' ? 2 : 1;
        fn(block.substr(pos, end - pos), block.substr(end, eolLength));
        pos = end + eolLength;
    }
}

template <typename Fn>
std::string Reindent(std::string_view block, const Indentation& indentation, Fn&& newIndent)
{
    const long long tabWidth = std::max(indentation.tabWidth, 1);
    std::string out;
    out.reserve(block.size());
    long long index = 0;
    ForEachLine(block, [&](std::string_view line, std::string_view eol) {
        long long width = 0;
        std::size_t blanks = 0;
        for (; blanks < line.size() && (line[blanks] == ' ' || line[blanks] == '\t'); ++blanks)
            width = line[blanks] == ' ' ? width + 1 : (width / tabWidth + 1) * tabWidth;
        const long long wanted = std::max<long long>(newIndent(index++, width, line), 0);
        if (wanted == width) {
            out.append(line);
        } else {
            long long rest = wanted;
            if (indentation.useTabs) {
                out.append(static_cast<std::size_t>(rest / tabWidth), '\t');
                rest %= tabWidth;
            }
            out.append(static_cast<std::size_t>(rest), ' ');
            out.append(line.substr(blanks));
        }
        out.append(eol);
    });
    return out;
}

} // namespace LineTransforms
