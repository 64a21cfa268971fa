// Line feeds put into a text only for reading, and the longest line of a text.
#include "core/document/ReadingBreaks.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Bytes after which a piece reads well when it ends there; all ASCII, so never inside a character.
bool EndsPieceWell(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '{' || c == '}' || c == '>';
}

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where the piece of a long line that starts at `piece` ends: after a byte that ends it well in the
// last quarter of the width, else at the width, moved back to the start of a UTF-8 character.
const char* PieceEnd(const char* piece)
{
    const char* const full = piece + ReadingBreaks::kWidth;
    for (const char* end = full; end > full - ReadingBreaks::kWidth / 4; --end) {
        if (EndsPieceWell(end[-1]))
            return end;
    }
    const char* end = full;
    for (int back = 0; back < 3 && IsUtf8Continuation(*end); ++back)
        --end;
    return end;
}

// The next CR or LF of a text, each looked for once per occurrence however the lines end.
class LineEndFinder {
public:
    LineEndFinder(const char* begin, const char* end) : m_end(end), m_lf(Find(begin, '\n')), m_cr(Find(begin, '\r')) {}
    // The first line end at or after `from`, or the end of the text.
    const char* Next(const char* from)
    {
        if (m_lf < from)
            m_lf = Find(from, '\n');
        if (m_cr < from)
            m_cr = Find(from, '\r');
        return std::min(m_lf, m_cr);
    }

private:
    const char* Find(const char* from, char c) const
    {
        const void* found = std::memchr(from, c, static_cast<std::size_t>(m_end - from));
        return found != nullptr ? static_cast<const char*>(found) : m_end;
    }

    const char* m_end;
    const char* m_lf;
    const char* m_cr;
};

} // namespace

ReadingBreaks ReadingBreaks::Break(const char* text, std::size_t length, const Sink& sink)
{
    ReadingBreaks breaks;
    intptr_t written = 0;
    const auto put = [&sink, &written](const char* bytes, std::size_t size) {
        written += static_cast<intptr_t>(size);
        return size == 0 || sink(bytes, size);
    };
    const char* const end = text + length;
    const char* done = text;   // copied up to here
    const char* at = text;
    LineEndFinder lineEnds(text, end);
    while (at < end) {
        const char* lineEnd = lineEnds.Next(at);
        while (static_cast<std::size_t>(lineEnd - at) > kWidth) {
            const char* pieceEnd = PieceEnd(at);
            if (!put(done, static_cast<std::size_t>(pieceEnd - done)))
                return {};
            breaks.m_positions.push_back(written);
            if (!put("\n", 1))
                return {};
            done = at = pieceEnd;
        }
        at = lineEnd < end ? lineEnd + 1 : end;
    }
    if (!put(done, static_cast<std::size_t>(end - done)))
        return {};
    static std::atomic<std::uint64_t> serials{0};
    breaks.m_length = written;
    breaks.m_serial = ++serials;
    return breaks;
}

bool ReadingBreaks::StillIn(intptr_t length, const std::function<char(intptr_t)>& charAt) const
{
    return length == m_length
        && std::all_of(m_positions.begin(), m_positions.end(), [&charAt](intptr_t at) { return charAt(at) == '\n'; });
}

QByteArray ReadingBreaks::Strip(intptr_t start, const QByteArray& range, int unit) const
{
    const intptr_t stop = start + range.size() / unit;
    auto it = std::lower_bound(m_positions.begin(), m_positions.end(), start);
    if (it == m_positions.end() || *it >= stop)
        return range;
    QByteArray kept;
    kept.reserve(range.size());
    intptr_t from = start;
    for (; it != m_positions.end() && *it < stop; ++it) {
        kept.append(range.constData() + (from - start) * unit, (*it - from) * unit);
        from = *it + 1;
    }
    kept.append(range.constData() + (from - start) * unit, (stop - from) * unit);
    return kept;
}

intptr_t ReadingBreaks::BrokenPosition(intptr_t offset) const
{
    // The text after the i-th added line feed starts at offset positions[i] - i of the unbroken text.
    std::size_t low = 0;
    std::size_t high = m_positions.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (m_positions[mid] - static_cast<intptr_t>(mid) <= offset)
            low = mid + 1;
        else
            high = mid;
    }
    return offset + static_cast<intptr_t>(low);
}

intptr_t ReadingBreaks::AddedBefore(intptr_t position) const
{
    return std::lower_bound(m_positions.begin(), m_positions.end(), position) - m_positions.begin();
}

bool ReadingBreaks::IsAdded(intptr_t position) const
{
    return std::binary_search(m_positions.begin(), m_positions.end(), position);
}

void LongestLine::Scan(const char* text, std::size_t length)
{
    const char* const end = text + length;
    const char* at = text;
    LineEndFinder lineEnds(text, end);
    while (at < end) {
        const char* lineEnd = lineEnds.Next(at);
        m_current += static_cast<std::size_t>(lineEnd - at);
        m_longest = std::max(m_longest, m_current);
        if (lineEnd == end)
            break;
        m_current = 0;
        at = lineEnd + 1;
    }
}
