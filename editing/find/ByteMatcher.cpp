// Finds every match of a search in a block of UTF-8 bytes.
#include "editing/find/ByteMatcher.h"

#include "core/search/FindOptions.h"
#include "core/util/StringHelpers.h"
#include "editing/find/FindResultBatch.h"
#include "editing/find/LiteralSearch.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Scintilla's default character classes, which decide whole words.
enum class CharClass { Space, Word, Punctuation };

CharClass ClassOf(unsigned char c)
{
    if (c < 0x20 || c == ' ')
        return CharClass::Space;
    const auto folded = static_cast<unsigned char>(c | 0x20);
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

// The block's lines, found once per block; lines end after LF.
class BlockLines : public RegexMatcher::Lines {
public:
    BlockLines(const char* data, std::size_t size) : m_data(data), m_size(static_cast<std::ptrdiff_t>(size))
    {
        m_starts.push_back(0);
        for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', size - static_cast<std::size_t>(p - data)))) != nullptr;) {
            ++p;
            m_starts.push_back(p - data);
        }
    }
    std::ptrdiff_t Start(std::ptrdiff_t pos) const override
    {
        return *(std::upper_bound(m_starts.begin(), m_starts.end(), pos) - 1);
    }
    std::ptrdiff_t ContentEnd(std::ptrdiff_t lineStart) const override
    {
        std::ptrdiff_t end = NextStart(lineStart);
        if (end > lineStart && m_data[end - 1] == '\n')
            --end;
        if (end > lineStart && m_data[end - 1] == '\r')
            --end;
        return end;
    }
    std::ptrdiff_t Next(std::ptrdiff_t lineStart) const override
    {
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), lineStart);
        return next == m_starts.end() ? -1 : *next;
    }

private:
    std::ptrdiff_t NextStart(std::ptrdiff_t lineStart) const
    {
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), lineStart);
        return next == m_starts.end() ? m_size : *next;
    }

    const char* m_data;
    std::ptrdiff_t m_size;
    std::vector<std::ptrdiff_t> m_starts;
};

} // namespace

ByteMatcher::ByteMatcher() = default;
ByteMatcher::~ByteMatcher() = default;

bool ByteMatcher::Compile(const FindOptions& options)
{
    m_error.clear();
    m_matcher.reset();
    m_regex = options.regex;
    m_matchCase = options.matchCase;
    m_wholeWord = options.wholeWord && !options.regex;
    if (options.findText.isEmpty()) {
        m_error = QStringLiteral("The text to find is empty.");
        return false;
    }
    if (m_regex) {
        m_matcher = std::make_unique<RegexMatcher>();
        if (!m_matcher->Compile(options.findText.toUtf8(), m_matchCase, DefaultWordChars())) {
            m_matcher.reset();
            m_error = QStringLiteral("The regular expression is not valid: %1").arg(options.findText);
            return false;
        }
        return true;
    }
    QString text = options.findText;
    UnescapeString(text);
    m_literal = text.toUtf8();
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
        const BlockLines lines(data, size);
        RegexMatcher::Text text;
        text.data = data;
        text.length = static_cast<std::ptrdiff_t>(size);
        std::ptrdiff_t from = 0;
        while (from <= text.length) {
            const RegexMatcher::Match match = m_matcher->Search(text, lines, from, text.length, true);
            if (match.start < 0 || match.end == match.start)
                break;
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
            from = start + 1;
            continue;
        }
        ++count;
        if (!onMatch(start, start + n))
            break;
        from = start + n;
    }
    return count;
}

std::size_t ByteMatcher::ListLines(const char* data, std::size_t size, FileMatches& file) const
{
    // Lines are counted on from the last match, so the whole block is read once.
    std::size_t line = 0;
    std::size_t counted = 0;     // line is the number of the line holding this position
    std::size_t lineStart = 0;
    std::size_t listedEnd = 0;   // end of the last line listed; a match before it is on that line
    const std::size_t found = ForEach(data, size, [&](std::size_t start, std::size_t) {
        if (start < listedEnd)
            return true;
        for (const char* p = data + counted; (p = static_cast<const char*>(std::memchr(p, '\n', start - static_cast<std::size_t>(p - data)))) != nullptr;) {
            ++line;
            ++p;
            lineStart = static_cast<std::size_t>(p - data);
        }
        counted = start;
        const void* eol = std::memchr(data + start, '\n', size - start);
        listedEnd = eol != nullptr ? static_cast<std::size_t>(static_cast<const char*>(eol) - data) + 1 : size;
        file.lines.push_back({static_cast<int>(line), QByteArray(data + lineStart, static_cast<qsizetype>(listedEnd - lineStart))});
        return true;
    });
    file.matchCount += static_cast<int>(found);
    return found;
}
