// Lines made longer than the reading limit by an edit (a join, a paste, a replacement, a macro): the text
// view lays out a whole line at every paint and key, so the document is broken for reading as a file with
// such a line opens, and stays so until it is loaded again.
#include "core/textview/TextEditView.h"

#include "core/document/Document.h"
#include "core/document/ReadingBreaks.h"
#include "core/ids/MessageKinds.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"
#include "platform/LongWriteTurn.h"
#include "platform/UiThread.h"

#include <QPointer>

#include <string>
#include <utility>
#include <vector>

void CTextEditView::CheckLineLengths(const SCNotification& scn)
{
    CDocument* doc = GetDocument();
    if (m_longLineBreakQueued || doc == nullptr || doc->IsInvisible() || doc->IsHexMode() || doc->IsBrokenForReading())
        return;
    const sptr_t first = LineFromPosition(scn.position);
    const sptr_t last = (scn.modificationType & SC_MOD_INSERTTEXT) != 0 ? LineFromPosition(scn.position + scn.length) : first;
    const ScintillaCalls calls = Calls();
    for (sptr_t line = first; line <= last; ++line) {
        if (static_cast<std::size_t>(calls.LineLength(line)) <= ReadingBreaks::kLongLine)
            continue;
        // Once the command that made it is over: the line may still be in the making.
        m_longLineBreakQueued = true;
        viewport()->setUpdatesEnabled(false);
        Platform::PostToUi([view = QPointer<CTextEditView>(this)] {
            if (view != nullptr)
                view->BreakLongLinesForReading();
        });
        return;
    }
}

void CTextEditView::BreakLongLinesForReading(bool tellAfter)
{
    // Not inside a long change that lets the event loop turn: the break rewrites the text and its history.
    if (Platform::InLongWriteTurn()) {
        Platform::RunOrHoldForLongWrite([view = QPointer<CTextEditView>(this)] {
            if (view != nullptr)
                view->BreakLongLinesForReading();
        });
        return;
    }
    m_longLineBreakQueued = false;
    viewport()->setUpdatesEnabled(true);
    CDocument* doc = GetDocument();
    if (doc == nullptr || doc->IsInvisible() || doc->IsHexMode() || doc->IsBrokenForReading())
        return;
    const ScintillaCalls calls = Calls();
    const sptr_t length = calls.Length();
    const char* text = calls.CharacterPointer();
    LongestLine longest;
    longest.Scan(text, static_cast<std::size_t>(length));
    // An Undo may have taken the line back already.
    if (longest.Longest() <= ReadingBreaks::kLongLine)
        return;
    std::string broken;
    broken.reserve(static_cast<std::size_t>(length) + static_cast<std::size_t>(length) / (ReadingBreaks::kWidth / 2) + 1);
    ReadingBreaks breaks = ReadingBreaks::Break(text, static_cast<std::size_t>(length), [&broken](const char* piece, std::size_t size) {
        broken.append(piece, size);
        return true;
    });
    if (breaks.IsEmpty())
        return;
    // The caret, the anchor and each bookmark stay with the text they were at.
    const sptr_t anchor = breaks.BrokenPosition(GetAnchor());
    const sptr_t caret = breaks.BrokenPosition(GetCaret());
    const sptr_t bookmark = sptr_t{1} << TextViewIds::MarkerBookmark;
    std::vector<sptr_t> bookmarkStarts;
    for (sptr_t line = calls.MarkerNext(0, bookmark); line >= 0; line = calls.MarkerNext(line + 1, bookmark))
        bookmarkStarts.push_back(breaks.BrokenPosition(PositionFromLine(line)));
    // So do the change bar's marks, which the rewrite of the whole text below would put on every line.
    const unsigned changeMarks = (1u << TextViewIds::MarkerChangeSaved) | (1u << TextViewIds::MarkerChangeUnsaved);
    std::vector<std::pair<sptr_t, unsigned>> changed;
    for (sptr_t line = calls.MarkerNext(0, changeMarks); line >= 0; line = calls.MarkerNext(line + 1, changeMarks))
        changed.emplace_back(breaks.BrokenPosition(PositionFromLine(line)), calls.MarkerGet(line) & changeMarks);
    {
        // The edits before cannot be undone in the broken text: the history goes, the text stays unsaved.
        QuietModifications quiet(*this);
        calls.SetReadOnly(false);
        calls.SetUndoCollection(false);
        calls.SetTargetRange({0, length});
        calls.ReplaceTarget(QByteArrayView(broken.data(), static_cast<qsizetype>(broken.size())));
        calls.SetUndoCollection(true);
        calls.EmptyUndoBuffer();
        calls.SetReadOnly(true);
    }
    doc->AdoptReadingBreaks(std::move(breaks));
    doc->SetModified(true);
    std::vector<sptr_t> bookmarked;
    for (const sptr_t start : bookmarkStarts)
        bookmarked.push_back(LineFromPosition(start));
    SetBookmarksOfLines(0, GetLineCount() - 1, bookmarked);
    // A changed line of the file is marked on every piece, as a wrapped line is.
    calls.MarkerDeleteAll(TextViewIds::MarkerChangeSaved);
    calls.MarkerDeleteAll(TextViewIds::MarkerChangeUnsaved);
    for (const auto& [start, marks] : changed) {
        const sptr_t first = LineFromPosition(start);
        const sptr_t last = LastPieceOf(first);
        for (sptr_t piece = first; piece <= last; ++piece)
            calls.MarkerAddSet(piece, marks);
    }
    SetSel(anchor, caret);
    LogW(1, "An edit made a line of %ls longer than %lld bytes: its long lines are broken for reading",
         qUtf16Printable(ShownFileName(doc->GetFileName())), static_cast<long long>(ReadingBreaks::kLongLine));
    const auto tell = [name = ShownFileName(doc->GetFileName())] {
        ShowMessage(MessageInformation,
                    "An edit made a line of %ls longer than %lld bytes, too long for the text view to show or edit "
                    "at the pace of typing.\n\nIts long lines are now shown broken into pieces of at most %lld bytes "
                    "and the document is read-only: Save and Save As write the text without those breaks, exactly as "
                    "it was edited. The edits made so far can no longer be undone.",
                    qUtf16Printable(name), static_cast<long long>(ReadingBreaks::kLongLine),
                    static_cast<long long>(ReadingBreaks::kWidth));
    };
    if (tellAfter)
        Platform::PostToUi(tell);
    else
        tell();
}
