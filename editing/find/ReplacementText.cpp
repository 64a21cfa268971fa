// Replace All's new text and the new lines of the lines it covers.
#include "editing/find/ReplacementText.h"

#include "core/textview/TextEditView.h"
#include "editing/tools/TextBlockEdit.h"

#include <algorithm>

namespace {

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// The line ends in text, a CR LF counted once.
sptr_t LineEndsIn(std::string_view text)
{
    sptr_t ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++ends;
    return ends;
}

} // namespace

void ReplacementText::PlaceLinesBefore(sptr_t line)
{
    for (; m_nextLine < line; ++m_nextLine)
        m_newLineOf.push_back(m_nextLine + m_lineShift - m_firstLine);
}

void ReplacementText::Add(sptr_t start, sptr_t end, std::string_view replacement)
{
    if (m_count == 0) {
        m_start = start;
        m_end = start;
        m_firstLine = m_view.LineFromPosition(start);
        m_nextLine = m_firstLine;
    }
    m_text.append(TextBlockEdit::Bytes(m_view, m_end, start));
    // The replacement goes in where the match was taken out: at a line start, that line's markers go below
    // the lines it adds, with the markers of the lines whose starts the match took.
    const sptr_t startLine = m_view.LineFromPosition(start);
    const sptr_t endLine = m_view.LineFromPosition(end);
    const int before = ByteBefore();
    const bool atLineStart = m_view.PositionFromLine(startLine) == start && (before < 0 || IsLineEnd(static_cast<char>(before)));
    const sptr_t added = LineEndsIn(replacement);
    PlaceLinesBefore(m_view.PositionFromLine(startLine) < start ? startLine + 1 : startLine);
    const sptr_t into = startLine + m_lineShift + (atLineStart ? added : 0) - m_firstLine;
    for (; m_nextLine <= endLine; ++m_nextLine)
        m_newLineOf.push_back(into);
    m_lineShift += added - (endLine - startLine);
    m_text.append(replacement);
    m_changes.push_back({start, end, static_cast<sptr_t>(replacement.size())});
    m_end = end;
    ++m_count;
}

int ReplacementText::ByteBefore() const
{
    if (!m_text.empty())
        return static_cast<unsigned char>(m_text.back());
    if (m_start <= 0)
        return -1;
    return static_cast<unsigned char>(TextBlockEdit::Bytes(m_view, m_start - 1, m_start)[0]);
}

void ReplacementText::Write()
{
    if (m_count == 0)
        return;
    // A position inside a match goes to its start, one after it moves with the text.
    const auto moved = [this](sptr_t pos) {
        sptr_t by = 0;
        for (const Change& change : m_changes) {
            if (pos <= change.start)
                break;
            if (pos <= change.end)
                return change.start + by;
            by += change.length - (change.end - change.start);
        }
        return pos + by;
    };
    const bool oneSelection = m_view.Calls().Selections() == 1;
    const sptr_t anchor = moved(m_view.GetAnchor());
    const sptr_t caret = moved(m_view.GetCaret());
    PlaceLinesBefore(m_view.LineFromPosition(m_end) + 1);
    TextBlockEdit::Replace(m_view, {m_start, m_end, m_firstLine}, m_text, m_newLineOf);
    if (oneSelection)
        m_view.SetSel(anchor, caret);
}
