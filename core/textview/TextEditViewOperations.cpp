// Text view operations: text access, words, lines, selection, target search and line editing.
#include "core/textview/TextEditView.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/ModificationRelay.h"
#include "core/util/Log.h"
#include "core/util/StringHelpers.h"

#include <algorithm>

// ---- text access -------------------------------------------------------------------------------------

QByteArray CTextEditView::GetTextRangeA(sptr_t start, sptr_t end)
{
    // Out-of-range positions are pulled into the document instead of failing: in a text of 100
    // bytes, 90 to 150 reads 90 to 100. A reversed pair is not swapped here, so callers pass start
    // before end.
    const sptr_t length = GetLength();
    start = std::clamp<sptr_t>(start, 0, length);
    end = std::clamp<sptr_t>(end, 0, length);
    return Calls().StringOfRange({start, end});
}

// Positions count UTF-8 bytes while maxChars counts QString units, so the cut comes after
// decoding. A negative maxChars means no limit. The two ends may come in either order.
QString CTextEditView::GetTextRange(sptr_t start, sptr_t end, int maxChars)
{
    if (start == end)
        return {};
    QString text = QString::fromUtf8(GetTextRangeA(std::min(start, end), std::max(start, end)));
    if (maxChars >= 0 && text.size() > maxChars)
        text.truncate(maxChars);
    return text;
}

void CTextEditView::InsertText(sptr_t position, const QString& text)
{
    Calls().InsertText(position, text.toUtf8());
}

sptr_t CTextEditView::AddText(const QString& text)
{
    // The count returned is in bytes, the unit of view positions: "é" adds 2, not 1.
    const QByteArray bytes = text.toUtf8();
    Calls().AddText(bytes);
    return bytes.size();
}

sptr_t CTextEditView::AppendTextA(const QByteArray& text)
{
    Calls().AppendText(text);
    return text.size();
}

sptr_t CTextEditView::AppendText(const QString& text)
{
    return AppendTextA(text.toUtf8());
}

QByteArray CTextEditView::GetLineA(sptr_t line, bool withEol)
{
    if (line < 0 || line >= GetLineCount())
        return {};
    const sptr_t start = PositionFromLine(line);
    // LineLength counts the line end and LineEndPosition stops before it. For "ab\r\n" starting at
    // 10, the range is 10 to 14 with the line end and 10 to 12 without.
    const sptr_t end = withEol ? start + LineLength(line) : LineEndPosition(line);
    return GetTextRangeA(start, end);
}

QString CTextEditView::GetLineText(sptr_t line, bool withEol)
{
    return QString::fromUtf8(GetLineA(line, withEol));
}

QString CTextEditView::GetEolString()
{
    switch (Calls().EOLMode()) {
    case SC_EOL_CRLF: return QStringLiteral("\r\n");
    case SC_EOL_CR: return QStringLiteral("\r");
    case SC_EOL_LF: return QStringLiteral("\n");
    default: return {};
    }
}

void CTextEditView::SetText(const QString& text)
{
    Calls().SetText(text.toUtf8());
}

QString CTextEditView::GetText()
{
    return GetTextRange(0, GetLength());
}

// ---- positions, words, lines and selection -----------------------------------------------------------

void CTextEditView::GetSelection(sptr_t& start, sptr_t& end)
{
    const Span selection = Calls().Selection();
    start = selection.start;
    end = selection.end;
}

void CTextEditView::SaveSelection()
{
    GetSelection(m_savedSelStart, m_savedSelEnd);
}

void CTextEditView::RestoreSelection()
{
    // An empty saved selection restores nothing, so the caret stays where it is now. The saved
    // positions are not adjusted for edits made in between.
    if (m_savedSelStart == m_savedSelEnd)
        return;
    Calls().SetAnchor(m_savedSelStart);
    Calls().SetCurrentPos(m_savedSelEnd);
}

void CTextEditView::GetWordRange(sptr_t position, sptr_t& start, sptr_t& end)
{
    // The file's word: a text broken for reading may have broken it where no better place was near.
    CTextEditView& searched = SearchedView();
    // Word limits are looked up in the searched view, so the position is translated into its
    // offsets first and the result translated back below. Callers see positions of this view only.
    const sptr_t at = &searched != this ? FileOffsetOf(position) : position;
    // With true, only word characters count, so a position that touches no word gives start equal
    // to end. SelectWordAt relies on that to report failure.
    start = searched.Calls().WordStartPosition(at, true);
    end = searched.Calls().WordEndPosition(at, true);
    if (&searched != this)
        ViewRangeOfSearched(start, end);
}

QString CTextEditView::GetWordAt(sptr_t position, int maxChars)
{
    sptr_t start = 0;
    sptr_t end = 0;
    GetWordRange(position, start, end);
    QString text = QString::fromUtf8(FileTextRange(start, end));
    if (maxChars >= 0 && text.size() > maxChars)
        text.truncate(maxChars);
    return text;
}

QString CTextEditView::GetWordAtCaret(int maxChars)
{
    return GetWordAt(GetCaret(), maxChars);
}

QString CTextEditView::GetSelOrWordText(bool wordWhenEmpty, int maxChars)
{
    if (maxChars == 0)
        return {};
    sptr_t start = 0;
    sptr_t end = 0;
    GetSelection(start, end);
    // The word at the caret stands in only for an empty selection, and only if the caller asked
    // for it; otherwise an empty selection gives an empty text.
    if (start == end && wordWhenEmpty)
        GetWordRange(GetCaret(), start, end);
    // The file's text: without the line feeds a text broken for reading shows.
    QString text = QString::fromUtf8(FileTextRange(std::min(start, end), std::max(start, end)));
    if (maxChars >= 0 && text.size() > maxChars)
        text.truncate(maxChars);
    return text;
}

bool CTextEditView::SelectWordAt(sptr_t position)
{
    sptr_t start = 0;
    sptr_t end = 0;
    GetWordRange(position, start, end);
    if (start == end)
        return false;
    SetSel(start, end);
    return true;
}

bool CTextEditView::SelectWordAtCaret()
{
    return SelectWordAt(GetCaret());
}

sptr_t CTextEditView::GetCurrentLine()
{
    return LineFromPosition(GetCaret());
}

sptr_t CTextEditView::GetCaretColumn()
{
    return Calls().Column(GetCaret());
}

sptr_t CTextEditView::LineLength(sptr_t line)
{
    return Calls().LineLength(line);
}

sptr_t CTextEditView::LineLengthNoEol(sptr_t line)
{
    return LineEndPosition(line) - PositionFromLine(line);
}

int CTextEditView::GetSelectedLineCount()
{
    const ScintillaCalls calls = Calls();
    if (calls.SelectionEmpty())
        return 0;
    const sptr_t start = calls.SelectionNStart(0);
    const sptr_t end = calls.SelectionNEnd(0);
    // The file's lines: a text broken for reading shows more.
    const sptr_t first = FileLineOf(LineFromPosition(start));
    const sptr_t last = FileLineOf(LineFromPosition(end));
    if (first == last)
        return 1;
    const sptr_t caret = GetCaret();
    const bool caretAtLastLineStart = caret == end && PositionFromLine(ViewLineOfFileLine(last)) == caret;
    return static_cast<int>(last - first + (caretAtLastLineStart ? 0 : 1));
}

void CTextEditView::GetVisibleRange(sptr_t& start, sptr_t& end)
{
    const ScintillaCalls calls = Calls();
    const sptr_t firstDisplay = calls.FirstVisibleLine();
    const sptr_t first = calls.DocLineFromVisible(firstDisplay);
    const sptr_t lineCount = calls.LineCount();
    // Display lines differ from document lines once folding or wrapping is in play, hence the
    // conversions. The line just past the last full one is included, as it may show in part, and
    // the clamp below keeps the result inside the document.
    sptr_t last = calls.DocLineFromVisible(firstDisplay + calls.LinesOnScreen());
    last = std::min(last, lineCount - 1);
    start = PositionFromLine(first);
    end = PositionFromLine(last) + LineLength(last);
}

sptr_t CTextEditView::LinesOnScreenOrActive()
{
    sptr_t n = Calls().LinesOnScreen();
    // A view with no height yet reports 0 lines, so the active view's height serves as an
    // estimate. The result can still be 0 when there is no other active view.
    if (n == 0) {
        CTextEditView* active = Services::Frame().GetActiveTextView();
        if (active != nullptr && active != this)
            n = active->Calls().LinesOnScreen();
    }
    return n;
}

void CTextEditView::EnsureLineVisibleCentered(sptr_t line)
{
    const ScintillaCalls calls = Calls();
    const sptr_t v = calls.VisibleFromDocLine(line);
    const sptr_t f = calls.FirstVisibleLine();
    const sptr_t n = LinesOnScreenOrActive();
    calls.EnsureVisible(line);
    LogA(0, "iCurntVisibleLine = %ld, iFirstVisibleLine = %ld, iVisibleLineCount = %ld, iLastVisibleLine = %ld",
         v, f, n, f + n);
    // Scrolling is relative to the first visible line. With f = 100 and n = 40, v = 50 scrolls by
    // -70 and v = 200 by 80; the first line becomes 30 or 180, and the target sits 20 lines below
    // it. A line already on screen causes no scrolling.
    sptr_t scroll = 0;
    if (v < f)
        scroll = v - f - n / 2;
    else if (f + n < v)
        scroll = v - f - n + n / 2;
    if (scroll != 0)
        calls.LineScroll(0, scroll);
}

void CTextEditView::ShowLineWithContext(sptr_t line)
{
    const ScintillaCalls calls = Calls();
    // Unfolding comes first because it changes display line numbers; v would otherwise be out of
    // date.
    calls.EnsureVisible(line);
    const sptr_t v = calls.VisibleFromDocLine(line);
    const sptr_t f = calls.FirstVisibleLine();
    const sptr_t n = LinesOnScreenOrActive();
    // The last quarter of the screen shows too little of what follows a function's first line.
    const sptr_t context = n / 4;
    if (v < f || v >= f + n - context)
        calls.SetFirstVisibleLine(std::max<sptr_t>(0, v - n / 2));
}

void CTextEditView::GoToLineWithContext(sptr_t line)
{
    // Scrolling before the caret moves means GotoLine finds its line already in view and has no
    // need to choose a scroll position of its own.
    ShowLineWithContext(line);
    Calls().GotoLine(line);
}

// ---- target search and replace -----------------------------------------------------------------------

sptr_t CTextEditView::SearchInTarget(const QString& text, sptr_t start, sptr_t end)
{
    const ScintillaCalls calls = Calls();
    calls.SetTargetStart(start);
    calls.SetTargetEnd(end);
    QString pattern = text;
    // The search flags must be set before the call, since they decide how the text is read.
    // Escapes are resolved here for plain searches only; a regular expression keeps its
    // backslashes for the matcher.
    if ((calls.SearchFlags() & SCFIND_REGEXP) == 0)
        UnescapeString(pattern);
    const QByteArray bytes = pattern.toUtf8();
    // Through the search door: a pattern the program's matcher refuses is refused, never handed to Scintilla's.
    return SendSearch(SCI_SEARCHINTARGET, static_cast<uptr_t>(bytes.size()), reinterpret_cast<sptr_t>(bytes.constData()));
}

sptr_t CTextEditView::ReplaceTarget(const QString& text, sptr_t start, sptr_t end)
{
    const ScintillaCalls calls = Calls();
    // Passing -1 for both ends keeps the current target, such as the match left by a preceding
    // search. Equal ends insert without removing anything.
    if (start != -1 || end != -1) {
        calls.SetTargetStart(start);
        calls.SetTargetEnd(end);
    }
    QString replacement = text;
    if ((calls.SearchFlags() & SCFIND_REGEXP) == 0)
        UnescapeString(replacement);
    return calls.ReplaceTarget(replacement.toUtf8());
}

sptr_t CTextEditView::ReplaceTargetRE(const QString& text, sptr_t start, sptr_t end)
{
    const ScintillaCalls calls = Calls();
    if (start != -1 || end != -1) {
        calls.SetTargetStart(start);
        calls.SetTargetEnd(end);
    }
    // The text goes in with its backslashes intact, because sequences such as \1 refer to groups
    // of the last regular expression match.
    return calls.ReplaceTargetRE(text.toUtf8());
}

// ---- line editing ------------------------------------------------------------------------------------

void CTextEditView::SetLineIndent(sptr_t line, int indentation)
{
    if (indentation < 0)
        return;
    sptr_t s = 0;
    sptr_t e = 0;
    GetSelection(s, e);
    const ScintillaCalls calls = Calls();
    const sptr_t b = calls.LineIndentPosition(line);
    calls.SetLineIndentation(line, indentation);
    const sptr_t c = calls.LineIndentPosition(line);
    // Moves a selection end along with the text after the indentation. Growing from b = 10 to c =
    // 14, position 12 becomes 16 and 9 stays. Shrinking from 14 to 10, 16 becomes 12, and 12,
    // inside the removed blanks, falls back to 10.
    auto shift = [b, c](sptr_t pos) {
        if (b < c)
            return pos >= b ? pos + (c - b) : pos;
        if (c < b && pos >= c)
            return pos < b ? c : pos + (c - b);
        return pos;
    };
    SetSel(shift(s), shift(e));
}

void CTextEditView::TrimTrailingSpaces(sptr_t line)
{
    const sptr_t lineStart = PositionFromLine(line);
    const sptr_t lineEnd = LineEndPosition(line);
    sptr_t pos = lineEnd;
    while (pos > lineStart) {
        const auto c = static_cast<char>(Calls().CharacterAt(pos - 1));
        if (c != ' ' && c != '\t')
            break;
        --pos;
    }
    // Nothing is replaced when no blanks were found, so a clean line causes no modification. A
    // line of blanks only is emptied down to its start, its line end kept.
    if (pos < lineEnd)
        ReplaceTarget(QString(), pos, lineEnd);
}

void CTextEditView::InsertAtLineEnds(const QString& text)
{
    if (text.isEmpty() || Calls().SelectionEmpty())
        return;
    sptr_t start = 0;
    sptr_t end = 0;
    GetSelection(start, end);
    // Read before the edits, so that the final selection keeps the caret on the same side.
    const bool caretFirst = GetCaret() < GetAnchor();
    const sptr_t first = LineFromPosition(start);
    const sptr_t last = LineFromPosition(end);
    BeginUndoAction();
    {
        QuietModifications quiet(*this);
        for (sptr_t line = first; line <= last; ++line) {
            // Looked up anew on each pass, since every insertion moves the lines after it. The
            // undo action around the loop makes all the insertions one undo step.
            const sptr_t lineEnd = LineEndPosition(line);
            ReplaceTarget(text, lineEnd, lineEnd);
        }
    }
    EndUndoAction();
    const sptr_t selStart = PositionFromLine(first);
    const sptr_t selEnd = PositionFromLine(last + 1);
    if (caretFirst)
        SetSel(selEnd, selStart);
    else
        SetSel(selStart, selEnd);
}

void CTextEditView::DeleteLine(sptr_t line)
{
    // The bookmark goes first: Scintilla can hand the markers of a removed line to its neighbour,
    // which would then appear bookmarked.
    DeleteMarker(line, TextViewIds::MarkerBookmark, true);
    const sptr_t start = PositionFromLine(line);
    // LineLength includes the line end, so the line itself disappears. The last line has none, and
    // an empty line remains there.
    ReplaceTarget(QString(), start, start + LineLength(line));
}
