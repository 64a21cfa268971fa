// The file's own text and lines behind a text shown broken for reading.
#include "core/document/Document.h"
#include "core/document/ReadingBreaks.h"
#include "core/textview/SelectionMimeData.h"
#include "core/textview/TextEditView.h"

#include <algorithm>
#include <memory>

namespace {

const ReadingBreaks* BreaksOf(const CDocument* doc)
{
    return doc != nullptr ? doc->ShownReadingBreaks() : nullptr;
}

// Scintilla hands out a copy with a space for each NUL of the text (for programs that would cut the text
// there). The text is read again as Scintilla joined it, the selection's ranges or Copy Line's line, and
// given whole when it is the same but for those NULs.
QByteArray WithItsNuls(const ScintillaCalls& calls, const QByteArray& text)
{
    QByteArray whole;
    if (calls.SelectionEmpty()) {
        const sptr_t line = calls.LineFromPosition(calls.CurrentPos());
        const int eolMode = calls.EOLMode();
        whole = calls.StringOfRange({calls.PositionFromLine(line), calls.LineEndPosition(line)})
            + (eolMode == QsciScintillaBase::SC_EOL_CRLF ? "\r\n" : eolMode == QsciScintillaBase::SC_EOL_CR ? "\r" : "\n");
    } else {
        whole = calls.SelText();
    }
    if (whole.size() != text.size() || !whole.contains('\0'))
        return text;
    QByteArray shown = whole;
    shown.replace('\0', ' ');
    return shown == text ? whole : text;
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
    const sptr_t first = FirstPieceOf(viewLine);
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

sptr_t CTextEditView::FirstPieceOf(sptr_t viewLine)
{
    return StartsFileLine(viewLine) ? viewLine : ViewLineOfFileLine(FileLineOf(viewLine));
}

sptr_t CTextEditView::LastPieceOf(sptr_t viewLine)
{
    const ReadingBreaks* breaks = BreaksOf(GetDocument());
    if (breaks == nullptr || !breaks->IsAdded(LineEndPosition(viewLine)))
        return viewLine;
    return std::max(viewLine, ViewLineOfFileLine(FileLineOf(viewLine) + 1) - 1);
}

bool CTextEditView::StartsFileLine(sptr_t viewLine)
{
    const ReadingBreaks* breaks = BreaksOf(GetDocument());
    if (breaks == nullptr || viewLine <= 0)
        return true;
    return !breaks->IsAdded(PositionFromLine(viewLine) - 1);
}

QString CTextEditView::FileLineTextFrom(sptr_t viewLine, int maxChars)
{
    const sptr_t start = PositionFromLine(viewLine);
    const sptr_t next = ViewLineOfFileLine(FileLineOf(viewLine) + 1);
    sptr_t end = LineEndPosition(std::max(viewLine, next - 1));
    // Enough bytes for maxChars characters of up to 4 bytes, with the line feeds added among them.
    if (maxChars >= 0)
        end = std::min(end, start + sptr_t{maxChars} * 5 + 1);
    QString text = QString::fromUtf8(FileTextRange(start, end));
    if (maxChars >= 0 && text.size() > maxChars)
        text.truncate(maxChars);
    return text;
}

void CTextEditView::NumberFileLines()
{
    const ReadingBreaks* breaks = BreaksOf(GetDocument());
    const ScintillaCalls calls = Calls();
    if (breaks == nullptr) {
        if (m_numbersFileLines) {
            m_numbersFileLines = false;
            calls.SetMarginTypeN(TextViewIds::MarginLineNumber, SC_MARGIN_NUMBER);
            calls.MarginTextClearAll();
        }
        return;
    }
    if (!m_numbersFileLines) {
        m_numbersFileLines = true;
        calls.MarginTextClearAll();
        calls.SetMarginTypeN(TextViewIds::MarginLineNumber, SC_MARGIN_RTEXT);
    }
    // The lines about to be painted; the text does not change while it is broken (it is read-only).
    const sptr_t shown = calls.FirstVisibleLine();
    const sptr_t first = calls.DocLineFromVisible(shown);
    const sptr_t last = std::min(calls.DocLineFromVisible(shown + calls.LinesOnScreen() + 1), GetLineCount() - 1);
    for (sptr_t line = first; line <= last; ++line) {
        // A piece after the first of a long line goes unnumbered.
        const QByteArray number = StartsFileLine(line) ? QByteArray::number(FileLineOf(line) + 1) : QByteArray();
        if (calls.MarginGetText(line) == number)
            continue;
        calls.MarginSetText(line, number.isEmpty() ? nullptr : number.constData());
        calls.MarginSetStyle(line, STYLE_LINENUMBER);
    }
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
    return FileLine(FileLineOf(viewLine));
}

QByteArray CTextEditView::FileLine(sptr_t fileLine)
{
    const sptr_t next = ViewLineOfFileLine(fileLine + 1);
    return FileTextRange(PositionFromLine(ViewLineOfFileLine(fileLine)),
                         next < GetLineCount() ? PositionFromLine(next) : GetLength());
}

QMimeData* CTextEditView::toMimeData(const QByteArray& text, bool rectangular) const
{
    // Scintilla asks through a const hook; finding the file's text only reads the view.
    auto* self = const_cast<CTextEditView*>(this);
    // QScintilla's own data, made without the text, gives the formats that go with it.
    const std::unique_ptr<QMimeData> formats(QsciScintillaBase::toMimeData(QByteArray(), rectangular));
    return new SelectionMimeData(self->FileTextOfCopy(WithItsNuls(self->Calls(), text), rectangular),
                                 self->Calls().CodePage() == SC_CP_UTF8,
                                 *formats);
}
