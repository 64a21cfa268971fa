// Regular-expression searches of the text view through the program's own matcher.
#include "core/util/Log.h"
#include "core/search/RegexMatcher.h"
#include "core/textview/TextEditView.h"

#include <algorithm>
#include <array>

namespace {

// The view's lines, through Scintilla's line index.
class ViewLines : public RegexMatcher::Lines {
public:
    explicit ViewLines(CTextEditView& view) : m_calls(view.Calls()), m_count(m_calls.LineCount()) {}
    std::ptrdiff_t Start(std::ptrdiff_t pos) const override { return LineStart(LineOf(pos)); }
    std::ptrdiff_t ContentEnd(std::ptrdiff_t lineStart) const override
    {
        return m_calls.LineEndPosition(LineOf(lineStart));
    }
    std::ptrdiff_t Next(std::ptrdiff_t lineStart) const override
    {
        // The line count was taken at construction, so the object serves one search over unchanged
        // text. After the last line there is no next one, told by -1.
        const sptr_t line = LineOf(lineStart) + 1;
        return line < m_count ? LineStart(line) : -1;
    }

private:
    sptr_t LineOf(sptr_t pos) const { return m_calls.LineFromPosition(pos); }
    sptr_t LineStart(sptr_t line) const { return m_calls.PositionFromLine(line); }

    const ScintillaCalls m_calls;
    sptr_t m_count;
};

} // namespace

// False means the search was refused: a code page other than 0 or UTF-8, a pattern that does not
// compile, or a backward start inside a character. A search that finds nothing returns true with
// match.start below 0.
bool CTextEditView::RegexSearch(const QByteArray& pattern, bool matchCase, sptr_t from, sptr_t to,
                                RegexMatcher::Match& match, RegexMatcher::Text& text)
{
    const ScintillaCalls calls = Calls();
    const int codePage = calls.CodePage();
    if (codePage != 0 && codePage != SC_CP_UTF8)
        return false;
    std::array<bool, 256> word{};
    // The cast keeps bytes above 127 from becoming negative indexes, and a zero byte in the list
    // is not made a word character.
    for (const char c : calls.WordChars())
        word[static_cast<unsigned char>(c)] = c != '\0';
    RegexMatcher matcher;
    if (!matcher.Compile(pattern, matchCase, word))
        return false;
    // Only the searched range is made contiguous: after a replacement the gap of Scintilla's buffer
    // stays where the next search begins.
    text.length = calls.Length();
    from = std::clamp<sptr_t>(from, 0, text.length);
    to = std::clamp<sptr_t>(to, 0, text.length);
    // Four bytes, the longest UTF-8 character, are added on each side: searching back from 100 to
    // 20 in 1000 bytes makes 16 to 104 readable.
    text.first = std::max<sptr_t>(0, std::min(from, to) - 4);
    const sptr_t last = std::min<sptr_t>(text.length, std::max(from, to) + 4);
    // The pointer leads into Scintilla's own buffer, so text must be used before the document
    // changes.
    text.data = calls.RangePointer(text.first, last - text.first);
    if (from > to && from < text.length && codePage == SC_CP_UTF8 && RegexMatcher::InsideCharacter(text, from))
        return false;
    match = matcher.Search(text, ViewLines(*this), from, to, codePage == SC_CP_UTF8);
    if (match.gaveUp)
        LogW(2, "Regular expression gave up on a long line: %s", pattern.left(200).constData());
    if (match.start >= 0) {
        // OwnRegexSearch's callers read the match's end from the target. Without a match the
        // target stays as it was.
        calls.SetTargetStart(match.start);
        calls.SetTargetEnd(match.end);
    }
    return true;
}
