// Minimal-span replacement of a block in a view, with its markers moved line by line.
#include "editing/tools/TextBlockEdit.h"

#include "core/textview/BookmarkUndo.h"
#include "core/textview/TextEditView.h"
#include "platform/LongWriteTurn.h"
#include "platform/UiThread.h"

#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace TextBlockEdit {

namespace {

struct LineMarks {
    sptr_t line;
    unsigned mask;
};

constexpr unsigned kBookmarkBit = 1u << TextViewIds::MarkerBookmark;

int s_turnMs = 100;

// Holds the paints of the view written while a long write turns the event loop: each would lay out and style
// text half written, and every marker and line changed would add to the region waiting to be painted, a few
// hundred milliseconds a turn at a million lines. Held on the view, not on its text area: the text area's own
// hold, until a line made too long is broken for reading, stays when this one ends.
class PaintsHeld {
public:
    explicit PaintsHeld(QWidget* view) : m_view(view) { view->setUpdatesEnabled(false); }
    ~PaintsHeld()
    {
        if (m_view != nullptr)
            m_view->setUpdatesEnabled(true);
    }
    PaintsHeld(const PaintsHeld&) = delete;
    PaintsHeld& operator=(const PaintsHeld&) = delete;

private:
    QPointer<QWidget> m_view;
};

// A long write lets the window's event loop turn between its steps, about every 100 ms: the rest of the window
// paints, timers run, the window answers; input waits until the write is done, and so does the work that
// would change the document (Platform::RunOrHoldForLongWrite), so nothing meets the change half written.
class Turns {
public:
    explicit Turns(CTextEditView& view) : m_view(view) { m_since.start(); }
    void Maybe()
    {
        if (m_since.elapsed() < s_turnMs)
            return;
        if (m_paints == nullptr && m_view.updatesEnabled())
            m_paints = std::make_unique<PaintsHeld>(&m_view);
        Platform::TurnDuringLongWrite();
        m_since.restart();
    }

private:
    CTextEditView& m_view;
    QElapsedTimer m_since;
    Platform::LongWrite m_write;
    std::unique_ptr<PaintsHeld> m_paints;
};

// Takes the markers off the lines [first, last] and returns them; bookmarks leave through the view
// so the bookmark count and list follow.
std::vector<LineMarks> TakeMarkers(CTextEditView& view, sptr_t first, sptr_t last, Turns& turns)
{
    std::vector<LineMarks> marks;
    for (sptr_t line = view.Calls().MarkerNext(first, -1); line >= 0 && line <= last;
         line = view.Calls().MarkerNext(line + 1, -1)) {
        const auto mask = view.Calls().MarkerGet(line);
        marks.push_back({line, mask});
        if ((marks.size() & 0xFFF) == 0)
            turns.Maybe();
    }
    std::vector<sptr_t> bookmarked;
    for (const LineMarks& mark : marks) {
        if ((mark.mask & kBookmarkBit) != 0)
            bookmarked.push_back(mark.line);
    }
    view.DeleteBookmarks(bookmarked);
    // What is left is taken at once: copies that deleted lines gathered on a line would go one pass over them
    // each, one at a time.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        view.Calls().MarkerDelete(marks[i].line, -1);
        if ((i & 0xFFF) == 0xFFF)
            turns.Maybe();
    }
    return marks;
}

// Puts the markers back on their new lines; bookmarks as one batch that the bookmark list hears of once.
void PutMarkers(CTextEditView& view, const std::vector<LineMarks>& marks, const Block& block,
                const std::vector<long long>& newLineOf, Turns& turns)
{
    std::vector<sptr_t> bookmarked;
    std::size_t put = 0;
    for (const LineMarks& mark : marks) {
        if ((++put & 0xFFF) == 0)
            turns.Maybe();
        sptr_t line = mark.line;
        if (!newLineOf.empty()) {
            const auto index = static_cast<std::size_t>(mark.line - block.firstLine);
            if (index >= newLineOf.size() || newLineOf[index] < 0)
                continue;
            line = block.firstLine + static_cast<sptr_t>(newLineOf[index]);
        }
        if ((mark.mask & ~kBookmarkBit) != 0)
            view.Calls().MarkerAddSet(line, mark.mask & ~kBookmarkBit);
        if ((mark.mask & kBookmarkBit) != 0)
            bookmarked.push_back(line);
    }
    if (bookmarked.empty())
        return;
    view.AddMarkers(bookmarked, TextViewIds::MarkerBookmark);
    view.AnnounceBookmarks();
}

std::vector<std::size_t> PieceLengths(std::string_view text)
{
    std::vector<std::size_t> lengths;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = PieceEnd(text, from);
        lengths.push_back(end - from);
        from = end;
    }
    return lengths;
}

// A long write is styled as it goes, up to the lines shown: otherwise the styling of the lines shown, in a turn
// or in the first paint after the write, styles everything from the start of the write in one go (a few
// hundred milliseconds for a million lines of code).
void StyleWritten(CTextEditView& view, sptr_t written)
{
    const ScintillaCalls calls = view.Calls();
    const sptr_t lastShown = calls.DocLineFromVisible(calls.FirstVisibleLine() + calls.LinesOnScreen());
    const sptr_t shownEnd = lastShown + 1 < calls.LineCount() ? view.PositionFromLine(lastShown + 1) : calls.Length();
    calls.EnsureStyledTo(std::min(written, shownEnd));
}

// Replaces the bytes from start on, whose pieces have the given lengths, by text, one piece of each at a
// time: the gap of the document's buffer then always has room, no copy of the whole document is made,
// and the undo records stay small. The document ends up the same as after one replacement.
void ReplacePieces(CTextEditView& view, sptr_t start, const std::vector<std::size_t>& removed, std::string_view text,
                   Turns& turns)
{
    QuietModifications quiet(view);
    view.BeginUndoAction();
    std::size_t piece = 0;
    std::size_t from = 0;
    while (piece < removed.size() || from < text.size()) {
        const std::size_t remove = piece < removed.size() ? removed[piece] : 0;
        const std::size_t end = PieceEnd(text, from);
        const sptr_t length = static_cast<sptr_t>(remove);
        view.Calls().SetTargetRange({start, start + length});
        view.Calls().ReplaceTarget(QByteArrayView(text.data() + from, static_cast<qsizetype>(end - from)));
        start += static_cast<sptr_t>(end - from);
        from = end;
        ++piece;
        if (piece > 1 || from < text.size())
            StyleWritten(view, start);
        turns.Maybe();
    }
    view.EndUndoAction();
}

// Runs replace, an edit of the lines [firstLine, lastLine] of block, as one undo action: their markers go to
// the lines newLineOf gives (empty: each stays on its line), and an Undo or Redo of it puts the bookmarks of
// the block back where they were before or after it. lastBefore and lastAfter() end the lines recorded.
void MoveMarkers(CTextEditView& view, const Block& block, sptr_t firstLine, sptr_t lastLine, sptr_t lastBefore,
                 const std::function<sptr_t()>& lastAfter, const std::vector<long long>& newLineOf,
                 Turns& turns, const std::function<void()>& replace)
{
    view.BeginUndoAction();
    BookmarkUndo::Rewrite rewrite(view, block.firstLine, lastBefore);
    const std::vector<LineMarks> marks = TakeMarkers(view, firstLine, lastLine, turns);
    replace();
    PutMarkers(view, marks, block, newLineOf, turns);
    rewrite.Done(lastAfter());
    view.EndUndoAction();
}

} // namespace

std::size_t PieceEnd(std::string_view text, std::size_t from)
{
    if (from + kPieceBytes >= text.size())
        return text.size();
    const std::size_t searched = std::min(kPieceBytes, text.size() - from - kPieceBytes);
    if (const void* lf = std::memchr(text.data() + from + kPieceBytes, '\n', searched))
        return static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
    if (from + kPieceBytes + searched >= text.size())
        return text.size();
    // A longer line (the one a join makes) is cut inside, at the start of a character.
    std::size_t end = from + kPieceBytes;
    while (end > from + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

void SetTurnInterval(int ms)
{
    s_turnMs = ms;
}

std::string_view Bytes(CTextEditView& view, sptr_t start, sptr_t end)
{
    const sptr_t length = view.GetLength();
    start = std::clamp<sptr_t>(start, 0, length);
    end = std::clamp<sptr_t>(end, start, length);
    if (end == start)
        return {};
    const char* data = view.Calls().RangePointer(start, end - start);
    return data != nullptr ? std::string_view(data, static_cast<std::size_t>(end - start)) : std::string_view();
}

Block LinesBlock(CTextEditView& view, sptr_t firstLine, sptr_t lastLine, bool withLastEol)
{
    Block block;
    block.firstLine = firstLine;
    block.start = view.PositionFromLine(firstLine);
    block.end = withLastEol && lastLine + 1 < view.GetLineCount() ? view.PositionFromLine(lastLine + 1)
                                                                  : view.LineEndPosition(lastLine);
    return block;
}

sptr_t Replace(CTextEditView& view, const Block& block, std::string_view text, const std::vector<long long>& newLineOf)
{
    const std::string_view old = Bytes(view, block.start, block.end);
    const std::size_t common = std::min(old.size(), text.size());
    std::size_t prefix = 0;
    while (prefix < common && old[prefix] == text[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < common - prefix && old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix])
        ++suffix;
    if (prefix == old.size() && prefix == text.size())
        return 0;
    const sptr_t spanStart = block.start + static_cast<sptr_t>(prefix);
    const sptr_t spanEnd = block.start + static_cast<sptr_t>(old.size() - suffix);
    const std::string_view inserted = text.substr(prefix, text.size() - prefix - suffix);
    const sptr_t firstLine = view.LineFromPosition(spanStart);
    const sptr_t lastLine = view.LineFromPosition(spanEnd);
    const bool linesMove = firstLine != lastLine ||
                           (!inserted.empty() && (std::memchr(inserted.data(), '\n', inserted.size()) != nullptr ||
                                                  std::memchr(inserted.data(), '\r', inserted.size()) != nullptr));
    Turns turns(view);
    const auto replace = [&] {
        ReplacePieces(view, spanStart, PieceLengths(old.substr(prefix, old.size() - prefix - suffix)), inserted, turns);
    };
    if (!linesMove) {
        replace();
    } else {
        // The block's last line and the one after it: a deletion that an Undo makes can leave a marker there.
        const sptr_t lastBefore = view.LineFromPosition(block.end) + 1;
        const auto lastAfter = [&view, &block, &text] {
            return view.LineFromPosition(block.start + static_cast<sptr_t>(text.size())) + 1;
        };
        MoveMarkers(view, block, firstLine, lastLine, lastBefore, lastAfter, newLineOf, turns, replace);
    }
    return static_cast<sptr_t>(text.size()) - static_cast<sptr_t>(old.size());
}

void EditKeepingLines(CTextEditView& view, sptr_t firstLine, sptr_t lastLine, const std::function<void()>& edit)
{
    const Block block{view.PositionFromLine(firstLine), view.LineEndPosition(lastLine), firstLine};
    const auto last = [lastLine] { return lastLine; };
    Turns turns(view);
    MoveMarkers(view, block, firstLine, lastLine, lastLine, last, {}, turns, [&edit, &view] {
        QuietModifications quiet(view);
        edit();
    });
}

} // namespace TextBlockEdit
