// Matcher for the editor's POSIX-style regular expressions: a compiler to a small NFA program, a Pike VM
// that keeps the backtracking engine's order of preference, and a bounded backtracker for back-references.
#include "core/search/RegexMatcher.h"

#include "core/search/RegexWorkLimit.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using Set256 = std::array<bool, 256>;

// The -1 for anything but a hex digit is what lets hexByte tell a malformed escape from a digit of
// value 0.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c)
{
    // Only ASCII letters count, so bytes from 0x80 up fall through to the plain or escaped literal
    // paths in Compile.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The byte a backslash and a letter stand for: a control character, or the letter itself (\e is "e").
int EscapedLetter(char e)
{
    static constexpr std::pair<char, char> kControls[] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                                          {'r', '\r'}, {'t', '\t'}, {'v', '\v'}};
    for (const auto& [letter, control] : kControls)
        if (letter == e)
            return control;
    return static_cast<unsigned char>(e);
}

// Steps a back-reference search may take on one line: enough for any ordinary text, bounded on long lines.
constexpr std::int64_t kStepsPerLine = 1 << 20;
constexpr std::int64_t kStepsPerByte = 64;

// Moves a position inside a UTF-8 character (or, with lineEnd, between CR and LF) to the end of it.
std::ptrdiff_t MoveOutsideCharacter(const RegexMatcher::Text& text, std::ptrdiff_t pos, bool lineEnd)
{
    const std::ptrdiff_t length = text.length;
    // The two ends of the text are boundaries by definition, and returning here keeps the reads of
    // pos - 1 and pos below in range.
    if (pos <= 0 || pos >= length)
        return pos;
    if (lineEnd && text[pos - 1] == '\r' && text[pos] == '\n')
        return pos + 1;
    if ((static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
        return pos;
    // A UTF-8 character has at most four bytes, so its lead byte is at most three back. With a
    // three-byte character at 10 to 12 and pos 11, the loop finds lead 10 and size 3, and returns
    // 13.
    for (std::ptrdiff_t lead = pos - 1; lead >= 0 && lead >= pos - 3; --lead) {
        const unsigned char b = static_cast<unsigned char>(text[lead]);
        if ((b & 0xC0) == 0x80)
            continue;
        const int size = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // A continuation byte that does not belong to the lead found, such as one after an ASCII
        // byte, leaves pos where it is. The min keeps a character cut off by the end of the text
        // from giving a position past it.
        return lead + size > pos ? std::min<std::ptrdiff_t>(lead + size, length) : pos;
    }
    return pos;
}

} // namespace

// Translates the pattern left to right in one pass, appending instructions to m_prog and byte sets
// to m_sets. The old program is cleared first and a refusal can come halfway through, so after
// false the members do not form a program that can be run.
bool RegexMatcher::Compile(const QByteArray& pattern, bool matchCase, const std::array<bool, 256>& wordChars)
{
    m_prog.clear();
    m_sets.clear();
    m_word = wordChars;
    m_hasRefs = false;
    const int n = static_cast<int>(pattern.size());
    if (n == 0)
        return false;
    // These flags repeat what the Bol and Eol instructions say so that the search can decide
    // early: m_lineStart limits a line to one start, and both let Search skip a line whose range
    // is cut at that side.
    m_lineStart = pattern[0] == '^';
    m_lineEnd = pattern[n - 1] == '$' && (n < 2 || pattern[n - 2] != '\\');
    m_onlyEol = pattern == "$";

    // Case is folded here, in the set, rather than while matching: without matchCase, "k" becomes
    // the set of "k" and "K". Only ASCII letters have a partner; other bytes are added alone.
    auto add = [matchCase](Set256& set, int c) {
        set[static_cast<std::size_t>(c)] = true;
        if (!matchCase && c >= 'a' && c <= 'z')
            set[static_cast<std::size_t>(c - 'a' + 'A')] = true;
        else if (!matchCase && c >= 'A' && c <= 'Z')
            set[static_cast<std::size_t>(c - 'A' + 'a')] = true;
    };
    // \d \D \s \S \w \W; false for any other letter.
    auto classEscape = [this](char e, Set256& set) {
        // The class is built apart and then merged, because inside brackets the set may already
        // hold members: "[x\d]" must keep its "x".
        Set256 cls{};
        const char lower = static_cast<char>(e | 0x20);
        for (int c = 0; c < 256; ++c) {
            if (lower == 'd')
                cls[static_cast<std::size_t>(c)] = c >= '0' && c <= '9';
            else if (lower == 's')
                cls[static_cast<std::size_t>(c)] = c == ' ' || (c >= 0x09 && c <= 0x0D);
            else if (lower == 'w')
                cls[static_cast<std::size_t>(c)] = m_word[static_cast<std::size_t>(c)];
            else
                return false;
        }
        // An upper case letter asks for the complement. For \D the byte "5" has cls true and
        // negate true, so it is not added, while "x" has cls false and is.
        const bool negate = e >= 'A' && e <= 'Z';
        for (std::size_t c = 0; c < 256; ++c)
            set[c] = set[c] || (cls[c] != negate);
        return true;
    };
    // A hex escape "xHH" at i (after the backslash): the byte, or -1.
    auto hexByte = [&pattern, n](int i) {
        // Here i is the index of the "x", so both digits must lie at i + 1 and i + 2 within the
        // pattern. "x41" gives 4 * 16 + 1 = 65.
        if (i + 2 >= n || HexValue(pattern[i + 1]) < 0 || HexValue(pattern[i + 2]) < 0)
            return -1;
        return HexValue(pattern[i + 1]) * 16 + HexValue(pattern[i + 2]);
    };

    // Numbers of the groups opened and not yet closed, innermost last, so that a ")" closes the
    // latest one. A group's bit in closed is set only then, which is what a back-reference checks.
    std::vector<int> open;
    std::array<bool, kGroups> closed{};
    int groups = 0;
    // What the last instruction is: a closure may follow a single byte; after "*" or "+", "?" makes it
    // lazy and a further "*" or "+" changes nothing.
    enum class Last { Other, Byte, Greedy, Lazy, Optional };
    Last last = Last::Other;
    for (int i = 0; i < n;) {
        const char c = pattern[i];
        // Only as the first byte is "^" an anchor; anywhere else it runs on to the literal branch
        // at the bottom. The same holds for "$" anywhere but at the end.
        if (c == '^' && i == 0) {
            m_prog.push_back({Bol});
            last = Last::Other;
            ++i;
            continue;
        }
        if (c == '$' && i == n - 1) {
            m_prog.push_back({Eol});
            last = Last::Other;
            ++i;
            continue;
        }
        if ((c == '*' || c == '+' || c == '?') && (last == Last::Greedy || last == Last::Lazy)) {
            if (c == '?') {
                if (last == Last::Lazy)
                    return false;
                // Both loop forms end in Split, Set, Jmp, so the split is the third instruction
                // from the end. The matchers try x before y; swapping them makes leaving the loop
                // preferred to going round again, which is all that laziness means here.
                Inst& loop = m_prog[m_prog.size() - 3]; // the split that enters or leaves the loop
                std::swap(loop.x, loop.y);
                last = Last::Lazy;
            }
            ++i;
            continue;
        }
        if (c == '*' || c == '+' || c == '?') {
            // A closure applies to one byte set only. After a group, an assertion, a
            // back-reference or a "?" closure the pattern is refused, as it is with nothing before
            // the closure.
            if (last != Last::Byte)
                return false;
            const int k = static_cast<int>(m_prog.size()) - 1;
            // The set's index is saved before its instruction is overwritten by the split. The
            // copies pushed below share the same entry of m_sets.
            const int set = m_prog[static_cast<std::size_t>(k)].x;
            if (c == '?') {
                // The split takes the place of the byte and the byte moves one down. "ab?" becomes
                // 0 Set a, 1 Split 2 3, 2 Set b, 3 Done: preferring x means taking the "b" when it
                // is there.
                m_prog[static_cast<std::size_t>(k)] = {Split, k + 1, k + 2};
                m_prog.push_back({Set, set});
            } else {
                // "a*" becomes 0 Split 1 3, 1 Set, 2 Jmp 0, 3 Done. "a+" keeps its first Set as
                // the byte that must be there and puts the same loop after it: 0 Set, 1 Split 2 4,
                // 2 Set, 3 Jmp 1, 4 Done.
                const int loop = c == '*' ? k : k + 1;
                if (c == '*')
                    m_prog[static_cast<std::size_t>(k)] = {Split, loop + 1, loop + 3};
                else
                    m_prog.push_back({Split, loop + 1, loop + 3});
                m_prog.push_back({Set, set});
                m_prog.push_back({Jmp, loop});
            }
            last = c == '?' ? Last::Optional : Last::Greedy;
            ++i;
            continue;
        }
        last = Last::Other;
        if (c == '(') {
            // Group 0 is the whole match, which leaves kGroups - 1 numbers for parentheses.
            if (groups == kGroups - 1)
                return false;
            open.push_back(++groups);
            // Group g keeps its start in slot 2g and its end in slot 2g + 1, so group 1 uses slots
            // 2 and 3. Slots 0 and 1 belong to the whole match and are filled in by the matchers
            // themselves.
            m_prog.push_back({Save, 2 * groups});
            ++i;
            continue;
        }
        if (c == ')') {
            // A group being open means that at least one byte has been read, so pattern[i - 1] is
            // in range once the first test has passed.
            if (open.empty() || pattern[i - 1] == '(')
                return false;
            m_prog.push_back({Save, 2 * open.back() + 1});
            closed[static_cast<std::size_t>(open.back())] = true;
            open.pop_back();
            ++i;
            continue;
        }
        Set256 set{};
        if (c == '.') {
            // The dot takes all 256 byte values, line ends included. What stops it is the end of
            // the region, which Matches checks before it looks at the set.
            set.fill(true);
            ++i;
        } else if (c == '[') {
            ++i;
            bool negate = false;
            if (i < n && pattern[i] == '^') {
                negate = true;
                ++i;
            }
            // The last single member, which a following "-" can use as the start of a range, or -1
            // when there is none: at the beginning, after a class such as \d and after a finished
            // range.
            int previous = -1;
            if (i < n && pattern[i] == ']') { // a leading "]" is a member
                add(set, ']');
                previous = ']';
                ++i;
            }
            while (i < n && pattern[i] != ']') {
                int b = static_cast<unsigned char>(pattern[i]);
                if (b == '\\') {
                    if (i + 1 >= n)
                        return false;
                    const char e = pattern[i + 1];
                    if (classEscape(e, set)) {
                        previous = -1;
                        i += 2;
                        continue;
                    }
                    if (e >= '0' && e <= '9') {
                        return false;
                    } else if (e == 'x' || IsLetter(e)) { // taken as it is, whatever the case setting
                        previous = e == 'x' ? hexByte(i + 1) : EscapedLetter(e);
                        // Covers both a malformed hex escape, which gives -1, and \x00, since a
                        // zero byte is not accepted in a pattern.
                        if (previous <= 0)
                            return false;
                        set[static_cast<std::size_t>(previous)] = true;
                        i += e == 'x' ? 4 : 2;
                        continue;
                    } else {
                        b = static_cast<unsigned char>(e);
                        i += 2;
                    }
                } else if (b == '-' && previous >= 0 && i + 1 < n && pattern[i + 1] != ']') {
                    const int rangeEnd = static_cast<unsigned char>(pattern[i + 1]);
                    // The end of a range cannot be written as an escape, and a descending range
                    // such as "[z-a]" is refused rather than taken as empty.
                    if (rangeEnd == '\\' || rangeEnd < previous)
                        return false;
                    for (int r = previous; r <= rangeEnd; ++r)
                        add(set, r);
                    previous = -1;
                    i += 2;
                    continue;
                } else {
                    ++i;
                }
                add(set, b);
                previous = b;
            }
            if (i >= n)
                return false;
            ++i;
            // The complement is taken after case folding, so "[^a]" without matchCase leaves out
            // both "a" and "A".
            if (negate)
                for (bool& member : set)
                    member = !member;
        } else if (c == '\\') {
            if (i + 1 >= n)
                return false;
            const char e = pattern[i + 1];
            if (e == '<' || e == '>') {
                m_prog.push_back({e == '<' ? Bow : Eow});
                i += 2;
                continue;
            }
            if (e >= '1' && e <= '9') {
                const int group = e - '0';
                // Requiring the group to be closed refuses "(a\1)" as well as a number that no
                // group has. It also means that both bounds of the group are saved by the time
                // Backtrack reaches the reference.
                if (!closed[static_cast<std::size_t>(group)])
                    return false; // a reference to a group not yet closed
                m_prog.push_back({Ref, group});
                m_hasRefs = true;
                i += 2;
                continue;
            }
            if (e == 'x') {
                const int b = hexByte(i + 1);
                if (b <= 0)
                    return false;
                set[static_cast<std::size_t>(b)] = true; // taken as it is, whatever the case setting
                i += 4;
            } else if (classEscape(e, set)) {
                i += 2;
            } else if (e == '0') {
                return false;
            } else if (IsLetter(e)) {
                set[static_cast<std::size_t>(EscapedLetter(e))] = true;
                i += 2;
            } else {
                add(set, static_cast<unsigned char>(e));
                i += 2;
            }
        } else {
            add(set, static_cast<unsigned char>(c));
            ++i;
        }
        // Each byte position gets its own set, even a plain literal, and the instruction holds
        // only the index. The matchers then have a single test for all kinds of byte.
        m_sets.push_back(set);
        m_prog.push_back({Set, static_cast<int>(m_sets.size()) - 1});
        last = Last::Byte;
    }
    if (!open.empty())
        return false;
    // Done must be in place before the two analyses, which walk the finished program and stop at
    // it.
    m_prog.push_back({Done});
    FindRequiredBytes();
    FindFirstBytes();
    return true;
}

// Collects the bytes that can be taken first, by following every empty step from instruction 0.
// For "a*b" the split leads to both sets, so "a" and "b" are marked. Execute uses the result to
// jump over text where no match can begin.
void RegexMatcher::FindFirstBytes()
{
    m_firstBytes.fill(false);
    m_anyFirst = false;
    std::vector<bool> seen(m_prog.size(), false);
    std::vector<std::size_t> stack{0};
    while (!stack.empty()) {
        const std::size_t pc = stack.back();
        stack.pop_back();
        // The seen mark stops an instruction reached by two routes from being expanded twice.
        if (pc >= m_prog.size() || seen[pc])
            continue;
        seen[pc] = true;
        const Inst& inst = m_prog[pc];
        switch (inst.op) {
        case Set: {
            const Set256& set = m_sets[static_cast<std::size_t>(inst.x)];
            for (std::size_t c = 0; c < set.size(); ++c)
                m_firstBytes[c] = m_firstBytes[c] || set[c];
            break;
        }
        case Jmp:
            stack.push_back(static_cast<std::size_t>(inst.x));
            break;
        case Split:
            stack.push_back(static_cast<std::size_t>(inst.x));
            stack.push_back(static_cast<std::size_t>(inst.y));
            break;
        case Done:
        case Ref:
            // The end or a back-reference can be reached with no byte taken, so a match need not
            // begin with a marked byte and Execute must not skip ahead.
            m_anyFirst = true;
            break;
        default: // assertions and group marks
            // Assertions are assumed to hold, which can only make the set too large. That costs
            // speed; a set too small would lose matches.
            stack.push_back(pc + 1);
            break;
        }
    }
}

// Finds the longest string that every match must contain, which Search looks for with memmem
// before running the program. For "ab*cd" the split ends the run "a", the walk goes on at "c", and
// "cd" wins. On equal lengths the earlier run stays.
void RegexMatcher::FindRequiredBytes()
{
    // Walks the program's one straight road: optional and repeated bytes are jumped over, and any set of
    // more than one byte ends a run.
    m_required.clear();
    QByteArray run;
    const auto endRun = [this, &run] {
        if (run.size() > m_required.size())
            m_required = run;
        run.clear();
    };
    for (std::size_t pc = 0; pc < m_prog.size();) {
        const Inst& inst = m_prog[pc];
        switch (inst.op) {
        case Set: {
            const Set256& set = m_sets[static_cast<std::size_t>(inst.x)];
            // Only a set of exactly one byte has a known value. Without matchCase each letter has
            // two members, so letters add nothing to the required bytes then.
            if (std::count(set.begin(), set.end(), true) == 1)
                run += static_cast<char>(std::find(set.begin(), set.end(), true) - set.begin());
            else
                endRun();
            ++pc;
            break;
        }
        case Split:
            endRun();
            // The larger target is the way past the optional part, both for "?" and for loops.
            // Taking the larger rather than y keeps this right for lazy loops, whose targets have
            // been swapped.
            pc = static_cast<std::size_t>(std::max(inst.x, inst.y));
            break;
        case Ref:
            endRun();
            ++pc;
            break;
        case Jmp:
        case Done:
            endRun();
            return;
        default: // assertions and group marks take no bytes
            ++pc;
            break;
        }
    }
    endRun();
}

bool RegexMatcher::Matches(const Inst& inst, int byte, std::ptrdiff_t pos, const Region& region) const
{
    // The position is tested first, so at the end of the region no set matches, whatever value the
    // caller passes as byte.
    return pos < region.end && m_sets[static_cast<std::size_t>(inst.x)][static_cast<std::size_t>(byte)];
}

bool RegexMatcher::AssertionHolds(Op op, std::ptrdiff_t pos, const Region& region) const
{
    // The bounds used below are those of the region and not of the line: when a search starts
    // mid-line, region.bol is that place, and the byte before it is not looked at.
    auto word = [this, &region](std::ptrdiff_t i) { return m_word[static_cast<std::size_t>(region.At(i))]; };
    switch (op) {
    case Bol:
        return pos == region.bol;
    case Eol:
        return pos >= region.end;
    case Bow:
        // Holds when the byte at pos is a word character and the one before is not, or when pos is
        // the start of the region.
        return !((pos != region.bol && word(pos - 1)) || !word(pos));
    case Eow:
        return !(pos == region.bol || !word(pos - 1) || word(pos));
    default:
        return true;
    }
}

// Runs all starts in one pass over the region. The list current is ordered by preference, older
// starts first, and each byte moves its threads into next in the same order. With anchored, only
// start itself is tried. The match is the leftmost one, with the end that backtracking would have
// chosen.
RegexMatcher::Match RegexMatcher::Execute(const Region& region, std::ptrdiff_t start, bool anchored) const
{
    using Caps = std::array<std::ptrdiff_t, 2 * kGroups>;
    struct Thread {
        int pc;
        Caps caps;
    };
    const std::size_t size = m_prog.size();
    // Kept per thread between calls: a search runs this once per line.
    thread_local std::vector<Thread> current;
    thread_local std::vector<Thread> next;
    thread_local std::vector<Thread> stack;
    thread_local std::vector<std::size_t> mark;
    // The lists survive from the call before, which may have returned early with threads in them,
    // so they must be emptied. The capacity they keep is the reason for reusing them.
    current.clear();
    next.clear();
    stack.clear();
    mark.assign(size, 0);
    std::size_t generation = 1;
    Match result;

    // Follows the empty steps from pc at pos in order of preference, adding the byte and final steps.
    auto addThread = [&](std::vector<Thread>& list, int pc, const Caps& caps, std::ptrdiff_t pos) {
        stack.push_back({pc, caps});
        while (!stack.empty()) {
            Thread t = stack.back();
            stack.pop_back();
            // The stack is shared by all calls of this lambda, so it must be left empty when
            // giving up. The check for a spent limit after the loop then throws the result away.
            if (!RegexWorkLimit::Take(1)) {
                stack.clear();
                return;
            }
            const std::size_t at = static_cast<std::size_t>(t.pc);
            // The first thread to reach an instruction at a position is the preferred one, and a
            // later one could only repeat its future. Dropping it bounds a list by the size of the
            // program and ends loops of empty steps.
            if (mark[at] == generation)
                continue;
            mark[at] = generation;
            const Inst& inst = m_prog[at];
            switch (inst.op) {
            case Jmp:
                stack.push_back({inst.x, t.caps});
                break;
            case Split:
                // The stack gives back the last entry first, so y goes in before x for x to be
                // followed first.
                stack.push_back({inst.y, t.caps});
                stack.push_back({inst.x, t.caps});
                break;
            case Save:
                t.caps[static_cast<std::size_t>(inst.x)] = pos;
                stack.push_back({t.pc + 1, t.caps});
                break;
            case Set:
            case Done:
                list.push_back(t);
                break;
            default:
                if (AssertionHolds(inst.op, pos, region))
                    stack.push_back({t.pc + 1, t.caps});
                break;
            }
        }
    };

    bool found = false;
    for (std::ptrdiff_t pos = start;; ++pos) {
        // Skipping is allowed only while no thread is alive and no match is known, since a live
        // thread needs to see each byte in turn.
        if (!found && !anchored && current.empty() && !m_anyFirst) {
            // No thread is alive: a match can only begin at a byte the program starts with.
            while (pos < region.end && !m_firstBytes[static_cast<std::size_t>(region.At(pos))])
                ++pos;
        }
        // A new start is added behind the threads already alive, which makes it less preferred
        // than earlier starts. After a match is found no more are added, as they could not win. An
        // unanchored search adds none at region.end, so it finds no empty match there.
        if (!found && (anchored ? pos == start : pos < region.end)) {
            Caps caps;
            caps.fill(-1);
            caps[0] = pos;
            addThread(current, 0, caps, pos);
        }
        if (current.empty() && (found || anchored || pos >= region.end))
            break;
        if (RegexWorkLimit::Spent() || !RegexWorkLimit::Take(static_cast<std::int64_t>(current.size()))) {
            result.gaveUp = true;
            return result;
        }
        // Raised once per byte, before next is filled. The start added in the next round runs
        // under the same generation, so it cannot bring in an instruction that an older thread
        // already holds at that position.
        ++generation;
        const int byte = region.At(pos);
        for (const Thread& t : current) {
            const Inst& inst = m_prog[static_cast<std::size_t>(t.pc)];
            // Threads ahead of this one have already moved to next and may still replace the
            // result with a longer match. For "a*" on "aa" the end is recorded as 0, then 1, then
            // 2, because the looping thread stands before the finishing one each time.
            if (inst.op == Done) {
                found = true;
                result.groups = t.caps;
                result.groups[1] = pos;
                break; // threads after this one are less preferred
            }
            if (Matches(inst, byte, pos, region))
                addThread(next, t.pc + 1, t.caps, pos + 1);
        }
        std::swap(current, next);
        next.clear();
    }
    // Threads dropped when the work limit ran out could have held the preferred match.
    if (RegexWorkLimit::Spent()) {
        Match spent;
        spent.gaveUp = true;
        return spent;
    }
    if (found) {
        result.start = result.groups[0];
        result.end = result.groups[1];
    }
    return result;
}

// Finds the latest position in the region at which any match begins, for backward searches. It
// gives no end and no groups, so ExecuteRegion runs Execute again from there. For "aa" in "aaa"
// starts 0 and 1 reach Done and start 2 runs out of text, so the result is 1.
std::ptrdiff_t RegexMatcher::LastStart(const Region& region, std::ptrdiff_t start) const
{
    // Threads without preference: one per instruction, keeping the latest start that reaches it.
    const std::size_t size = m_prog.size();
    std::vector<int> current;
    std::vector<int> next;
    std::vector<int> stack;
    std::vector<std::ptrdiff_t> currentStart(size, -1);
    std::vector<std::ptrdiff_t> nextStart(size, -1);
    std::ptrdiff_t last = -1;

    auto addThread = [&](std::vector<int>& list, std::vector<std::ptrdiff_t>& starts, int pc, std::ptrdiff_t from,
                         std::ptrdiff_t pos) {
        stack.push_back(pc);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            if (!RegexWorkLimit::Take(1)) {
                stack.clear();
                return;
            }
            std::ptrdiff_t& known = starts[static_cast<std::size_t>(at)];
            // An instruction is expanded again only for a later start than the one it holds, which
            // also ends loops of empty steps.
            if (known >= from)
                continue;
            // A negative start means that the instruction is not in the list yet, so it is added
            // once. This must be tested before known is set. A later start only overwrites the
            // value in starts, which the main loop reads when it steps the thread.
            if (known < 0 && (m_prog[static_cast<std::size_t>(at)].op == Set))
                list.push_back(at);
            known = from;
            const Inst& inst = m_prog[static_cast<std::size_t>(at)];
            switch (inst.op) {
            case Jmp:
                stack.push_back(inst.x);
                break;
            case Split:
                stack.push_back(inst.y);
                stack.push_back(inst.x);
                break;
            case Save:
                stack.push_back(at + 1);
                break;
            case Set:
                break;
            case Done:
                last = std::max(last, from);
                break;
            default:
                if (AssertionHolds(inst.op, pos, region))
                    stack.push_back(at + 1);
                break;
            }
        }
    };

    for (std::ptrdiff_t pos = start;; ++pos) {
        if (pos < region.end)
            addThread(current, currentStart, 0, pos, pos);
        // Stopping on the work limit leaves last as the best found so far, which may be too early.
        // The caller must check RegexWorkLimit::Spent before using it.
        if ((current.empty() && pos >= region.end) || RegexWorkLimit::Spent()
            || !RegexWorkLimit::Take(static_cast<std::int64_t>(current.size())))
            break;
        const int byte = region.At(pos);
        for (int pc : current) {
            if (Matches(m_prog[static_cast<std::size_t>(pc)], byte, pos, region))
                addThread(next, nextStart, pc + 1, currentStart[static_cast<std::size_t>(pc)], pos + 1);
        }
        // The starts are cleared before the swap, so that the array which becomes nextStart has no
        // values from this position.
        std::fill(currentStart.begin(), currentStart.end(), -1);
        std::swap(current, next);
        std::swap(currentStart, nextStart);
        next.clear();
    }
    return last;
}

// Tries one path at a time, since the text a back-reference must match depends on the path taken.
// The caller owns steps and passes it on from call to call, so several calls can share one budget.
RegexMatcher::Match RegexMatcher::Backtrack(const Region& region, std::ptrdiff_t start, bool anchored,
                                            std::int64_t& steps) const
{
    // A choice left to try (pc at pos), or with slot >= 0 a group bound to set back to pos when the
    // search comes back past it.
    struct Entry {
        int pc;
        std::ptrdiff_t pos;
        int slot;
    };
    std::vector<Entry> stack;
    Match result;
    std::array<std::ptrdiff_t, 2 * kGroups> caps{};
    // Runs one path from pc at pos in order of preference; true when it reaches the end of the pattern.
    auto run = [&](int pc, std::ptrdiff_t pos) {
        for (;;) {
            // Running out looks like a failed path here; the loop over the starts tells the two
            // apart by the sign of steps.
            if (--steps < 0)
                return false;
            const Inst& inst = m_prog[static_cast<std::size_t>(pc)];
            switch (inst.op) {
            case Set:
                if (!Matches(inst, region.At(pos), pos, region))
                    return false;
                ++pos;
                break;
            case Split:
                // The less preferred branch waits on the stack with its position while this path
                // goes on with x.
                stack.push_back({inst.y, pos, -1});
                pc = inst.x;
                continue;
            case Jmp:
                pc = inst.x;
                continue;
            case Save:
                // The old bound is pushed before it is overwritten. Choices pushed later are
                // popped earlier and so still see the new bound, while older choices are tried
                // after it has been restored.
                stack.push_back({0, caps[static_cast<std::size_t>(inst.x)], inst.x});
                caps[static_cast<std::size_t>(inst.x)] = pos;
                break;
            case Ref: {
                const std::ptrdiff_t from = caps[static_cast<std::size_t>(2 * inst.x)];
                const std::ptrdiff_t length = caps[static_cast<std::size_t>(2 * inst.x + 1)] - from;
                // An empty group matches without taking a byte. Otherwise its bytes are compared
                // exactly, whatever the case setting of Compile, and each is charged as a step
                // because the group may be long.
                if (length > 0) {
                    if (pos + length > region.end)
                        return false;
                    steps -= length;
                    for (std::ptrdiff_t k = 0; k < length; ++k)
                        if (region.text[from + k] != region.text[pos + k])
                            return false;
                    pos += length;
                }
                break;
            }
            case Done:
                caps[1] = pos;
                return true;
            default:
                if (!AssertionHolds(inst.op, pos, region))
                    return false;
                break;
            }
            // Reached by the instructions that go on to the one below; Split and Jmp have set pc
            // themselves and use continue to pass this by.
            ++pc;
        }
    };
    for (std::ptrdiff_t from = start; anchored ? from == start : from < region.end; ++from) {
        caps.fill(-1);
        caps[0] = from;
        stack.clear();
        stack.push_back({0, from, -1});
        // Undo entries and choices share the stack, so popping in order brings the groups back to
        // what they were when a choice was made. An empty stack means that no match begins at
        // from.
        while (!stack.empty() && steps >= 0) {
            const Entry entry = stack.back();
            stack.pop_back();
            if (entry.slot >= 0) {
                --steps;
                caps[static_cast<std::size_t>(entry.slot)] = entry.pos;
            } else if (run(entry.pc, entry.pos)) {
                result.groups = caps;
                result.start = from;
                result.end = caps[1];
                return result;
            }
        }
        if (steps < 0) {
            result.gaveUp = true;
            return result;
        }
    }
    return result;
}

// Searches one region with the matcher that suits the program. The output moved tells Search
// whether it may shift the match's end out of a UTF-8 character.
RegexMatcher::Match RegexMatcher::ExecuteRegion(const Region& region, std::ptrdiff_t start, bool backward,
                                                bool& moved) const
{
    moved = true;
    // A lone "$" matches only the empty text at the end of the region, where Execute adds no start
    // in an unanchored search, so the answer is made directly.
    if (m_onlyEol) {
        Match match;
        match.groups.fill(-1);
        match.start = match.groups[0] = region.end;
        match.end = match.groups[1] = region.end;
        return match;
    }
    if (m_hasRefs) {
        // A backtracking step (with the stack it grows) costs a few of the Pike VM's.
        constexpr std::int64_t kStepWork = 4;
        // A region of 1000 bytes gets 1048576 + 64 * 1000 = 1112576 steps, or fewer when the
        // shared work limit has less than four units left for each.
        const std::int64_t given = std::min(kStepsPerLine + kStepsPerByte * (region.end - region.bol),
                                            RegexWorkLimit::Left() / kStepWork);
        std::int64_t steps = given;
        // The destructor charges the shared limit on every way out of this block. It holds
        // references, so it sees the final value of steps: with 1000 given and 700 left it takes 4
        // * 300 = 1200. The max covers a budget that ended below zero.
        struct TakeUsed {
            const std::int64_t& given;
            const std::int64_t& steps;
            ~TakeUsed() { RegexWorkLimit::Take(kStepWork * (given - std::max<std::int64_t>(steps, 0))); }
        } takeUsed{given, steps};
        const Match first = Backtrack(region, start, m_lineStart, steps);
        // The forward match comes first even for a backward search: with none there is nothing to
        // look for, and otherwise its start is the lower limit of the loop below and the answer if
        // no later start matches.
        if (!backward || m_lineStart || first.start < 0)
            return first;
        // Backward: try the later starts from the last one down.
        for (std::ptrdiff_t from = region.end - 1; from > first.start; --from) {
            const Match match = Backtrack(region, from, true, steps);
            if (match.start >= 0 || match.gaveUp) {
                moved = false;
                return match;
            }
        }
        return first;
    }
    // A pattern tied to the line's start has one possible start in the region, so both directions
    // give the same match.
    if (!backward || m_lineStart)
        return Execute(region, start, m_lineStart);
    // Backward: the match at the last position where one begins.
    // Scintilla moves the end outside a character only for the first match of the line.
    const std::ptrdiff_t last = LastStart(region, start);
    if (RegexWorkLimit::Spent()) {
        Match spent;
        spent.gaveUp = true;
        return spent;
    }
    if (last < 0)
        return {};
    // The unanchored run is made only to learn where the forward search's first match begins. The
    // anchored run after it gives the preferred end and the groups.
    moved = last == Execute(region, start, false).start;
    return Execute(region, last, true);
}

// Goes line by line from from towards to, backward when from is greater, and returns the first
// line's match. Each line is cut to the range before ExecuteRegion sees it, so no match spans two
// regions.
RegexMatcher::Match RegexMatcher::Search(const Text& text, const Lines& lines, std::ptrdiff_t from, std::ptrdiff_t to,
                                         bool utf8) const
{
    const std::ptrdiff_t length = text.length;
    from = std::clamp<std::ptrdiff_t>(from, 0, length);
    to = std::clamp<std::ptrdiff_t>(to, 0, length);
    // Both ends move before the direction is worked out, so a range never starts or stops inside a
    // character or between CR and LF.
    if (utf8) {
        from = MoveOutsideCharacter(text, from, true);
        to = MoveOutsideCharacter(text, to, true);
    }
    const bool backward = from > to;
    const std::ptrdiff_t low = std::min(from, to);
    const std::ptrdiff_t high = std::max(from, to);
    Match match;
    bool moved = true;
    std::ptrdiff_t line = lines.Start(backward ? high : low);
    for (;;) {
        if (!backward && !m_required.isEmpty()) {
            // Lines without the required bytes cannot match: go to the next line that has them.
            const std::ptrdiff_t scanFrom = std::max(line, low);
            // The length test must come first: it covers an empty rest of the range and keeps the
            // difference from being cast to a size when negative. The text's data begins at
            // position text.first, hence the offset here and its reverse below.
            const void* hit = high - scanFrom < m_required.size() ? nullptr
                : ::memmem(text.data + (scanFrom - text.first), static_cast<std::size_t>(high - scanFrom), m_required.constData(),
                           static_cast<std::size_t>(m_required.size()));
            if (hit == nullptr)
                return {};
            const std::ptrdiff_t at = static_cast<const char*>(hit) - text.data + text.first;
            // The line changes only when the bytes lie beyond it. A negative Next means that this
            // is the last line, so the hit must be on it.
            if (at >= lines.Next(line) && lines.Next(line) >= 0)
                line = lines.Start(at);
        }
        const std::ptrdiff_t end = lines.ContentEnd(line);
        const std::ptrdiff_t following = lines.Next(line);
        const bool lowLine = line <= low;
        const bool highLine = following < 0 || high < following;
        Region region{text, line, end};
        bool skip = false;
        if (lowLine) {
            // The region's start becomes low, where "^" would then hold. When low is not the real
            // start of the line, the line has to be skipped to stop that; "$" is treated the same
            // way at the high end.
            skip = low != line && m_lineStart;
            region.bol = low;
        }
        if (highLine) {
            skip = skip || (high != end && m_lineEnd);
            region.end = high;
        }
        if (!skip) {
            match = ExecuteRegion(region, region.bol, backward, moved);
            if (match.start >= 0)
                break;
            if (match.gaveUp)
                return match;
        }
        // The line holding the far end of the range has been tried, so the search is over. When
        // the whole range is on one line both flags are true at once.
        if (backward ? lowLine : highLine)
            return {};
        // The position just before a line's start belongs to the line above. It cannot be
        // negative, because a line starting at 0 is a lowLine and has returned.
        line = backward ? lines.Start(line - 1) : following;
    }
    if (utf8 && moved)
        match.end = MoveOutsideCharacter(text, match.end, false);
    // The end may just have moved, and Substitute reads the whole match from the groups, so slot 1
    // must agree with it.
    match.groups[1] = match.end;
    return match;
}

bool RegexMatcher::InsideCharacter(const Text& text, std::ptrdiff_t pos)
{
    // The place between CR and LF counts as inside a character here too.
    return MoveOutsideCharacter(text, pos, true) != pos;
}

std::ptrdiff_t RegexMatcher::OutsideCharacter(const Text& text, std::ptrdiff_t pos, bool lineEnd)
{
    return MoveOutsideCharacter(text, pos, lineEnd);
}

// Expands \0 to \9 and the control escapes of the replacement. The match's positions are read from
// text, so text must be the one the match was found in. With "(a)(b)" on "ab", the replacement
// "\2-\1" gives "b-a".
QByteArray RegexMatcher::Substitute(const QByteArray& replacement, const Text& text, const Match& match)
{
    QByteArray out;
    const int n = static_cast<int>(replacement.size());
    for (int j = 0; j < n; ++j) {
        const char c = replacement[j];
        // For a backslash at the very end d is zero, which fits no escape below, so the backslash
        // itself is written.
        const char d = j + 1 < n ? replacement[j + 1] : '\0';
        if (c != '\\') {
            out += c;
            continue;
        }
        if (d >= '0' && d <= '9') {
            const std::size_t g = static_cast<std::size_t>(d - '0');
            const std::ptrdiff_t s = match.groups[2 * g];
            const std::ptrdiff_t e = match.groups[2 * g + 1];
            // A group that took no part or matched empty text adds nothing, but its two bytes in
            // the replacement are still used up.
            if (s >= 0 && e > s)
                out.append(text.data + (s - text.first), static_cast<qsizetype>(e - s));
            ++j;
            continue;
        }
        static constexpr std::pair<char, char> kControls[] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                                              {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'\\', '\\'}};
        const auto* control = std::find_if(std::begin(kControls), std::end(kControls),
                                           [d](const auto& entry) { return entry.first == d; });
        if (control != std::end(kControls)) {
            out += control->second;
            ++j;
        } else {
            // Only the backslash is written and j is not moved on, so the next round copies the
            // letter: an unknown "\q" stays as it is.
            out += '\\';
        }
    }
    return out;
}
