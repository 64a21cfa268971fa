// Match extents from a DFA over the matcher's program: each state is the ordered list of the Pike machine's
// threads, so the preferred match is the one the matcher gives, at a table look-up per byte.
#include "core/search/RegexExtents.h"

#include <algorithm>
#include <cstring>

namespace {

// A state cache past this size is dropped and built again (an expression whose states never repeat).
constexpr std::size_t kMaxStates = 4096;

// Finds the start and end of a match by running the matcher's program as a DFA that is built on
// demand. Prepare must have succeeded first: it copies the program and its tables and interns the
// two start states. Find goes through the candidate starts, and from each one MatchEnd follows one
// transition per byte, calling Step only for a transition not yet in the table. The table stays
// filled for later searches, but Step may drop it in the middle of one, so state numbers must not
// be kept across that call.
bool IsLineEnd(int byte)
{
    return byte == '\r' || byte == '\n';
}

} // namespace

bool RegexExtents::Prepare(const RegexMatcher& matcher)
{
    // The refusal comes before any member is touched, so after false the object still holds what
    // an earlier Prepare gave it.
    if (matcher.m_anyFirst || matcher.m_lineStart || matcher.m_lineEnd || matcher.m_onlyEol || matcher.m_hasRefs
        || matcher.m_prog.empty())
        return false;
    m_prog = matcher.m_prog;
    m_sets = matcher.m_sets;
    m_word = matcher.m_word;
    m_firstBytes = matcher.m_firstBytes;
    m_onlyFirstByte = -1;
    // With exactly one possible first byte NextCandidate can use memchr; otherwise -1 sends it to
    // the byte-by-byte loop.
    if (std::count(m_firstBytes.begin(), m_firstBytes.end(), true) == 1)
        m_onlyFirstByte = static_cast<int>(std::find(m_firstBytes.begin(), m_firstBytes.end(), true) - m_firstBytes.begin());
    m_states.clear();
    m_index.clear();
    // An instruction counts as visited in the current Step when its mark equals m_generation, so
    // the marks need no clearing between steps.
    m_seen.assign(m_prog.size(), 0);
    m_generation = 0;
    Intern({}, false); // the dead state
    m_starts = {Intern({0}, false), Intern({0}, true)};
    m_noneAfterWord = true;
    for (int input = 0; input < kInputs && m_noneAfterWord; ++input)
        m_noneAfterWord = Step(m_starts[1], input) == kDead << 1;
    return true;
}

int RegexExtents::Intern(const std::vector<int>& pcs, bool afterWord)
{
    if (pcs.empty())
        return kDead;
    // The word flag is part of the key because the same threads can go on differently at a word
    // boundary after "a" than after a blank. The number stored is the position the state takes in
    // m_states, so it must be appended right away.
    const auto [found, added] = m_index.try_emplace({pcs, afterWord}, static_cast<int>(m_states.size()));
    if (added) {
        State& state = m_states.emplace_back();
        state.pcs = pcs;
        state.afterWord = afterWord;
        state.next.fill(kUnknown);
    }
    return found->second;
}

std::int32_t RegexExtents::Step(int stateIndex, int input)
{
    if (m_states.size() >= kMaxStates) {
        // The resize may destroy the state being stepped from, so it is copied first and interned
        // again to get its new number. The start states are renumbered for the same reason.
        const State kept = m_states[static_cast<std::size_t>(stateIndex)];
        m_states.resize(1);
        m_index.clear();
        m_starts = {Intern({0}, false), Intern({0}, true)};
        stateIndex = Intern(kept.pcs, kept.afterWord);
    }
    const std::vector<int> pcs = m_states[static_cast<std::size_t>(stateIndex)].pcs;
    const bool afterWord = m_states[static_cast<std::size_t>(stateIndex)].afterWord;
    // The end of the text or line is no byte, so the flag of byte 0 is used for it.
    const bool beforeWord = m_word[static_cast<std::size_t>(input == kEnd ? 0 : input)];
    // The threads' empty steps at this position, in order of preference (as the matcher's addThread); a
    // finished thread ends the list, since the threads after it are less preferred.
    if (++m_generation == 0) {
        // After the counter wraps, old marks could equal a new generation. They are cleared, and
        // counting resumes at 1 because 0 means "not visited".
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_generation = 1;
    }
    std::vector<int> ready;
    std::vector<int> stack;
    bool matchHere = false;
    for (auto pc = pcs.begin(); pc != pcs.end() && !matchHere; ++pc) {
        stack.push_back(*pc);
        while (!stack.empty() && !matchHere) {
            const int at = stack.back();
            stack.pop_back();
            // A second arrival at an instruction is dropped, since the first came from a more
            // preferred thread. This also ends loops made of empty steps only.
            if (m_seen[static_cast<std::size_t>(at)] == m_generation)
                continue;
            m_seen[static_cast<std::size_t>(at)] = m_generation;
            const RegexMatcher::Inst& inst = m_prog[static_cast<std::size_t>(at)];
            switch (inst.op) {
            case RegexMatcher::Jmp:
                stack.push_back(inst.x);
                break;
            case RegexMatcher::Split:
                // The stack returns the last push first, so y goes in before x to have x, the
                // preferred branch, followed first.
                stack.push_back(inst.y);
                stack.push_back(inst.x);
                break;
            case RegexMatcher::Set:
                ready.push_back(at);
                break;
            case RegexMatcher::Done:
                // The threads already in ready are preferred to this match and go on, so a later
                // end of theirs replaces this one in MatchEnd: for "aa*" on "aaa" the end moves
                // from 1 to 2 to 3.
                matchHere = true;
                break;
            case RegexMatcher::Bow:
                if (!afterWord && beforeWord)
                    stack.push_back(at + 1);
                break;
            case RegexMatcher::Eow:
                if (afterWord && !beforeWord)
                    stack.push_back(at + 1);
                break;
            default: // group marks
                stack.push_back(at + 1);
                break;
            }
        }
        stack.clear();
    }
    std::vector<int> next;
    if (input != kEnd) {
        // Walking ready in order keeps the new state's threads in order of preference as well.
        for (const int pc : ready)
            if (m_sets[static_cast<std::size_t>(m_prog[static_cast<std::size_t>(pc)].x)][static_cast<std::size_t>(input)])
                next.push_back(pc + 1);
    }
    // The word flag of the byte just read becomes the new state's afterWord.
    const int target = input == kEnd ? kDead : Intern(next, beforeWord);
    // Bit 0 says that a match ends before this input, and the target sits above it: state 5 with a
    // match is stored as 11.
    const std::int32_t step = target << 1 | (matchHere ? 1 : 0);
    m_states[static_cast<std::size_t>(stateIndex)].next[static_cast<std::size_t>(input)] = step;
    return step;
}

std::ptrdiff_t RegexExtents::MatchEnd(const RegexMatcher::Text& text, std::ptrdiff_t start, std::ptrdiff_t to,
                                      bool afterWord, std::int64_t& steps)
{
    int state = m_starts[afterWord ? 1 : 0];
    std::ptrdiff_t end = -1;
    // The loop also visits the position "to", as kEnd, so that a match ending exactly there is
    // noticed.
    for (std::ptrdiff_t pos = start;; ++pos) {
        int input = pos >= to ? kEnd : static_cast<unsigned char>(text[pos]);
        // A line end is read as the end of the text, so no match runs across lines.
        if (IsLineEnd(input))
            input = kEnd;
        std::int32_t step = m_states[static_cast<std::size_t>(state)].next[static_cast<std::size_t>(input)];
        if (step == kUnknown)
            step = Step(state, input);
        if ((step & 1) != 0)
            end = pos;
        state = step >> 1;
        // When the budget runs out, the end seen so far is returned, which need not be that of the
        // preferred match. Find therefore tests the budget before it looks at the end.
        if (state == kDead || --steps < 0)
            return end;
    }
}

std::ptrdiff_t RegexExtents::NextCandidate(const RegexMatcher::Text& text, std::ptrdiff_t from, std::ptrdiff_t to) const
{
    if (from >= to)
        return to;
    if (m_onlyFirstByte >= 0) {
        const char* at = &text.data[from - text.first];
        const void* hit = std::memchr(at, m_onlyFirstByte, static_cast<std::size_t>(to - from));
        return hit == nullptr ? to : from + (static_cast<const char*>(hit) - at);
    }
    while (from < to && !m_firstBytes[static_cast<unsigned char>(text[from])])
        ++from;
    return from;
}

std::ptrdiff_t RegexExtents::EndAt(const RegexMatcher::Text& text, std::ptrdiff_t start, std::ptrdiff_t from,
                                   std::ptrdiff_t to, Tries& tries)
{
    constexpr std::int64_t kStepsPerByte = 64;
    // Each byte that start has advanced since the last try adds 64 steps, so 10 bytes add 640.
    // This keeps the total work proportional to the length searched, even when many starts run far
    // and fail.
    tries.steps += kStepsPerByte * (start - tries.budgeted);
    tries.budgeted = start;
    // The start of the range counts as a line's start: nothing before it is a word character.
    const bool lineStart = start == from || IsLineEnd(static_cast<unsigned char>(text[start - 1]));
    const bool afterWord = !lineStart && m_word[static_cast<unsigned char>(text[start - 1])];
    return MatchEnd(text, start, to, afterWord, tries.steps);
}

RegexExtents::Extent RegexExtents::Find(const RegexMatcher::Text& text, std::ptrdiff_t from, std::ptrdiff_t to, bool utf8)
{
    from = std::clamp<std::ptrdiff_t>(from, 0, text.length);
    to = std::clamp<std::ptrdiff_t>(to, 0, text.length);
    if (utf8) {
        from = RegexMatcher::OutsideCharacter(text, from, true);
        to = RegexMatcher::OutsideCharacter(text, to, true);
    }
    Tries tries = TriesFrom(from);
    for (std::ptrdiff_t start = NextCandidate(text, from, to); start < to; start = NextCandidate(text, start + 1, to)) {
        // The first position is exempt because EndAt, too, disregards the byte before the range.
        if (start > from && !MayBeginAfter(static_cast<unsigned char>(text[start - 1])))
            continue;
        std::ptrdiff_t end = EndAt(text, start, from, to, tries);
        if (tries.steps < 0) {
            Extent gaveUp;
            gaveUp.gaveUp = true;
            return gaveUp;
        }
        if (end < 0)
            continue;
        // The table works on single bytes, so a match can end inside a multi-byte UTF-8 character;
        // the end is adjusted for that.
        if (utf8)
            end = RegexMatcher::OutsideCharacter(text, end, false);
        return {start, end};
    }
    return {};
}
