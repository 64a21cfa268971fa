// Every match of a search in a UTF-8 document's bytes.
#include "editing/find/DocumentScanner.h"

#include "core/search/FindOptions.h"
#include "core/util/StringHelpers.h"
#include "editing/find/ByteBlocks.h"
#include "editing/find/LiteralSearch.h"
#include "editing/find/TextLines.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

using Pos = std::ptrdiff_t;

// Unicode files this character under other symbols, so ClassOf treats an invalid byte as
// punctuation.
constexpr char32_t kReplacementChar = 0xFFFD;

unsigned char ByteAt(const char* data, Pos i)
{
    return static_cast<unsigned char>(data[i]);
}

bool IsTrail(unsigned char b)
{
    return b >= 0x80 && b < 0xC0;
}

// The width of the valid UTF-8 character at s (0 when it is not one, as Scintilla classifies it: overlong
// forms, surrogates and the non-characters U+FFFE and U+FFFF are not).
int DecodeUtf8(const char* data, Pos at, Pos length, char32_t& ch)
{
    const unsigned char lead = ByteAt(data, at);
    // Trail bytes and the leads C0 and C1, which could only begin overlong forms, fall below C2;
    // leads from F5 up would pass U+10FFFF. All of them get width 0.
    const int width = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (width == 0 || at + width > length)
        return 0;
    // The lead keeps its low bits, four of them for width 3: E2 gives 2, and the trail bytes 82
    // and AC then make 0x20AC.
    char32_t value = lead & (0xFFu >> (width + 1));
    for (int i = 1; i < width; ++i) {
        const unsigned char b = ByteAt(data, at + i);
        if (!IsTrail(b))
            return 0;
        value = value << 6 | (b & 0x3Fu);
    }
    const bool overlong = (width == 3 && value < 0x800) || (width == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // The mask ignores the plane, so U+1FFFE, U+1FFFF and the last two code points of the other
    // planes are refused too.
    const bool nonCharacter = (value & 0xFFFE) == 0xFFFE;
    if (overlong || surrogate || nonCharacter || value > 0x10FFFF)
        return 0;
    ch = value;
    return width;
}

// The character that starts at pos, as Scintilla reads it; an invalid byte reads as U+FFFD.
char32_t CharacterAfter(const char* data, Pos length, Pos pos)
{
    const unsigned char b = ByteAt(data, pos);
    if (b < 0x80)
        return b;
    char32_t ch = 0;
    return DecodeUtf8(data, pos, length, ch) > 0 ? ch : kReplacementChar;
}

// The character that ends at pos.
char32_t CharacterBefore(const char* data, Pos length, Pos pos)
{
    // Needs pos above 0; IsWholeWord asks only when a character stands before the boundary.
    const unsigned char b = ByteAt(data, pos - 1);
    if (b < 0x80)
        return b;
    if (IsTrail(b)) {
        // The lead of a four-byte character ending at pos is at pos - 4, so the search goes back
        // no further.
        for (Pos lead = pos - 2; lead >= 0 && lead >= pos - 4; --lead) {
            if (IsTrail(ByteAt(data, lead)))
                continue;
            char32_t ch = 0;
            const int width = DecodeUtf8(data, lead, length, ch);
            // The character found must reach pos. In C3 A9 A9 with pos 3, the lead C3 ends its
            // character at 2, so the last byte stands alone and reads as U+FFFD.
            if (width > 0 && lead + width >= pos)
                return ch;
            break;
        }
    }
    return kReplacementChar;
}

// Sequences of characters that fold to ASCII letters (ſ, ß, ẞ, the Kelvin sign and the Latin ligatures):
// with them in the text an ASCII pattern ignoring case may match more than ASCII letters.
const char* const kFoldsToAscii[] = {"\xC5\xBF", "\xC3\x9F", "\xE1\xBA\x9E", "\xE2\x84\xAA", "\xEF\xAC"};

} // namespace

// Later steps override earlier ones: a byte in both sets ends as Word, and a byte in neither stays
// Punctuation unless it is CR or LF.
DocumentScanner::ByteClasses DocumentScanner::ClassesFrom(const QByteArray& wordChars, const QByteArray& whitespaceChars)
{
    ByteClasses classes;
    classes.fill(Punctuation);
    classes['\r'] = NewLine;
    classes['\n'] = NewLine;
    for (const char c : whitespaceChars)
        classes[static_cast<unsigned char>(c)] = Space;
    for (const char c : wordChars)
        classes[static_cast<unsigned char>(c)] = Word;
    return classes;
}

bool DocumentScanner::Prepare(const FindOptions& options, const ByteClasses& classes)
{
    m_classes = classes;
    // The anchor is an index into the previous literal and could lie outside the new one, so it is
    // chosen afresh.
    m_anchor = -1;
    m_extentsOnly = false;
    m_regex = options.regex;
    m_matchCase = options.matchCase;
    m_wholeWord = options.wholeWord && !options.regex;
    if (options.findText.isEmpty())
        return false;
    if (m_regex) {
        std::array<bool, 256> word{};
        for (std::size_t c = 0; c < word.size(); ++c)
            word[c] = classes[c] == Word;
        if (!m_matcher.Compile(options.findText.toUtf8(), m_matchCase, word))
            return false;
        // When this succeeds, Scan asks m_extents first and needs the line index only if that
        // gives up.
        m_extentsOnly = m_extents.Prepare(m_matcher);
        return true;
    }
    QString text = options.findText;
    UnescapeString(text);
    m_literal = text.toUtf8();
    if (m_literal.isEmpty())
        return false;
    if (!m_matchCase) {
        // Scintilla folds every letter; the scan folds ASCII ones only.
        for (char& c : m_literal) {
            // Ignoring case, a letter such as é would also have to match É, which ASCII folding
            // misses; the search is refused rather than run with gaps.
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
            c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
        }
    }
    return true;
}

// Below 0x80 the prepared table decides; above it the Unicode category does, whatever the table
// holds for those bytes.
DocumentScanner::CharClass DocumentScanner::ClassOf(char32_t ch) const
{
    if (ch < 0x80)
        return m_classes[ch];
    switch (QChar::category(ch)) {
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return NewLine;
    case QChar::Separator_Space:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return Space;
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return Punctuation;
    default:
        return Word; // letters, marks and numbers
    }
}

bool DocumentScanner::IsWholeWord(const char* data, Pos length, Pos start, Pos end) const
{
    // A word starts where a word or punctuation character follows one of another class, and ends the same
    // way; the document's start and end count as boundaries.
    if (start >= length || end <= 0)
        return false;
    if (start > 0) {
        // Punctuation can be a whole word as well: with "-" and ">" as punctuation, "->" is whole
        // between letters but not in "->>", where the next character has the same class.
        const CharClass at = ClassOf(CharacterAfter(data, length, start));
        if ((at != Word && at != Punctuation) || at == ClassOf(CharacterBefore(data, length, start)))
            return false;
    }
    if (end < length) {
        const CharClass before = ClassOf(CharacterBefore(data, length, end));
        if ((before != Word && before != Punctuation) || before == ClassOf(CharacterAfter(data, length, end)))
            return false;
    }
    return true;
}

bool DocumentScanner::FoldsOnlyAscii(const char* data, Pos length, Pos from, Pos to) const
{
    if (m_regex || m_matchCase)
        return true;
    // Three bytes more on each side let a folding character cut by from or to still be seen whole.
    const Pos lo = std::max<Pos>(0, from - 3);
    const auto span = static_cast<std::size_t>(std::min(length, to + 3) - lo);
    for (const char* folding : kFoldsToAscii) {
        // One such character refuses the whole range, even if the pattern lacks the letter it
        // folds to.
        if (::memmem(data + lo, span, folding, std::strlen(folding)) != nullptr)
            return false;
    }
    return true;
}

void DocumentScanner::ChooseAnchor(const char* data, Pos length, Pos from)
{
    if (m_regex || !m_matchCase || m_anchor >= 0)
        return;
    // At most 64 KiB from the start of the scan are sampled, and the choice then holds until the
    // next Prepare. It does not change which matches ScanLines finds, since the index is
    // subtracted from each key's position.
    constexpr Pos kSample = 64 * 1024;
    m_anchor = static_cast<std::ptrdiff_t>(
        RarestByteIndex(m_literal, data + from, static_cast<std::size_t>(std::min(kSample, length - from))));
}

// Appends the starts of matches between from and to, or with nextLine only the first in each line.
// False can come after some starts were appended, so the list is complete only on true.
bool DocumentScanner::Scan(const char* data, Pos length, Pos from, Pos to, bool nextLine, std::vector<Pos>& starts)
{
    from = std::clamp<Pos>(from, 0, length);
    to = std::clamp<Pos>(to, from, length);
    if (!FoldsOnlyAscii(data, length, from, to))
        return false;
    // Without extents every search needs the line index, so it is built at once; it is kept for
    // later calls on the same bytes.
    if (m_regex && !m_extentsOnly && m_lines == nullptr)
        m_lines = std::make_unique<TextLines>(data, length);
    const RegexMatcher::Lines* lines = m_lines.get();
    // The start of the line after the one holding start: after its LF, CR LF or lone CR.
    const auto lineAfter = [data, length, to](Pos start) {
        const void* lf = std::memchr(data + start, '\n', static_cast<std::size_t>(length - start));
        const Pos lfAt = lf == nullptr ? length : static_cast<const char*>(lf) - data;
        // The CR is sought only up to the LF found, so a text without CR is not read to its end
        // for each match. In "ab\r\ncd" from 0 the LF is at 3 and the CR at 2, which gives 4.
        const void* cr = std::memchr(data + start, '\r', static_cast<std::size_t>(lfAt - start));
        const Pos at = cr == nullptr ? lfAt : static_cast<const char*>(cr) - data;
        // No line follows; a value past to ends the loop below, which still runs at to itself.
        if (at >= length)
            return to + 1;
        return at + (data[at] == '\r' && at + 1 < length && data[at + 1] == '\n' ? 2 : 1);
    };
    ChooseAnchor(data, length, from);
    const RegexMatcher::Text text{data, 0, length};
    for (Pos pos = from; pos <= to;) {
        Pos start = -1;
        Pos end = -1;
        // Giving up concerns this one search: the full matcher answers it, and the next round
        // tries the extents again.
        const RegexExtents::Extent extent = m_extentsOnly ? m_extents.Find(text, pos, to, true) : RegexExtents::Extent{};
        if (m_extentsOnly && !extent.gaveUp) {
            start = extent.start;
            end = extent.end;
        } else if (m_regex) {
            if (m_lines == nullptr)
                m_lines = std::make_unique<TextLines>(data, length);
            lines = m_lines.get();
            const RegexMatcher::Match match = m_matcher.Search(text, *lines, pos, to, true);
            // The full matcher has no answer either, so there is no telling whether a match was
            // passed over.
            if (match.gaveUp)
                return false;
            start = match.start;
            end = match.end;
        } else if (std::size_t at = 0; FindLiteral(data, static_cast<std::size_t>(pos), static_cast<std::size_t>(to), m_literal, m_matchCase, at, m_anchor)) {
            start = static_cast<Pos>(at);
            end = start + m_literal.size();
            if (m_wholeWord && !IsWholeWord(data, length, start, end)) {
                // One byte on, not the literal's length, as a whole word may overlap the rejected
                // hit.
                pos = start + 1;
                continue;
            }
        }
        // A start still at -1 means nothing was found; an empty match would leave pos in place and
        // never end.
        if (start < 0 || end == start)
            break;
        starts.push_back(start);
        pos = nextLine ? lineAfter(start) : end;
    }
    return true;
}

bool DocumentScanner::BlockKeys(unsigned char& key, unsigned char& other, Pos& index) const
{
    if (m_regex) {
        // An expression suits the block scan only if its matches can begin with just one byte
        // value, which then serves as the key.
        if (!m_extentsOnly || m_extents.OnlyFirstByte() < 0)
            return false;
        key = other = static_cast<unsigned char>(m_extents.OnlyFirstByte());
        index = 0;
        return true;
    }
    // The key may stand some way into the match. With a line end before it, a match could begin on
    // a line already marked while its key lies on the next one.
    if (m_literal.contains('\r') || m_literal.contains('\n'))
        return false;
    // The anchor is -1 until ChooseAnchor has run, and stays so when case is ignored; the first
    // byte then serves.
    index = m_matchCase ? std::max<Pos>(m_anchor, 0) : 0;
    key = static_cast<unsigned char>(m_literal[static_cast<qsizetype>(index)]);
    // The literal is already lower-cased, so only a-z needs a partner: 0x6B pairs with 0x4B.
    // Otherwise both keys are the same byte.
    other = !m_matchCase && key >= 'a' && key <= 'z' ? static_cast<unsigned char>(key - 0x20) : key;
    return true;
}

bool DocumentScanner::ScansLinesByBlocks() const
{
    unsigned char key = 0;
    unsigned char other = 0;
    Pos index = 0;
    // May be asked before an anchor is chosen: the answer does not depend on which index is used.
    return BlockKeys(key, other, index);
}

// Checks a candidate in full, whole word included. start must not be negative; ScanLines ensures
// this by dropping keys that lie too near the beginning.
bool DocumentScanner::LiteralAt(const char* data, Pos length, Pos start, Pos to) const
{
    const Pos size = m_literal.size();
    const Pos end = start + size;
    if (end > to)
        return false;
    if (m_matchCase) {
        if (std::memcmp(data + start, m_literal.constData(), static_cast<std::size_t>(size)) != 0)
            return false;
    } else {
        for (Pos i = 0; i < size; ++i) {
            // Only the text's byte is folded here, as Prepare has already lowered the literal.
            if (LowerAscii(ByteAt(data, start + i)) != static_cast<unsigned char>(m_literal[static_cast<qsizetype>(i)]))
                return false;
        }
    }
    if (!m_wholeWord)
        return true;
    // Among ASCII characters the classes decide at once.
    const unsigned char firstByte = ByteAt(data, start);
    const unsigned char lastByte = ByteAt(data, end - 1);
    // At either end of the text 0 stands in for the missing neighbour: it keeps the ASCII test
    // below true, and the final test does not look at its class.
    const unsigned char before = start > 0 ? ByteAt(data, start - 1) : 0;
    const unsigned char after = end < length ? ByteAt(data, end) : 0;
    // The combined value reaches 0x80 when one of the four bytes is not ASCII; then whole
    // characters must be decoded to class them.
    if ((firstByte | lastByte | before | after) >= 0x80)
        return IsWholeWord(data, length, start, end);
    const auto boundary = [this](unsigned char inside, unsigned char outside) {
        const CharClass in = m_classes[inside];
        return (in == Word || in == Punctuation) && in != m_classes[outside];
    };
    return (start == 0 || boundary(firstByte, before)) && (end == length || boundary(lastByte, after));
}

// Appends the number of each line on which a match begins, once per line. line comes in as the
// number of the line at from and leaves as that at to, so ranges can follow one another. On false
// line is unchanged, but lines may have gained entries.
bool DocumentScanner::ScanLines(const char* data, Pos length, Pos from, Pos to, Pos& line, std::vector<Pos>& lines)
{
    from = std::clamp<Pos>(from, 0, length);
    to = std::clamp<Pos>(to, from, length);
    if (!FoldsOnlyAscii(data, length, from, to))
        return false;
    // Must come before BlockKeys, which takes the key from the anchor's place in the literal.
    ChooseAnchor(data, length, from);
    // From a search's start on, the matches found one by one and their lines counted from there.
    const auto scanThenCount = [&](Pos searchFrom, Pos searchLine) {
        std::vector<Pos> starts;
        if (!Scan(data, length, searchFrom, to, true, starts))
            return false;
        Pos previous = searchFrom;
        for (const Pos at : starts) {
            // Counting goes on from the previous match, so the stretch between two matches is
            // counted once.
            searchLine += TextLines::CountEnds(data, length, previous, at);
            previous = at;
            lines.push_back(searchLine);
        }
        line = searchLine + TextLines::CountEnds(data, length, previous, to);
        return true;
    };
    unsigned char key = 0;
    unsigned char other = 0;
    Pos index = 0;
    if (!BlockKeys(key, other, index))
        return scanThenCount(from, line);
    // Matches begin at or after first and end by last (for an expression, outside any character or CR LF).
    const RegexMatcher::Text text{data, 0, length};
    const Pos first = m_regex ? RegexMatcher::OutsideCharacter(text, from, true) : from;
    const Pos last = m_regex ? RegexMatcher::OutsideCharacter(text, to, true) : to;
    Pos searchFrom = from;
    Pos searchLine = line;
    RegexExtents::Tries tries = RegexExtents::TriesFrom(first);
    bool waiting = false; // for the end of the line just marked
    const ByteBlocks blocks(data, length, key, other);
    Pos blockLine = line;
    for (Pos at = from; at < to; at += ByteBlocks::kSize) {
        const ByteBlocks::Masks masks = blocks.At(at);
        const std::uint64_t inRange = ByteBlocks::Below(to - at);
        const std::uint64_t ends = masks.lineEnds & inRange;
        // A key stands index bytes into its match, so with first 10 and index 2 the keys before
        // byte 12 are dropped: their matches would begin too early.
        std::uint64_t keys = masks.keys & inRange & ~ByteBlocks::Below(first + index - at);
        // After a match the search goes on after the line end that follows it: the keys before it are passed
        // over, and with no line end in this block, the keys of the blocks up to it.
        const auto goOnAfterLineEnd = [&](std::uint64_t endsAfter, Pos markedLine) {
            // Set when the marked line runs on past this block; the following blocks' keys are
            // then dropped until a line end turns up.
            waiting = endsAfter == 0;
            if (waiting) {
                keys = 0;
                return;
            }
            const int bit = std::countr_zero(endsAfter);
            keys &= ~ByteBlocks::Below(bit + 1);
            // Also the place to resume from if the block scan gives up: lines already marked lie
            // before it and are not marked twice.
            searchFrom = at + bit + 1;
            searchLine = markedLine + 1;
            tries = RegexExtents::TriesFrom(searchFrom);
        };
        // No line end has come since the match, so blockLine is still the marked line's number.
        if (waiting)
            goOnAfterLineEnd(ends, blockLine);
        while (keys != 0) {
            const int bit = std::countr_zero(keys);
            // Clears the lowest set bit, the key just taken, so keys are tried in text order.
            keys &= keys - 1;
            // Can lie in an earlier block when index is above 0; the candidate is checked against
            // the text itself, so block borders do not matter.
            const Pos start = at + bit - index;
            if (m_regex) {
                // Later keys in the block would begin further on still, so none of them is tried.
                if (start >= last)
                    break;
                // The byte before can rule out a match cheaply, ahead of the costlier EndAt.
                if (start > first && !m_extents.MayBeginAfter(ByteAt(data, start - 1)))
                    continue;
                const bool found = m_extents.EndAt(text, start, first, last, tries) >= 0;
                // The allowance for this search is used up, so the rest of the range goes to Scan,
                // starting from the last search's start and line.
                if (tries.steps < 0)
                    return scanThenCount(searchFrom, searchLine);
                if (!found)
                    continue;
            } else if (!LiteralAt(data, length, start, last)) {
                continue;
            }
            // Only line ends before the key count: with ends at bits 3 and 10 and a key at bit 7,
            // the line is blockLine + 1.
            const Pos markedLine = blockLine + ByteBlocks::Count(ends & ByteBlocks::Below(bit));
            lines.push_back(markedLine);
            goOnAfterLineEnd(ends & ~ByteBlocks::Below(bit), markedLine);
        }
        // Added after the keys are done, since their line numbers count from the block's first
        // line.
        blockLine += ByteBlocks::Count(ends);
    }
    line = blockLine;
    return true;
}
