// Text view markers and bookmarks (kept with the undo history of rewrites too), brackets and indicators.
#include "core/textview/TextEditView.h"

#include "core/document/BookmarkTable.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/BookmarkUndo.h"
#include "core/textview/UndoSteps.h"
#include "core/util/Log.h"
#include "core/settings/SettingsTextView.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

bool IsBracket(char c)
{
    return c != '\0' && std::strchr("[](){}", c) != nullptr;
}

void NotifyBookmarks(CDocument* doc, int code, sptr_t arg = 0)
{
    Services::Frame().NotifyPanel(PanelBookmarkList, code, doc, arg);
}

void ShiftBookmarkCount(CDocument& doc, int delta)
{
    doc.SetBookmarkCount(doc.GetBookmarkCount() + delta);
}

} // namespace

// ---- markers and bookmarks ---------------------------------------------------------------------------

bool CTextEditView::HasMarker(sptr_t line, int marker)
{
    if (line < 0)
        line = GetCurrentLine();
    return (Calls().MarkerGet(line) & (sptr_t{1} << marker)) != 0;
}

void CTextEditView::AddMarker(sptr_t line, int marker)
{
    // A bookmark marks a line of the file: in a text broken for reading, beside its first piece.
    if (marker == TextViewIds::MarkerBookmark)
        line = FirstPieceOf(line);
    if (HasMarker(line, marker))
        return;
    const sptr_t handle = Calls().MarkerAdd(line, marker);
    if (marker == TextViewIds::MarkerBookmark && GetDocument() != nullptr) {
        ShiftBookmarkCount(*GetDocument(), 1);
        NotifyBookmarks(GetDocument(), NotifyBookmarkAdded, handle);
        BookmarkTable::Instance().SetLine(GetDocument(), handle, line);
    }
}

void CTextEditView::AddMarkers(const std::vector<sptr_t>& lines, int marker)
{
    const int mask = Calls().ModEventMask();
    Calls().SetModEventMask(mask & ~SC_MOD_CHANGEMARKER);
    // Without the marker anywhere before, lines in rising order cannot hold it yet: no need to ask each one.
    const bool none = Calls().MarkerNext(0, sptr_t{1} << marker) < 0;
    const bool bookmarks = marker == TextViewIds::MarkerBookmark && GetDocument() != nullptr;
    std::vector<sptr_t> handles;
    std::vector<sptr_t> handleLines;
    sptr_t first = -1;
    sptr_t last = -1;
    for (sptr_t line : lines) {
        if (marker == TextViewIds::MarkerBookmark)
            line = FirstPieceOf(line);
        const bool known = none && line > last;
        last = std::max(last, line);
        if (!known && HasMarker(line, marker))
            continue;
        const sptr_t handle = Calls().MarkerAdd(line, marker);
        first = first < 0 ? line : first;
        if (bookmarks) {
            handles.push_back(handle);
            handleLines.push_back(line);
        }
    }
    Calls().SetModEventMask(mask);
    // The table takes the new bookmarks at once; the caller tells the list once it is done.
    if (!handles.empty()) {
        ShiftBookmarkCount(*GetDocument(), static_cast<int>(handles.size()));
        BookmarkTable::Instance().Add(GetDocument(), handles, handleLines);
    }
    if (first >= 0 && (mask & SC_MOD_CHANGEMARKER) != 0)
        emit SCN_MODIFIED(static_cast<int>(PositionFromLine(first)), SC_MOD_CHANGEMARKER, nullptr, 0, 0,
                          static_cast<int>(first), 0, 0, 0, 0);
}

void CTextEditView::AnnounceBookmarks()
{
    if (GetDocument() != nullptr)
        NotifyBookmarks(GetDocument(), NotifyBookmarksChanged);
}

void CTextEditView::DeleteMarker(sptr_t line, int marker, bool all)
{
    if (line < 0)
        line = GetCurrentLine();
    // Lines removed by a deletion leave every copy of their markers on the line they join, and Scintilla
    // deletes a copy by a pass over all of them: one at a time, many copies cost their number squared.
    // Without a bookmark on the line (whose copies are counted and listed), the line is cleared at once and
    // given back its other markers, one copy each.
    const unsigned bit = 1u << marker;
    const unsigned bookmarkBit = 1u << TextViewIds::MarkerBookmark;
    if (all && marker != TextViewIds::MarkerBookmark) {
        const unsigned mask = Calls().MarkerGet(line);
        if ((mask & bit) == 0)
            return;
        if ((mask & bookmarkBit) == 0) {
            Calls().MarkerDelete(line, -1);
            if ((mask & ~bit) != 0)
                Calls().MarkerAddSet(line, mask & ~bit);
            return;
        }
    }
    if (marker != TextViewIds::MarkerBookmark) {
        while (HasMarker(line, marker)) {
            Calls().MarkerDelete(line, marker);
            if (!all)
                break;
        }
        return;
    }
    // A bookmarked line loses every copy of its bookmark at once, with one notice: a copy left behind would keep
    // the line bookmarked, or go on to another line with the text. In a text broken for reading that is every
    // piece of the file's line.
    const std::vector<sptr_t> pieces = BookmarkedPieces(line);
    int removed = 0;
    for (const sptr_t piece : pieces)
        removed += ClearBookmarkCopies(piece);
    if (removed > 0 && GetDocument() != nullptr) {
        BookmarkTable::Instance().LoseLines(GetDocument(), pieces);
        NotifyBookmarks(GetDocument(), NotifyBookmarksChanged);
    }
}

std::vector<sptr_t> CTextEditView::BookmarkedPieces(sptr_t line)
{
    const ScintillaCalls calls = Calls();
    const sptr_t mask = sptr_t{1} << TextViewIds::MarkerBookmark;
    const sptr_t first = FirstPieceOf(line);
    const sptr_t last = LastPieceOf(line);
    std::vector<sptr_t> pieces;
    // A line of one piece is asked alone: a search for the next bookmark may walk every line after it.
    if (first == last) {
        if (HasMarker(first, TextViewIds::MarkerBookmark))
            pieces.push_back(first);
        return pieces;
    }
    for (sptr_t piece = calls.MarkerNext(first, mask); piece >= 0 && piece <= last; piece = calls.MarkerNext(piece + 1, mask))
        pieces.push_back(piece);
    return pieces;
}

int CTextEditView::ClearBookmarkCopies(sptr_t line)
{
    constexpr int bookmark = TextViewIds::MarkerBookmark;
    const ScintillaCalls calls = Calls();
    const int mask = calls.ModEventMask();
    calls.SetModEventMask(mask & ~SC_MOD_CHANGEMARKER);
    int removed = 0;
    while (HasMarker(line, bookmark)) {
        calls.MarkerDelete(line, bookmark);
        ++removed;
    }
    calls.SetModEventMask(mask);
    if (removed > 0 && (mask & SC_MOD_CHANGEMARKER) != 0)
        emit SCN_MODIFIED(static_cast<int>(PositionFromLine(line)), SC_MOD_CHANGEMARKER, nullptr, 0, 0,
                          static_cast<int>(line), 0, 0, 0, 0);
    if (removed > 0 && GetDocument() != nullptr)
        ShiftBookmarkCount(*GetDocument(), -removed);
    return removed;
}

void CTextEditView::CountBookmarksJoining(const SCNotification& scn)
{
    // Markers belong to the document: its first view looks after them.
    m_bookmarksJoining = 0;
    if (GetDocument() != nullptr && (GetDocument()->GetTextView(0) != this || GetDocument()->GetBookmarkCount() == 0))
        return;
    const sptr_t first = LineFromPosition(scn.position);
    const sptr_t last = LineFromPosition(scn.position + scn.length);
    const ScintillaCalls calls = Calls();
    const sptr_t mask = sptr_t{1} << TextViewIds::MarkerBookmark;
    for (sptr_t line = calls.MarkerNext(first, mask); line >= 0 && line <= last && last > first;
         line = calls.MarkerNext(line + 1, mask))
        ++m_bookmarksJoining;
}

void CTextEditView::KeepOneBookmarkOnJoinedLine(sptr_t line)
{
    const int joined = std::exchange(m_bookmarksJoining, 0);
    if (joined < 2)
        return;
    // Every marker of the line goes in one pass and one of each comes back: no walk over the copies.
    constexpr int bookmark = TextViewIds::MarkerBookmark;
    const ScintillaCalls calls = Calls();
    const int eventMask = calls.ModEventMask();
    calls.SetModEventMask(eventMask & ~SC_MOD_CHANGEMARKER);
    const unsigned markers = calls.MarkerGet(line);
    calls.MarkerDelete(line, -1);
    calls.MarkerAddSet(line, markers & ~(1u << bookmark));
    const sptr_t handle = calls.MarkerAdd(line, bookmark);
    calls.SetModEventMask(eventMask);
    if ((eventMask & SC_MOD_CHANGEMARKER) != 0)
        emit SCN_MODIFIED(static_cast<int>(PositionFromLine(line)), SC_MOD_CHANGEMARKER, nullptr, 0, 0,
                          static_cast<int>(line), 0, 0, 0, 0);
    if (GetDocument() == nullptr)
        return;
    ShiftBookmarkCount(*GetDocument(), 1 - joined);
    BookmarkTable::Instance().LoseLine(GetDocument(), line);
    BookmarkTable::Instance().Add(GetDocument(), {handle}, {line});
    NotifyBookmarks(GetDocument(), NotifyBookmarksChanged);
}

void CTextEditView::DeleteBookmarks(const std::vector<sptr_t>& lines)
{
    int removed = 0;
    for (const sptr_t line : lines)
        removed += ClearBookmarkCopies(line);
    if (removed == 0 || GetDocument() == nullptr)
        return;
    BookmarkTable::Instance().LoseLines(GetDocument(), lines);
    NotifyBookmarks(GetDocument(), NotifyBookmarksChanged);
}

void CTextEditView::DeleteAllMarkers(int marker)
{
    Calls().MarkerDeleteAll(marker);
    if (marker == TextViewIds::MarkerBookmark && GetDocument() != nullptr) {
        GetDocument()->SetBookmarkCount(0);
        NotifyBookmarks(GetDocument(), NotifyForgetBookmarks);
    }
}

void CTextEditView::SetBookmarksOfLines(sptr_t first, sptr_t last, const std::vector<sptr_t>& lines)
{
    constexpr int bookmark = TextViewIds::MarkerBookmark;
    const ScintillaCalls calls = Calls();
    const sptr_t mask = sptr_t{1} << bookmark;
    // A line can hold a bookmark twice, gathered there by deleted lines: every one goes, the wanted come back.
    std::vector<sptr_t> held;
    for (sptr_t line = calls.MarkerNext(first, mask); line >= 0 && line <= last; line = calls.MarkerNext(line + 1, mask))
        held.push_back(line);
    int removed = 0;
    for (const sptr_t line : held)
        removed += ClearBookmarkCopies(line);
    if (GetDocument() != nullptr)
        BookmarkTable::Instance().LoseLines(GetDocument(), held);
    AddMarkers(lines, bookmark);
    if (removed > 0 || !lines.empty())
        AnnounceBookmarks();
}

void CTextEditView::ToggleMarker(sptr_t line, int marker)
{
    if (line < 0)
        line = GetCurrentLine();
    const bool held = marker == TextViewIds::MarkerBookmark ? !BookmarkedPieces(line).empty() : HasMarker(line, marker);
    if (held)
        DeleteMarker(line, marker, true);
    else
        AddMarker(line, marker);
    if (marker == TextViewIds::MarkerBookmark)
        NotifyBookmarks(GetDocument(), NotifyBookmarksChanged);
}

void CTextEditView::InvertBookmarks()
{
    // One pass and one notice at the end: the open list read every bookmark again at each one removed. A line
    // that held a bookmark twice, which a deletion joined, loses both. The lines are the file's: a text broken
    // for reading bookmarks the first piece of a line none of whose pieces held one.
    constexpr int bookmark = TextViewIds::MarkerBookmark;
    const sptr_t lines = GetLineCount();
    std::vector<sptr_t> absent;
    sptr_t head = -1;
    bool held = false;
    for (sptr_t line = 0; line < lines; ++line) {
        if (StartsFileLine(line)) {
            if (head >= 0 && !held)
                absent.push_back(head);
            head = line;
            held = false;
        }
        if (HasMarker(line, bookmark)) {
            held = true;
            ClearBookmarkCopies(line);
        }
    }
    if (head >= 0 && !held)
        absent.push_back(head);
    AddMarkers(absent, bookmark);
    if (GetDocument() == nullptr)
        return;
    NotifyBookmarks(GetDocument(), NotifyBookmarksChanged);
}

void CTextEditView::GotoNextMarker(bool forward, int marker)
{
    const ScintillaCalls calls = Calls();
    const sptr_t mask = sptr_t{1} << marker;
    auto search = [&calls, forward, mask](sptr_t from) {
        return forward ? calls.MarkerNext(from, mask) : calls.MarkerPrevious(from, mask);
    };
    // From the caret's line of the file to the next or previous one that is marked, at its start.
    const sptr_t current = GetCurrentLine();
    sptr_t line = search(forward ? LastPieceOf(current) + 1 : FirstPieceOf(current) - 1);
    if (line < 0)
        line = search(forward ? 0 : GetLineCount());
    if (line < 0)
        return;
    line = FirstPieceOf(line);
    calls.EnsureVisibleEnforcePolicy(line);
    calls.GotoLine(line);
}

// ---- brackets and indicators -------------------------------------------------------------------------

void CTextEditView::FindMatchingBrace(sptr_t& bracket, sptr_t& match, sptr_t position)
{
    bracket = -1;
    match = -1;
    if (position <= 0)
        position = GetCaret();
    const sptr_t length = GetLength();
    if (length > 0 && position > 0) {
        const auto before = static_cast<char>(Calls().CharacterAt(position - 1));
        const bool opening = before != '\0' && std::strchr("[({", before) != nullptr;
        if (!opening && !Calls().SelectionEmpty())
            return;
        if (IsBracket(before))
            bracket = position - 1;
    }
    if (bracket < 0 && length > 0 && position < length) {
        const auto at = static_cast<char>(Calls().CharacterAt(position));
        if (IsBracket(at))
            bracket = position;
    }
    if (bracket >= 0)
        match = Calls().BraceMatch(bracket);
}

bool CTextEditView::HighlightMatchingBrace()
{
    auto enable = [](bool on) {
        IMainFrame& frame = Services::Frame();
        frame.EnableCommand(CommandId::GoToMatchingBrace, on);
        frame.EnableCommand(CommandId::SelectBraceBlock, on);
    };
    enable(false);
    sptr_t bracket = -1;
    sptr_t match = -1;
    FindMatchingBrace(bracket, match);
    const ScintillaCalls calls = Calls();
    if (bracket < 0 || match >= 0) {
        calls.BraceHighlight(bracket, match);
        if (ViewSettings().showIndentGuid) {
            const sptr_t column = (bracket < 0) ? 0 : std::min(calls.Column(bracket), calls.Column(match));
            calls.SetHighlightGuide(column);
        }
    } else {
        calls.BraceBadLight(bracket);
        calls.SetHighlightGuide(0);
    }
    if (bracket >= 0 && match >= 0)
        enable(true);
    return bracket >= 0;
}

void CTextEditView::SelectBlock()
{
    FuncTrace trace("CTextEditView::SelectBlock", "TextEditView.cpp");
    const sptr_t caret = GetCaret();
    sptr_t bracket = -1;
    sptr_t match = -1;
    const ScintillaCalls calls = Calls();
    if (IsBracket(static_cast<char>(calls.CharacterAt(caret)))) {
        bracket = caret;
        match = calls.BraceMatch(caret);
    } else {
        const sptr_t before = calls.PositionBefore(caret);
        if (before != caret && IsBracket(static_cast<char>(calls.CharacterAt(before)))) {
            bracket = before;
            match = calls.BraceMatch(before);
        }
    }
    if (match < 0)
        return;
    if (match > bracket)
        SetSel(bracket, match + 1);
    else
        SetSel(bracket + 1, match);
}

void CTextEditView::ClearIndicator(int indicator, int scope)
{
    sptr_t start = 0;
    sptr_t end = 0;
    if (scope == 0)
        GetSelection(start, end);
    else if (scope == 1)
        GetVisibleRange(start, end);
    else
        end = GetLength();
    Calls().SetIndicatorCurrent(indicator);
    Calls().IndicatorClearRange(start, end - start);
}

bool CTextEditView::HasIndicatorAt(sptr_t position, int indicator)
{
    return (Calls().IndicatorAllOnFor(position) & (sptr_t{1} << indicator)) != 0;
}

void CTextEditView::FillIndicator(int indicator, sptr_t start, sptr_t length)
{
    const ScintillaCalls calls = Calls();
    calls.SetIndicatorCurrent(indicator);
    calls.SetIndicatorValue(indicator);
    calls.IndicatorFillRange(start, length);
}

// ---- bookmarks kept with the undo history of rewrites --------------------------------------------------

namespace BookmarkUndo {

namespace {

// The bookmarks of the lines [first, last] of the view now, as a step in the undo action under way:
// restored when an Undo passes it (undo true) or a Redo passes it (undo false).
void RecordStep(CTextEditView& view, sptr_t first, sptr_t last, bool undo)
{
    const ScintillaCalls calls = view.Calls();
    last = std::min(last, calls.LineCount() - 1);
    std::vector<sptr_t> lines;
    const sptr_t mask = sptr_t{1} << TextViewIds::MarkerBookmark;
    for (sptr_t line = calls.MarkerNext(first, mask); line >= 0 && line <= last; line = calls.MarkerNext(line + 1, mask))
        lines.push_back(line);
    UndoSteps::Add(view, [undo, first, last, lines = std::move(lines)](CTextEditView& target, bool undone) {
        if (undone == undo)
            target.SetBookmarksOfLines(first, last, lines);
    });
}

} // namespace

Rewrite::Rewrite(CTextEditView& view, sptr_t first, sptr_t lastBefore)
    : m_view(view), m_first(first), m_recording(!view.Calls().ReadOnly())
{
    if (m_recording)
        RecordStep(view, first, lastBefore, true);
}

void Rewrite::Done(sptr_t lastAfter)
{
    if (m_recording)
        RecordStep(m_view, m_first, lastAfter, false);
}

} // namespace BookmarkUndo
