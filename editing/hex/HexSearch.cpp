// Hex find, count and replace.
#include "editing/hex/HexSearch.h"

#include "editing/hex/HexDataType.h"
#include "editing/hex/HexEditView.h"
#include "platform/UiThread.h"
#include "platform/hexview/HexControl.h"

#include <algorithm>
#include <optional>
#include <vector>

using Platform::CallOnUi;
using Platform::HexControl;

namespace {

// The quiet flag of a replace, raised for its whole run.
class ReplaceRunningScope {
public:
    // A plain flag, not a counter: scopes must not nest, or the end of the inner one would lower
    // it for the outer. Copying is deleted for the same reason, as the copy's destructor would
    // lower it early.
    ReplaceRunningScope() { CHexEditView::ReplaceRunning = true; }
    ~ReplaceRunningScope() { CHexEditView::ReplaceRunning = false; }
    ReplaceRunningScope(const ReplaceRunningScope&) = delete;
    ReplaceRunningScope& operator=(const ReplaceRunningScope&) = delete;
};

// A snapshot of the control. A default one has live false and zeros, which is how callers notice
// that the control could not be read.
struct ControlPlace {
    bool live = false;
    quint64 cursor = 0;
    quint64 selStart = 0;
    quint64 selEnd = 0;
    quint64 length = 0;
};

// An offset after `count` replacements before it, each changing the length from `from` to `to`.
quint64 Shifted(quint64 offset, quint64 count, quint64 from, quint64 to)
{
    // Growing and shrinking are split because the difference is unsigned and would wrap. Three
    // replacements from 4 bytes to 2 before offset 100 move it to 94.
    return to >= from ? offset + count * (to - from) : offset - count * (from - to);
}

ControlPlace PlaceOf(const QPointer<HexControl>& control)
{
    // Read in one call on the UI thread, so the cursor, selection and length belong to the same
    // moment.
    return CallOnUi(control, [](HexControl& c) {
        return ControlPlace{true, c.GetCursorPos(), c.GetSelStart(), c.GetSelEnd(), c.GetFileLength()};
    });
}

} // namespace

HexSearchState& HexSearchState::Global()
{
    static HexSearchState state;
    return state;
}

bool HexSearchState::ParseFindText(const QString& text)
{
    // The text is kept, cut to the limit, even when parsing fails, while the pattern keeps its
    // earlier bytes. The data type must be set before this call because it decides how the text is
    // read.
    findText = text.left(kMaxTextLength);
    QByteArray bytes;
    if (findText.isEmpty() || !HexData::TextToBytes(findText, dataType, bytes, HexData::kMaxPatternBytes) || bytes.isEmpty())
        return false;
    pattern = bytes;
    return true;
}

bool HexSearchState::ParseReplaceText(const QString& text)
{
    replaceText = text.left(kMaxTextLength);
    // Cleared first so that an empty text succeeds with no bytes; a replace then deletes each
    // match.
    replacement.clear();
    return replaceText.isEmpty() || HexData::TextToBytes(replaceText, dataType, replacement, HexData::kMaxPatternBytes);
}

QString HexSearchState::NotFoundMessage() const
{
    if (pattern.size() <= kMessagePatternBytes)
        return QStringLiteral("Search string \"%1\" not found!").arg(findText);
    return QStringLiteral("Search string \"%1 ...\" not found!").arg(findText.left(kMessagePatternBytes));
}

CHexSearch::CHexSearch(HexSearchState& state, const QPointer<HexControl>& control)
    : m_state(state), m_control(control)
{
}

bool CHexSearch::Run(HexOperation operation)
{
    m_state.message.clear();
    // Reset once per run, not per search, so a cancel holds through all searches of the operation.
    m_cancelled = false;
    if (m_state.pattern.isEmpty())
        return false;
    const QString searching = QStringLiteral("Searching...");
    switch (operation) {
    case HexOperation::FindForward:
    case HexOperation::FindBackward:
        if (m_caption)
            m_caption(searching);
        return operation == HexOperation::FindForward ? FindForward(true) : FindBackward(true);
    case HexOperation::Replace:
    case HexOperation::ReplaceAll: {
        if (m_caption)
            m_caption(QStringLiteral("Replacing..."));
        // A replacement of another length cannot overwrite: insert mode for the run.
        const auto insertWas = CallOnUi(m_control, [this](HexControl& c) {
            // Carries three answers in one number: -1 read-only, 0 overwrite, 1 insert. An empty
            // optional means that the control is gone. The mode is changed only from 0, so the
            // early return below has nothing to restore.
            const int was = c.IsReadOnly() ? -1 : int(c.GetInsertMode());
            if (was == 0 && m_state.replacement.size() != m_state.pattern.size())
                c.SetInsertMode(true);
            return std::optional<int>(was);
        });
        if (!insertWas || *insertWas < 0)
            return false;
        // Lives until the return, so the flag is still raised while the insert mode is put back.
        ReplaceRunningScope quiet;
        // ReplaceOne also counts as done when it has only selected the next match, while
        // ReplaceAll needs at least one write.
        const bool done = operation == HexOperation::Replace ? ReplaceOne() : ReplaceAll() > 0;
        CallOnUi(m_control, [was = *insertWas](HexControl& c) { c.SetInsertMode(was != 0); });
        return done;
    }
    case HexOperation::Count:
        if (m_caption)
            m_caption(searching);
        return CountMatches() > 0;
    }
    return false;
}

const Platform::HexDocument* CHexSearch::Document() const
{
    return CallOnUi(m_control, [](HexControl& c) { return &c.Document(); });
}

bool CHexSearch::Search(const Platform::HexDocument* doc, quint64 from, quint64 limit, bool backward, quint64& found)
{
    if (doc == nullptr)
        return false;
    // Kept in the caller's order, not sorted, so that the percentage runs from the start of the
    // search in either direction.
    m_range = {from, limit};
    CHexEditView::SearchStart = from;
    CHexEditView::SearchEnd = limit;
    const Platform::HexDocument::Progress progress = [this](quint64 offset) {
        // Once raised, the flag stays up: a wrapped pass started after a cancelled first pass
        // stops at its first progress call.
        if (m_progress && m_progress(HexSearchPercent(offset, m_range.start, m_range.end)))
            m_cancelled = true;
        return m_cancelled;
    };
    const quint64 lo = std::min(from, limit);
    const quint64 hi = std::max(from, limit);
    // Find gets the lower bound first going forward and the higher one first going backward,
    // whichever way round the caller gave them.
    return doc->Find(m_state.pattern, backward ? hi : lo, backward ? lo : hi, backward, !m_state.FoldsCase(), found,
                     progress);
}

CHexSearch::Range CHexSearch::WholeRange()
{
    // When the control is gone the snapshot is all zeros, so the range is empty and the loops of
    // ReplaceAll and CountMatches end at once.
    const ControlPlace place = PlaceOf(m_control);
    if (m_state.inSelection)
        return {place.selStart, place.selEnd};
    return {0, place.length};
}

void CHexSearch::SelectMatch(quint64 match, bool backward)
{
    const auto length = static_cast<quint64>(m_state.pattern.size());
    CallOnUi(m_control, [match, length, backward](HexControl& c) {
        if (backward) {
            // The cursor at the match's start, so the next search backward starts before it.
            c.SetCursorPos(match + length);
            c.SetSelEnd(match);
        } else {
            c.SetSel(match, length);
        }
        c.ShowHexCursor();
        c.viewport()->update();
        c.PostNotify(HexControl::NotifyCursorMoved);
    });
}

void CHexSearch::ReportNotFound(bool report)
{
    CallOnUi(m_control, [](HexControl& c) { c.viewport()->update(); });
    if (report)
        m_state.message = m_state.NotFoundMessage();
}

bool CHexSearch::FindForward(bool report)
{
    const ControlPlace place = PlaceOf(m_control);
    if (!place.live)
        return false;
    // Within a selection the range is the whole selection and the cursor is ignored. Otherwise a
    // selection, usually the last match, moves the start to its end, so the next search does not
    // find it again.
    quint64 start = place.cursor;
    quint64 end = place.length;
    if (m_state.inSelection) {
        start = place.selStart;
        end = place.selEnd;
    } else if (place.selEnd > place.selStart) {
        start = place.selEnd;
    }
    const Platform::HexDocument* doc = Document();
    quint64 found = 0;
    bool ok = Search(doc, start, end, false, found);
    // A start of 0 needs no second pass, since the first one has covered all the data.
    if (!ok && m_state.wrapAround && !m_state.inSelection && start > 0) {
        // The wrapped pass also takes a match that straddles the old start.
        const quint64 limit = std::min(place.length, start + quint64(m_state.pattern.size()) - 1);
        // With start 100 and a 4-byte pattern the limit is 103: a match at 99 fits, while one at
        // 100 does not and was already covered by the first pass.
        ok = Search(doc, 0, limit, false, found);
    }
    if (!ok) {
        ReportNotFound(report);
        return false;
    }
    SelectMatch(found, false);
    return true;
}

bool CHexSearch::FindBackward(bool report)
{
    const ControlPlace place = PlaceOf(m_control);
    if (!place.live)
        return false;
    // The mirror of FindForward: from the selection's start down to 0, or from its end down to its
    // start when searching in the selection.
    quint64 start = place.cursor;
    quint64 limit = 0;
    if (m_state.inSelection) {
        start = place.selEnd;
        limit = place.selStart;
    } else if (place.selEnd > place.selStart) {
        start = place.selStart;
    }
    const Platform::HexDocument* doc = Document();
    quint64 found = 0;
    bool ok = Search(doc, start, limit, true, found);
    if (!ok && m_state.wrapAround && !m_state.inSelection) {
        const auto overlap = quint64(m_state.pattern.size()) - 1;
        // The limit reaches below the old start by the pattern's length less one, for matches that
        // straddle it. With start 100 and 4 bytes it is 97; near the beginning it stops at 0
        // instead of wrapping.
        ok = Search(doc, place.length, start > overlap ? start - overlap : 0, true, found);
    }
    if (!ok) {
        ReportNotFound(report);
        return false;
    }
    SelectMatch(found, true);
    return true;
}

bool CHexSearch::ReplaceOne()
{
    const ControlPlace noted = PlaceOf(m_control);
    if (!noted.live)
        return false;
    const bool backward = m_state.backward;
    if (!m_state.inSelection) {
        // The search starts at the noted selection, so a selected match is found again.
        CallOnUi(m_control, [&noted, backward](HexControl& c) { c.SetCursorPos(backward ? noted.selEnd : noted.selStart); });
    }
    if (!(backward ? FindBackward(true) : FindForward(true)))
        return false;
    const ControlPlace match = PlaceOf(m_control);
    // Writes only when the match found is exactly what was selected before the call. Otherwise the
    // match is just selected, so the user sees it first and the next call replaces it.
    if (match.selStart == noted.selStart && match.selEnd == noted.selEnd) {
        const std::vector<quint64> matches{match.selStart};
        ReplaceMatches(matches);
        // Going forward the cursor passes the new bytes, so they are not searched: a match at 10
        // replaced by 2 bytes continues from 12. Going backward it stays at 10.
        const quint64 after = backward ? match.selStart : match.selStart + quint64(m_state.replacement.size());
        CallOnUi(m_control, [after](HexControl& c) { c.SetCursorPos(after); });
        // Failing here only sets the message; the result stays true because the replacement has
        // been made.
        if (!(backward ? FindBackward(false) : FindForward(false)))
            m_state.message = m_state.NotFoundMessage();
    }
    CallOnUi(m_control, [](HexControl& c) {
        c.PostNotify(HexControl::NotifyCursorMoved);
        c.viewport()->update();
    });
    return true;
}

int CHexSearch::ReplaceMatches(const std::vector<quint64>& matches)
{
    const QByteArray replacement = m_state.replacement;
    const auto patternLength = static_cast<quint64>(m_state.pattern.size());
    // Expects offsets in ascending order that do not overlap and fit the data as it stands. The
    // whole batch is written in one call on the UI thread.
    return CallOnUi(m_control, [&matches, &replacement, patternLength](HexControl& c) {
        int written = 0;
        // Last first: the offsets before each write stay valid.
        for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
            // In insert mode the old bytes are erased and the new ones put in their place. In
            // overwrite mode SetData alone is enough, because Run leaves that mode on only when
            // both lengths are equal.
            if (c.GetInsertMode()) {
                if (!c.Erase(*it, patternLength))
                    break;
                c.SetUserData(1);
            }
            // An empty replacement has nothing to write; the erase alone counts as one
            // replacement.
            if (!replacement.isEmpty() && !c.SetData(*it, replacement))
                break;
            ++written;
        }
        return written;
    });
}

int CHexSearch::ReplaceAll()
{
    // Changes the shared state, so later single replaces go forward as well.
    m_state.backward = false;
    Range range = WholeRange();
    const auto patternLength = static_cast<quint64>(m_state.pattern.size());
    const auto replacementLength = static_cast<quint64>(m_state.replacement.size());
    int count = 0;
    quint64 position = range.start;
    quint64 lastEnd = 0;
    bool cancelled = false;
    while (!cancelled) {
        // A batch of matches in the data as it stands, then one call to write them.
        std::vector<quint64> batch;
        const Platform::HexDocument* doc = Document();
        quint64 at = position;
        quint64 found = 0;
        while (static_cast<int>(batch.size()) < m_batch && at < range.end) {
            if (!Search(doc, at, range.end, false, found)) {
                // A cancel ends the outer loop, but the matches already collected in this batch
                // are still written.
                cancelled = m_cancelled;
                break;
            }
            batch.push_back(found);
            // Steps over the whole match, so matches never overlap, which ReplaceMatches relies
            // on.
            at = found + patternLength;
        }
        if (batch.empty())
            break;
        const int written = ReplaceMatches(batch);
        count += written;
        // A partial write leaves the offsets worked out below untrue, so the run stops with the
        // count reached so far.
        if (written < static_cast<int>(batch.size()))
            break;
        // The data after each replacement is searched on, never the replacement itself.
        const auto n = static_cast<quint64>(batch.size());
        // Turns the last match's offset into its place after the writes. With matches at 10, 20
        // and 30 and 4 bytes replaced by 6, the last one moves to 34 and ends at 40; a range end
        // of 100 becomes 106.
        lastEnd = Shifted(batch.back(), n - 1, patternLength, replacementLength) + replacementLength;
        position = lastEnd;
        range.end = Shifted(range.end, n, patternLength, replacementLength);
        // A batch that is not full means that the search ran out of matches or was cancelled.
        if (static_cast<int>(batch.size()) < m_batch)
            break;
    }
    m_state.message = QStringLiteral("%1 occurrences replaced.").arg(count);
    CallOnUi(m_control, [count, lastEnd](HexControl& c) {
        if (count > 0)
            c.SetCursorPos(lastEnd);
        c.viewport()->update();
        c.PostNotify(HexControl::NotifyCursorMoved);
    });
    return count;
}

int CHexSearch::CountMatches()
{
    const Range range = WholeRange();
    const auto patternLength = static_cast<quint64>(m_state.pattern.size());
    const Platform::HexDocument* doc = Document();
    int count = 0;
    quint64 at = range.start;
    quint64 found = 0;
    // Counts without overlap, as ReplaceAll does: three equal bytes hold a pattern of two of them
    // once. A missing document makes Search return false, which ends the loop with 0, and a
    // cancelled count reports what it had found.
    while (at < range.end && Search(doc, at, range.end, false, found)) {
        ++count;
        at = found + patternLength;
    }
    m_state.message = QStringLiteral("%1 occurrences found!").arg(count);
    return count;
}
