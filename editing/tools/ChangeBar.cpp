// The change bar's records per line and the markers they keep.
#include "editing/tools/ChangeBar.h"

#include <algorithm>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

constexpr int kSaved = TextViewIds::MarkerChangeSaved;
constexpr int kUnsaved = TextViewIds::MarkerChangeUnsaved;

void TurnUnsavedIntoSaved(CTextEditView* view)
{
    const uptr_t mask = uptr_t{1} << kUnsaved;
    for (sptr_t line = view->Calls().MarkerNext(0, mask); line >= 0;
         line = view->Calls().MarkerNext(line + 1, mask)) {
        view->DeleteMarker(line, kUnsaved, true);
        view->AddMarker(line, kSaved);
    }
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

void CChangeBar::ShiftLines(Counts& counts, int line, int linesAdded)
{
    // Only the records after the line move, their nodes reused; the ones up to it keep their keys.
    std::map<int, int>& lines = counts.lines;
    const int removedLast = line - linesAdded;
    std::map<int, int> moved;
    for (auto it = lines.upper_bound(line); it != lines.end();) {
        auto node = lines.extract(it++);
        if (linesAdded < 0 && node.key() <= removedLast) {
            lines[line] += node.mapped();
            continue;
        }
        // Every key left moves by the same amount, so they stay apart and in order.
        node.key() += linesAdded;
        moved.insert(moved.end(), std::move(node));
    }
    lines.merge(moved);
}

void CChangeBar::PushLineDown(Counts& counts, int line, int linesAdded, bool undo)
{
    const auto it = counts.lines.find(line);
    const int now = it != counts.lines.end() ? it->second : 0;
    if (it != counts.lines.end())
        counts.lines.erase(it);
    // An undone insertion leaves nothing of its own on the line; a new one keeps its record there.
    const int moving = undo ? now : counts.priorCount;
    if (!undo && now > moving)
        counts.lines[line] = now - moving;
    if (moving > 0)
        counts.lines[line + linesAdded] += moving;
}

void CChangeBar::OnModified(CTextEditView* view, const SCNotification& scn)
{
    const int type = scn.modificationType;
    const bool undo = (type & Sci::SC_PERFORMED_UNDO) != 0;
    const int line = static_cast<int>(view->LineFromPosition(scn.position));
    Counts& counts = m_counts.For(view);
    if ((type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)) != 0) {
        const auto it = counts.lines.find(line);
        counts.priorCount = it != counts.lines.end() ? it->second : 0;
        if (it == counts.lines.end()) {
            counts.lines[line] = 1;
        } else if (undo) {
            if (--it->second <= 0) {
                view->DeleteMarker(line, kUnsaved, true);
                view->DeleteMarker(line, kSaved, true);
                counts.lines.erase(it);
            } else {
                MarkUnsaved(view, line);
            }
        } else {
            ++it->second;
        }
        return;
    }
    const bool inserted = (type & Sci::SC_MOD_INSERTTEXT) != 0;
    const bool deleted = (type & Sci::SC_MOD_DELETETEXT) != 0;
    if (!inserted && !deleted)
        return;
    const int linesAdded = static_cast<int>(scn.linesAdded);
    if (linesAdded != 0) {
        ShiftLines(counts, line, linesAdded);
        if (inserted && view->PositionFromLine(line) == scn.position)
            PushLineDown(counts, line, linesAdded, undo);
    }
    if (!undo && inserted && linesAdded > 0) {
        MarkLinesUnsaved(view, line, line + linesAdded - 1);
    } else if (!undo) {
        MarkUnsaved(view, line);
    }
    // The last step of an Undo or Redo: what Undo and Redo tell the bar once they ran.
    if ((type & Sci::SC_LASTSTEPINUNDOREDO) != 0) {
        if (undo)
            OnUndo(view);
        else if ((type & Sci::SC_PERFORMED_REDO) != 0)
            OnRedo(view);
    }
}

int CChangeBar::MarkAllSaved(CTextEditView* view)
{
    TurnUnsavedIntoSaved(view);
    return static_cast<int>(view->GetLineCount());
}

void CChangeBar::OnUndo(CTextEditView* view)
{
    if (!view->Calls().CanUndo()) {
        view->DeleteAllMarkers(kUnsaved);
        view->DeleteAllMarkers(kSaved);
        m_counts.For(view).lines.clear();
    }
    if (!view->Calls().Modify())
        TurnUnsavedIntoSaved(view);
}

void CChangeBar::OnRedo(CTextEditView* view)
{
    if (!view->Calls().Modify())
        TurnUnsavedIntoSaved(view);
}

int CChangeBar::CountOf(CTextEditView* view, int line)
{
    const Counts* counts = m_counts.Find(view);
    if (counts == nullptr)
        return 0;
    const auto it = counts->lines.find(line);
    return it != counts->lines.end() ? it->second : 0;
}
