// The change bar's records per line and the markers they keep.
#include "editing/tools/ChangeBar.h"

#include "core/document/Document.h"

#include <algorithm>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

constexpr int kSaved = TextViewIds::MarkerChangeSaved;
constexpr int kUnsaved = TextViewIds::MarkerChangeUnsaved;
constexpr unsigned kChangeMarks = (1u << kSaved) | (1u << kUnsaved);
// The joins of lines kept for Undo, as many as the program's own undo steps.
constexpr std::size_t kKeptJoins = 4096;
// ... and no more lines in them than a few rewrites of a million marked lines.
constexpr std::size_t kKeptLineStates = 4'000'000;

void TurnUnsavedIntoSaved(CTextEditView* view)
{
    const uptr_t mask = uptr_t{1} << kUnsaved;
    for (sptr_t line = view->Calls().MarkerNext(0, mask); line >= 0;
         line = view->Calls().MarkerNext(line + 1, mask)) {
        view->DeleteMarker(line, kUnsaved, true);
        view->AddMarker(line, kSaved);
    }
}

// The view whose notices move the records: a split shows one document in two views, each change reaches
// both, and the marks they would both move are the document's.
CTextEditView* RecordsView(CTextEditView* view)
{
    const CDocument* doc = view->GetDocument();
    auto* first = doc != nullptr ? dynamic_cast<CTextEditView*>(doc->GetTextView(0)) : nullptr;
    if (first == nullptr || first->Calls().DocPointer() != view->Calls().DocPointer())
        return view;
    return first;
}

} // namespace

void CChangeBar::MarkUnsaved(CTextEditView* view, int line)
{
    view->DeleteMarker(line, kSaved, true);
    view->AddMarker(line, kUnsaved);
}

void CChangeBar::MarkLinesUnsaved(CTextEditView* view, int first, int last)
{
    // The saved marks found by a search, the new ones added in one call that tells the margin once.
    const sptr_t savedMask = sptr_t{1} << kSaved;
    for (sptr_t line = view->Calls().MarkerNext(first, savedMask); line >= 0 && line <= last;
         line = view->Calls().MarkerNext(line + 1, savedMask))
        view->DeleteMarker(line, kSaved, true);
    std::vector<sptr_t> lines;
    lines.reserve(static_cast<std::size_t>(last - first + 1));
    for (sptr_t line = first; line <= last; ++line)
        lines.push_back(line);
    view->AddMarkers(lines, kUnsaved);
}

void CChangeBar::RecordInsertedLines(Counts& counts, int first, int last)
{
    if (last < first)
        return;
    const std::vector<LineRecords::Record> held = counts.lines.Between(first, last);
    std::vector<LineRecords::Record> records;
    records.reserve(static_cast<std::size_t>(last - first + 1));
    auto next = held.begin();
    for (int line = first; line <= last; ++line) {
        const int count = next != held.end() && next->line == line ? (next++)->count : 0;
        records.push_back(LineRecords::Record{line, count + 1});
    }
    counts.lines.Replace(first, last, records);
}

void CChangeBar::ForgetInsertedLines(Counts& counts, int line, int linesRemoved, bool lastMarked)
{
    // Only the insertion's own records are left on its lines: every later change of them was undone first.
    counts.lines.Replace(line + 1, line + linesRemoved - 1, {});
    if (lastMarked)
        counts.lines.Add(line + linesRemoved, -1);
}

void CChangeBar::PushLineDown(Counts& counts, int line, int linesAdded, bool undo)
{
    const int now = counts.lines.Count(line);
    // An undone insertion leaves nothing of its own on the line; a new one keeps its record there.
    const int moving = undo ? now : counts.priorCount;
    counts.lines.Set(line, undo ? 0 : now - moving);
    if (moving > 0)
        counts.lines.Add(line + linesAdded, moving);
}

void CChangeBar::BeforeChange(CTextEditView* view, Counts& counts, const SCNotification& scn)
{
    const bool undo = (scn.modificationType & Sci::SC_PERFORMED_UNDO) != 0;
    const bool deleting = (scn.modificationType & Sci::SC_MOD_BEFOREDELETE) != 0;
    const int line = static_cast<int>(view->LineFromPosition(scn.position));
    const int last = deleting ? static_cast<int>(view->LineFromPosition(scn.position + scn.length)) : line;
    // Lines about to be joined into the first: what they hold now goes with the undo history.
    if (deleting && !undo && last > line) {
        counts.joins.push_back(TakeJoin(view, counts, scn.position, line, last));
        counts.keptLines += counts.joins.back().lines.size();
        while (counts.joins.size() > kKeptJoins || counts.keptLines > kKeptLineStates) {
            counts.keptLines -= counts.joins.front().lines.size();
            counts.joins.pop_front();
        }
    }
    const int count = counts.lines.Count(line);
    counts.priorCount = count;
    if (count == 0) {
        counts.lines.Set(line, 1);
    } else if (undo) {
        counts.lines.Set(line, count - 1);
        if (count == 1) {
            view->DeleteMarker(line, kUnsaved, true);
            view->DeleteMarker(line, kSaved, true);
        } else {
            MarkUnsaved(view, line);
        }
    } else {
        counts.lines.Set(line, count + 1);
    }
    // An Undo that takes out lines put in before: whole lines put in at a line's start had pushed that line
    // down with its marks, which it keeps; otherwise the first line keeps its own.
    if (deleting && undo && last > line) {
        const bool wholeLines =
            scn.position == view->PositionFromLine(line) && scn.position + scn.length == view->PositionFromLine(last);
        counts.keptMarks = view->Calls().MarkerGet(wholeLines ? last : line) & kChangeMarks;
        const int lastChar = view->Calls().CharacterAt(scn.position + scn.length - 1);
        counts.takenOutEndMidLine = lastChar != '\n' && lastChar != '\r';
    }
}

void CChangeBar::OnModified(CTextEditView* view, const SCNotification& scn)
{
    const int type = scn.modificationType;
    if (RecordsView(view) != view)
        return;
    const bool undo = (type & Sci::SC_PERFORMED_UNDO) != 0;
    Counts& counts = m_counts.For(view);
    if ((type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)) != 0) {
        BeforeChange(view, counts, scn);
        return;
    }
    const bool inserted = (type & Sci::SC_MOD_INSERTTEXT) != 0;
    const bool deleted = (type & Sci::SC_MOD_DELETETEXT) != 0;
    if (!inserted && !deleted) {
        // An undo action can end with a step of the program's own, with no text.
        AfterUndoOrRedo(view, type);
        return;
    }
    const int line = static_cast<int>(view->LineFromPosition(scn.position));
    const int linesAdded = static_cast<int>(scn.linesAdded);
    if (linesAdded != 0) {
        if (undo && deleted && linesAdded < 0)
            ForgetInsertedLines(counts, line, -linesAdded, counts.takenOutEndMidLine);
        // As Scintilla moves the markers: lines after the changed one move; removed lines are joined to it.
        counts.lines.Shift(line, linesAdded);
        if (inserted && view->PositionFromLine(line) == scn.position)
            PushLineDown(counts, line, linesAdded, undo);
    }
    if (!undo && inserted && linesAdded > 0) {
        // The last line the insertion reaches holds its last piece too, unless that piece is a line end: text
        // written over lines mid-line (a sort that drops lines, a paste) leaves no changed line unmarked.
        const int lastChar = view->Calls().CharacterAt(scn.position + scn.length - 1);
        const bool endsWithLineEnd = lastChar == '\n' || lastChar == '\r';
        const int lastMarked = line + linesAdded - (endsWithLineEnd ? 1 : 0);
        MarkLinesUnsaved(view, line, lastMarked);
        RecordInsertedLines(counts, line + 1, lastMarked);
    } else if (!undo) {
        MarkUnsaved(view, line);
    } else if (deleted && linesAdded < 0) {
        // The removed lines' marks were gathered on the line: it shows what it showed before they came.
        SetChangeMarks(view, line, counts.keptMarks);
    } else if (inserted && linesAdded > 0 && !counts.joins.empty()) {
        // The joins are undone newest first; one that does not fit means the history went past them.
        const Join& join = counts.joins.back();
        if (join.position == scn.position && join.linesRemoved == linesAdded) {
            GiveBackJoin(view, counts, join, line);
            counts.keptLines -= join.lines.size();
            counts.joins.pop_back();
        } else {
            counts.joins.clear();
            counts.keptLines = 0;
        }
    }
    AfterUndoOrRedo(view, type);
}

void CChangeBar::AfterUndoOrRedo(CTextEditView* view, int type)
{
    // The last step of an Undo or Redo: what Undo and Redo tell the bar once they ran.
    if ((type & Sci::SC_LASTSTEPINUNDOREDO) == 0)
        return;
    if ((type & Sci::SC_PERFORMED_UNDO) != 0)
        OnUndo(view);
    else if ((type & Sci::SC_PERFORMED_REDO) != 0)
        OnRedo(view);
}

CChangeBar::Join CChangeBar::TakeJoin(CTextEditView* view, const Counts& counts, sptr_t position, int first, int last)
{
    // Records and marks both come in line order (a rewrite of every changed line has a record on each of a
    // million lines): the two runs are merged by line.
    const std::vector<LineRecords::Record> records = counts.lines.Between(first, last);
    const ScintillaCalls calls = view->Calls();
    Join join{position, last - first, {}};
    join.lines.reserve(records.size());
    auto record = records.begin();
    const auto takeRecordsBefore = [&](int line) {
        for (; record != records.end() && record->line < line; ++record)
            join.lines.push_back(LineState{record->line - first, record->count, 0});
    };
    for (sptr_t line = calls.MarkerNext(first, kChangeMarks); line >= 0 && line <= last;
         line = calls.MarkerNext(line + 1, kChangeMarks)) {
        takeRecordsBefore(static_cast<int>(line));
        const bool recorded = record != records.end() && record->line == line;
        join.lines.push_back(LineState{static_cast<int>(line) - first, recorded ? (record++)->count : 0,
                                       calls.MarkerGet(line) & kChangeMarks});
    }
    takeRecordsBefore(last + 1);
    return join;
}

void CChangeBar::GiveBackJoin(CTextEditView* view, Counts& counts, const Join& join, int first)
{
    const int last = first + join.linesRemoved;
    const ScintillaCalls calls = view->Calls();
    std::vector<sptr_t> marked;
    for (sptr_t line = calls.MarkerNext(first, kChangeMarks); line >= 0 && line <= last;
         line = calls.MarkerNext(line + 1, kChangeMarks))
        marked.push_back(line);
    for (const sptr_t line : marked)
        SetChangeMarks(view, static_cast<int>(line), 0);
    std::vector<LineRecords::Record> records;
    records.reserve(join.lines.size());
    std::vector<sptr_t> unsaved;
    std::vector<sptr_t> saved;
    for (const LineState& state : join.lines) {
        const int line = first + state.offset;
        records.push_back(LineRecords::Record{line, state.count});
        // A line on record whose marks were off while it was joined (a rewrite moves markers around its
        // change) shows the change unsaved; the save point, if the Undo reaches it, makes it saved.
        if ((state.marks & (1u << kUnsaved)) != 0 || (state.marks == 0 && state.count > 0))
            unsaved.push_back(line);
        else if ((state.marks & (1u << kSaved)) != 0)
            saved.push_back(line);
    }
    counts.lines.Replace(first, last, records);
    view->AddMarkers(unsaved, kUnsaved);
    view->AddMarkers(saved, kSaved);
}

void CChangeBar::SetChangeMarks(CTextEditView* view, int line, unsigned marks)
{
    const unsigned now = view->Calls().MarkerGet(line) & kChangeMarks;
    if (now == marks)
        return;
    for (const int marker : {kSaved, kUnsaved}) {
        const unsigned bit = 1u << marker;
        if ((now & bit) != 0 && (marks & bit) == 0)
            view->DeleteMarker(line, marker, true);
        else if ((now & bit) == 0 && (marks & bit) != 0)
            view->AddMarker(line, marker);
    }
}

int CChangeBar::MarkAllSaved(CTextEditView* view)
{
    TurnUnsavedIntoSaved(view);
    return static_cast<int>(view->GetLineCount());
}

void CChangeBar::OnUndo(CTextEditView* view)
{
    view = RecordsView(view);
    if (!view->Calls().CanUndo()) {
        view->DeleteAllMarkers(kUnsaved);
        view->DeleteAllMarkers(kSaved);
        StartOver(m_counts.For(view));
    }
    if (!view->Calls().Modify())
        TurnUnsavedIntoSaved(view);
}

void CChangeBar::OnDocumentShown(CTextEditView* view)
{
    if (Counts* counts = m_counts.Find(view))
        StartOver(*counts);
}

void CChangeBar::StartOver(Counts& counts)
{
    counts.lines.Clear();
    counts.joins.clear();
    counts.keptLines = 0;
}

void CChangeBar::OnRedo(CTextEditView* view)
{
    if (!view->Calls().Modify())
        TurnUnsavedIntoSaved(view);
}

int CChangeBar::CountOf(CTextEditView* view, int line)
{
    const Counts* counts = m_counts.Find(RecordsView(view));
    if (counts == nullptr)
        return 0;
    return counts->lines.Count(line);
}
