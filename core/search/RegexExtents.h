// Where the matches of a compiled expression begin and end, without its groups (Count and Mark need no
// more): the matcher's program run as a DFA built as the text asks for its states, from each byte a match
// can begin with.
#pragma once

#include "core/search/RegexMatcher.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class RegexExtents {
public:
    struct Extent {
        std::ptrdiff_t start = -1;
        std::ptrdiff_t end = -1;
        bool gaveUp = false; // the tries from each start grew far past the text passed: ask the full matcher
    };

    // Takes the compiled matcher's program. False when the expression needs the full matcher: one that can
    // match empty text, is tied to a line's start or end, or has back-references.
    bool Prepare(const RegexMatcher& matcher);

    // The first match in [from, to), the same as the matcher's forward Search gives; start -1 when none.
    // Not thread-safe: the states are built as the search goes.
    Extent Find(const RegexMatcher::Text& text, std::ptrdiff_t from, std::ptrdiff_t to, bool utf8);

    // For a caller that finds the starts itself: the one byte every match begins with, or -1.
    int OnlyFirstByte() const { return m_onlyFirstByte; }
    // False when no match can begin after the given byte (an expression that starts with a word's start,
    // after a word character). The start of a search's range is not after its byte.
    bool MayBeginAfter(unsigned char before) const { return !(m_noneAfterWord && m_word[before]); }
    // The steps a search from one place may spend on its tries, as Find spends them.
    struct Tries {
        std::int64_t steps = 0;
        std::ptrdiff_t budgeted = 0; // the place paid for so far
    };
    static Tries TriesFrom(std::ptrdiff_t from)
    {
        // A try from each start is linear in the text only while tries end soon (words, not ".*" over a long
        // line): past this budget the full matcher, which runs every start at once, takes the search.
        constexpr std::int64_t kFreeSteps = 1 << 16;
        return {kFreeSteps, from};
    }
    // The end of the preferred match beginning at start in a search of [from, to), or -1; the tries are
    // spent up to start first. Gave up when tries.steps falls below zero.
    std::ptrdiff_t EndAt(const RegexMatcher::Text& text, std::ptrdiff_t start, std::ptrdiff_t from, std::ptrdiff_t to,
                         Tries& tries);

private:
    static constexpr int kEnd = 256; // the end of a line's content or of the range
    static constexpr int kInputs = 257;
    static constexpr int kDead = 0;
    static constexpr std::int32_t kUnknown = -1;

    // The threads waiting for the next byte, in order of preference, and whether the byte before is a word
    // character; each input's next state is found once, with a low bit telling that a match ends before it.
    struct State {
        std::vector<int> pcs;
        bool afterWord = false;
        std::array<std::int32_t, kInputs> next;
    };

    int Intern(const std::vector<int>& pcs, bool afterWord);
    std::int32_t Step(int state, int input);
    // The end of the preferred match that begins at start, or -1.
    std::ptrdiff_t MatchEnd(const RegexMatcher::Text& text, std::ptrdiff_t start, std::ptrdiff_t to, bool afterWord,
                            std::int64_t& steps);
    std::ptrdiff_t NextCandidate(const RegexMatcher::Text& text, std::ptrdiff_t from, std::ptrdiff_t to) const;

    std::vector<RegexMatcher::Inst> m_prog;
    std::vector<std::array<bool, 256>> m_sets;
    std::array<bool, 256> m_word{};
    std::array<bool, 256> m_firstBytes{};
    int m_onlyFirstByte = -1; // the one byte every match begins with, when there is one
    bool m_noneAfterWord = false; // no match begins right after a word character
    std::array<int, 2> m_starts{}; // the first state after a non-word and after a word character
    std::vector<State> m_states;
    std::map<std::pair<std::vector<int>, bool>, int> m_index;
    std::vector<std::uint32_t> m_seen; // per instruction, the generation that last reached it
    std::uint32_t m_generation = 0;
};
