// The file's own text and lines behind a text shown broken for reading.
#include "core/document/Document.h"
#include "core/document/ReadingBreaks.h"
#include "core/textview/TextEditView.h"

#include <algorithm>

namespace {

const ReadingBreaks* BreaksOf(const CDocument* doc)
{
    return doc != nullptr ? doc->ShownReadingBreaks() : nullptr;
}

} // namespace

QByteArray CTextEditView::FileTextRange(sptr_t start, sptr_t end)
{
    const sptr_t length = GetLength();
    start = std::clamp<sptr_t>(start, 0, length);
    end = std::clamp<sptr_t>(end, start, length);
    const QByteArray range = GetTextRangeA(start, end);
    const ReadingBreaks* breaks = BreaksOf(GetDocument());
    return breaks != nullptr ? breaks->Strip(start, range) : range;
}

QByteArray CTextEditView::FileStyledTextRange(sptr_t start, sptr_t end)
{
    const sptr_t length = GetLength();
    start = std::clamp<sptr_t>(start, 0, length);
    end = std::clamp<sptr_t>(end, start, length);
    const QByteArray styled = Calls().StyledText({start, end});
    const ReadingBreaks* breaks = BreaksOf(GetDocument());
    return breaks != nullptr ? breaks->Strip(start, styled, 2) : styled;
}

sptr_t CTextEditView::FileOffsetOf(sptr_t position)
{
    const ReadingBreaks* breaks = BreaksOf(GetDocument());
    return breaks != nullptr ? breaks->FileOffset(position) : position;
}

sptr_t CTextEditView::PositionOfFileOffset(sptr_t offset)
{
    const ReadingBreaks* breaks = BreaksOf(GetDocument());
    return breaks != nullptr ? std::min(GetLength(), breaks->BrokenPosition(offset)) : offset;
}

bool CTextEditView::MatchesAddedLineFeed(sptr_t start, sptr_t end)
{
    const ReadingBreaks* breaks = BreaksOf(GetDocument());
    if (breaks == nullptr)
        return false;
    // An empty match (a line's start or end) at an added line feed is one that the file lacks.
    if (start == end)
        return breaks->IsAdded(start) || breaks->IsAdded(start - 1);
    return breaks->AddedBefore(end) != breaks->AddedBefore(start);
}

sptr_t CTextEditView::FileLineOf(sptr_t viewLine)
{
    const ReadingBreaks* breaks = BreaksOf(GetDocument());
    if (breaks == nullptr || viewLine <= 0)
        return viewLine;
    return viewLine - breaks->AddedBefore(PositionFromLine(viewLine));
}

sptr_t CTextEditView::FileColumnOf(sptr_t position)
{
    const sptr_t column = Calls().Column(position);
    if (BreaksOf(GetDocument()) == nullptr)
        return column;
    const sptr_t viewLine = LineFromPosition(position);
    const sptr_t first = ViewLineOfFileLine(FileLineOf(viewLine));
    return column + FileOffsetOf(PositionFromLine(viewLine)) - FileOffsetOf(PositionFromLine(first));
}

sptr_t CTextEditView::PositionOfFileColumn(sptr_t viewLine, sptr_t column)
{
    const sptr_t inFirstPiece = Calls().FindColumn(viewLine, column);
    const ReadingBreaks* breaks = BreaksOf(GetDocument());
    if (breaks == nullptr || inFirstPiece < LineEndPosition(viewLine) || !breaks->IsAdded(LineEndPosition(viewLine)))
        return inFirstPiece;
    return PositionOfFileOffset(FileOffsetOf(PositionFromLine(viewLine)) + column);
}

sptr_t CTextEditView::ViewLineOfFileLine(sptr_t fileLine)
{
    const ReadingBreaks* breaks = BreaksOf(GetDocument());
    if (breaks == nullptr || fileLine <= 0)
        return fileLine;
    // The file's line of a view line never falls as the view line grows: the first that reaches it.
    sptr_t low = fileLine;
    sptr_t high = GetLineCount();
    while (low < high) {
        const sptr_t mid = low + (high - low) / 2;
        if (FileLineOf(mid) < fileLine)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

QByteArray CTextEditView::FileTextOfCopy(const QByteArray& text, bool rectangular)
{
    if (BreaksOf(GetDocument()) == nullptr || rectangular || Calls().Selections() != 1)
        return text;
    const sptr_t start = Calls().SelectionStart();
    const sptr_t end = Calls().SelectionEnd();
    if (start != end)
        return end - start == text.size() ? FileTextRange(start, end) : text;
    // Copy Line and Cut Line take the caret's line: the whole line of the file that it is a piece of.
    const sptr_t viewLine = LineFromPosition(start);
    if (text.size() != LineLength(viewLine))
        return text;
    const sptr_t fileLine = FileLineOf(viewLine);
    const sptr_t next = ViewLineOfFileLine(fileLine + 1);
    return FileTextRange(PositionFromLine(ViewLineOfFileLine(fileLine)),
                         next < GetLineCount() ? PositionFromLine(next) : GetLength());
}

QMimeData* CTextEditView::toMimeData(const QByteArray& text, bool rectangular) const
{
    // Scintilla asks through a const hook; finding the file's text only reads the view.
    auto* self = const_cast<CTextEditView*>(this);
    return QsciScintillaBase::toMimeData(self->FileTextOfCopy(text, rectangular), rectangular);
}
