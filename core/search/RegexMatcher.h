// Matcher for the editor's POSIX-style regular expressions, with the leftmost, greedy choice of match of
// Scintilla's built-in engine: linear time, or with back-references a backtracking search under a step
// limit.
#pragma once

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class RegexMatcher {
public:
    static constexpr int kGroups = 10; // group 0 is the whole match

    struct Match {
        std::ptrdiff_t start = -1;
        std::ptrdiff_t end = -1;
        std::array<std::ptrdiff_t, 2 * kGroups> groups{}; // start and end of each group, -1 when unset
        bool gaveUp = false; // a back-reference search ran out of steps on a line; nothing was found
    };

    // The document's bytes from first on, indexed by document position.
    struct Text {
        const char* data = nullptr;
        std::ptrdiff_t first = 0;
        std::ptrdiff_t length = 0; // of the whole document
        char operator[](std::ptrdiff_t pos) const { return data[pos - first]; }
    };

    // The document's lines; a line's content ends before its line end characters.
    struct Lines {
        virtual ~Lines() = default;
        virtual std::ptrdiff_t Start(std::ptrdiff_t pos) const = 0; // start of the line holding pos
        virtual std::ptrdiff_t ContentEnd(std::ptrdiff_t lineStart) const = 0;
        virtual std::ptrdiff_t Next(std::ptrdiff_t lineStart) const = 0; // -1 after the last line
    };

    // False for a pattern that is not valid (or one of the odd forms this matcher does not handle the same
    // way); the caller then leaves it to Scintilla's engine.
    bool Compile(const QByteArray& pattern, bool matchCase, const std::array<bool, 256>& wordChars);
    // First match between from and to in the text (backward, the one that begins last, when from > to),
    // searched line by line; start -1 when none. \< and \> see the start of the range as a boundary in both
    // directions. utf8 keeps a match end outside a multi-byte character. The text
    // must hold the range and four bytes around it.
    Match Search(const Text& text, const Lines& lines, std::ptrdiff_t from, std::ptrdiff_t to, bool utf8) const;

    // True when pos lies inside a UTF-8 character or between CR and LF. A backward search from such a
    // position is left to Scintilla's engine, which compares later matches with the position unmoved.
    static bool InsideCharacter(const Text& text, std::ptrdiff_t pos);
    // pos moved to the end of the UTF-8 character it lies inside (with lineEnd, out of a CR LF too).
    static std::ptrdiff_t OutsideCharacter(const Text& text, std::ptrdiff_t pos, bool lineEnd);

    // Scintilla's replacement syntax: \0 to \9 are groups, \a \b \f \n \r \t \v \\ control characters.
    static QByteArray Substitute(const QByteArray& replacement, const Text& text, const Match& match);

private:
    friend class RegexExtents; // runs the same program without groups

    enum Op : std::uint8_t { Set, Split, Jmp, Save, Bol, Eol, Bow, Eow, Ref, Done };
    struct Inst {
        Op op;
        int x = 0;            // Set: class index; Split/Jmp: target; Save: slot; Ref: group
        int y = 0;            // Split: lower-priority target
    };
    struct Region {
        const Text& text;
        std::ptrdiff_t bol;
        std::ptrdiff_t end;
        int At(std::ptrdiff_t i) const { return i >= 0 && i < end ? static_cast<unsigned char>(text[i]) : 0; }
    };

    bool Matches(const Inst& inst, int byte, std::ptrdiff_t pos, const Region& region) const;
    bool AssertionHolds(Op op, std::ptrdiff_t pos, const Region& region) const;
    // The match Scintilla's Execute finds in the region, from start on (only at start when anchored).
    Match Execute(const Region& region, std::ptrdiff_t start, bool anchored) const;
    // The last position in [start, region end) where a match begins, or -1.
    std::ptrdiff_t LastStart(const Region& region, std::ptrdiff_t start) const;
    // Execute by backtracking, for patterns with back-references; steps counts down, and at 0 gives up.
    Match Backtrack(const Region& region, std::ptrdiff_t start, bool anchored, std::int64_t& steps) const;
    // The match in the region; moved tells whether its end may be moved outside a character.
    Match ExecuteRegion(const Region& region, std::ptrdiff_t start, bool backward, bool& moved) const;

    // The longest run of bytes every match holds, searched for before lines are run through the program.
    void FindRequiredBytes();
    // The bytes a match can begin with; a program that can match empty may begin anywhere.
    void FindFirstBytes();

    std::vector<Inst> m_prog;
    std::vector<std::array<bool, 256>> m_sets;
    std::array<bool, 256> m_word{};
    bool m_lineStart = false; // pattern begins with ^
    bool m_lineEnd = false;   // pattern ends with an unescaped $
    bool m_onlyEol = false;   // the pattern is "$"
    bool m_hasRefs = false;   // back-references: searched by backtracking
    QByteArray m_required;    // bytes every match holds, in a row; empty when none is known
    std::array<bool, 256> m_firstBytes{};
    bool m_anyFirst = true;   // a match may begin before any byte
};
