// Finds every match of a search in a block of UTF-8 bytes.
#include "editing/find/ByteMatcher.h"

#include "core/search/FindOptions.h"
#include "core/util/StringHelpers.h"
#include "editing/find/FindResultBatch.h"
#include "editing/find/LiteralSearch.h"
#include "editing/find/TextLines.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

// Scintilla's default character classes, which decide whole words.
enum class CharClass { Space, Word, Punctuation };

CharClass ClassOf(unsigned char c)
{
    if (c < 0x20 || c == ' ')
        return CharClass::Space;
    // Setting bit 0x20 maps A-Z onto a-z, so one range test serves both cases: 0x41 becomes 0x61.
    const auto folded = static_cast<unsigned char>(c | 0x20);
    // Bytes from 0x80 up all count as word characters, so no word boundary falls between the bytes
    // of a multi-byte character.
    if (c >= 0x80 || (c >= 0x30 && c <= 0x39) || (folded >= 0x61 && folded <= 0x7a) || c == 0x5f)
        return CharClass::Word;
    return CharClass::Punctuation;
}

std::array<bool, 256> DefaultWordChars()
{
    std::array<bool, 256> word{};
    for (int c = 0; c < 256; ++c)
        word[static_cast<std::size_t>(c)] = ClassOf(static_cast<unsigned char>(c)) == CharClass::Word;
    return word;
}

} // namespace

ByteMatcher::ByteMatcher() = default;
ByteMatcher::~ByteMatcher() = default;

bool ByteMatcher::Compile(const FindOptions& options)
{
    m_error.clear();
    m_matcher.reset();
    m_regex = options.regex;
    m_matchCase = options.matchCase;
    // An expression drops the whole-word choice: ForEach makes no boundary test on its matches.
    m_wholeWord = options.wholeWord && !options.regex;
    if (options.findText.isEmpty()) {
        m_error = QStringLiteral("The text to find is empty.");
        return false;
    }
    if (m_regex) {
        m_matcher = std::make_unique<RegexMatcher>();
        if (!m_matcher->Compile(options.findText.toUtf8(), m_matchCase, DefaultWordChars())) {
            // Without a matcher ForEach reports no match, so a failed expression cannot be run by
            // mistake.
            m_matcher.reset();
            m_error = QStringLiteral("The regular expression is not valid: %1").arg(options.findText);
            return false;
        }
        return true;
    }
    QString text = options.findText;
    UnescapeString(text);
    m_literal = text.toUtf8();
    // Tested again because the unescaped text, not the typed one, is what gets searched.
    if (m_literal.isEmpty()) {
        m_error = QStringLiteral("The text to find is empty.");
        return false;
    }
    if (!m_matchCase) {
        for (char& c : m_literal)
            c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
    }
    return true;
}

// A boundary is a change of class beside a byte that is not a space: "cat" is whole in "cat's",
// where punctuation follows, but not in "cats". The ends of the data count as boundaries.
bool ByteMatcher::IsWholeWord(const char* data, std::size_t size, std::size_t start, std::size_t end) const
{
    const auto at = [data](std::size_t i) { return ClassOf(static_cast<unsigned char>(data[i])); };
    const bool startsWord = start == 0 || (at(start) != CharClass::Space && at(start) != at(start - 1));
    const bool endsWord = end >= size || (at(end - 1) != CharClass::Space && at(end - 1) != at(end));
    return startsWord && endsWord;
}

std::size_t ByteMatcher::ForEach(const char* data, std::size_t size, const OnMatch& onMatch) const
{
    std::size_t count = 0;
    if (m_regex) {
        if (!m_matcher)
            return 0;
        const TextLines lines(data, static_cast<std::ptrdiff_t>(size));
        RegexMatcher::Text text;
        text.data = data;
        text.length = static_cast<std::ptrdiff_t>(size);
        std::ptrdiff_t from = 0;
        while (from <= text.length) {
            // Each search gets the whole text and a start position, so the offsets it returns are
            // offsets into data.
            const RegexMatcher::Match match = m_matcher->Search(text, lines, from, text.length, true);
            // A match of no width would leave from where it is and repeat for ever, so it ends the
            // scan as a miss does.
            if (match.start < 0 || match.end == match.start)
                break;
            // Counted before the call, so the match at which onMatch stops the scan is included in
            // the result.
            ++count;
            if (!onMatch(static_cast<std::size_t>(match.start), static_cast<std::size_t>(match.end)))
                break;
            from = match.end;
        }
        return count;
    }
    if (m_literal.isEmpty())
        return 0;
    const auto n = static_cast<std::size_t>(m_literal.size());
    std::size_t from = 0;
    std::size_t start = 0;
    while (FindLiteral(data, from, size, m_literal, m_matchCase, start)) {
        if (m_wholeWord && !IsWholeWord(data, size, start, start + n)) {
            // Only one byte is passed over, as a whole word may overlap the rejected hit: for "a
            // a" in "ba a a" the hit at 1 fails, and going on from 4 would miss the good one at 3.
            from = start + 1;
            continue;
        }
        ++count;
        if (!onMatch(start, start + n))
            break;
        // Accepted matches do not overlap: "aa" in "aaaa" is reported at 0 and 2.
        from = start + n;
    }
    return count;
}

std::size_t ByteMatcher::ListLines(const char* data, std::size_t size, FileMatches& file) const
{
    // Most files hold no match: their lines are indexed only once a match is found.
    std::optional<TextLines> lines;
    std::ptrdiff_t listedEnd = 0; // end of the last line listed; a match before it is on that line
    const std::size_t found = ForEach(data, size, [&](std::size_t start, std::size_t) {
        const auto at = static_cast<std::ptrdiff_t>(start);
        // Matches come in ascending order, so one remembered end is enough. Returning true keeps
        // the scan going, and the match is still counted.
        if (at < listedEnd)
            return true;
        if (!lines)
            lines.emplace(data, static_cast<std::ptrdiff_t>(size));
        const std::ptrdiff_t lineStart = lines->Start(at);
        listedEnd = lines->End(lineStart);
        // QByteArray copies the line's bytes, so the listed line does not depend on data staying
        // alive.
        file.lines.push_back({static_cast<int>(lines->LineOf(at)), QByteArray(data + lineStart, listedEnd - lineStart)});
        return true;
    });
    // Added, not assigned, so a count already in file is kept.
    file.matchCount += static_cast<int>(found);
    return found;
}
