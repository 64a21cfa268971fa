// The search engine bound to one text view and one FindOptions record: find, count, mark, list, select
// and replace.
#include "editing/find/TextFinder.h"

#include "controls/InformationDlg.h"
#include "controls/ProgressDlg.h"
#include "core/util/AppGlobals.h"
#include "core/settings/AppSettings.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/util/Log.h"
#include "core/search/RegexMatcher.h"
#include "core/textview/TextEditView.h"
#include "core/search/FindOptions.h"
#include "editing/find/ByteMatcher.h"
#include "editing/find/FindProgress.h"
#include "platform/UiThread.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

using Sci = QsciScintillaBase;

} // namespace

// A total of 0 or less counts as done, which also keeps the division from failing. The product is
// taken in long long before dividing, so 30000 of 120000 gives 25, and the clamp holds a done
// beyond total at 100.
int CTextFinder::Percent(sptr_t done, sptr_t total)
{
    if (total <= 0)
        return 100;
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(done) * 100 / total, 0, 100));
}

// Both pointers are borrowed, so the options record and the view must outlive their use here.
CTextFinder::CTextFinder(FindOptions* options, CTextEditView* view) : m_options(options), m_view(view)
{
    // The active view may be null too, so FindNext, SearchRange, FindAll and MarkAll each test
    // m_view before they search.
    if (!m_view)
        m_view = Services::Frame().GetActiveTextView();
    // Taken after the fallback above, so that the guarded pointer follows the view really
    // searched.
    m_liveView = m_view;
    if (m_view && m_options)
        ApplySearchFlags(*m_options);
}

CTextFinder& CTextFinder::OfView(CTextEditView& view)
{
    // The view's finder slot is typed by the interface. With no finder there, or one of another
    // class, the cast gives null and a new finder is installed below. A finder already in place
    // gets its flags sent again, because the options may have changed since its last use.
    if (auto* own = dynamic_cast<CTextFinder*>(view.GetFinder())) {
        own->ApplySearchFlags(*own->m_options);
        return *own;
    }
    auto finder = std::make_unique<CTextFinder>(&GlobalFindOptions, &view);
    // The reference is taken before the move empties the unique_ptr; the finder itself stays where
    // it is on the heap.
    CTextFinder& made = *finder;
    view.SetFinder(std::move(finder));
    return made;
}

void CTextFinder::SetOptions(FindOptions* options)
{
    m_options = options;
    if (m_view && m_options)
        ApplySearchFlags(*m_options);
}

void CTextFinder::SetLineLimits(int windowLines, int sliceLines)
{
    // At least one line each: with slices of 0 lines the boundary computed in SearchRange would
    // stay on the first line and the search would not advance.
    m_windowLines = std::max(1, windowLines);
    m_sliceLines = std::max(1, sliceLines);
}

// Scintilla keeps the search flags as state of the view, so they must be sent again whenever the
// options change. Without a view the flags are still worked out and returned.
int CTextFinder::ApplySearchFlags(const FindOptions& options)
{
    // Scintilla's regular-expression syntax (it knows \< and \>); valid patterns are run by the program's
    // own matcher, which cannot stall on a long line.
    const int flags = (options.wholeWord ? Sci::SCFIND_WHOLEWORD : 0) | (options.matchCase ? Sci::SCFIND_MATCHCASE : 0)
        | (options.regex ? Sci::SCFIND_REGEXP | Sci::SCFIND_POSIX : 0);
    if (m_view)
        m_view->Calls().SetSearchFlags(flags);
    return flags;
}

// Ends in one of three ways: a match, start -1 for none, or gaveUp, which tells callers not to
// search on. It does not switch threads itself, so SearchOnce and ReplaceOnce wrap it in CallOnUi.
// found and text are handed out because ReplaceOnce needs them to fill in the replacement.
CTextFinder::Match CTextFinder::FindTarget(const FindOptions& options, sptr_t from, sptr_t to, RegexMatcher::Match& found,
                                           RegexMatcher::Text& text, bool& own)
{
    // A text broken for reading is searched in the file's own text, the match mapped back to the view.
    CTextEditView& searched = m_view->SearchedView();
    const int flags = ApplySearchFlags(options);
    // Flags and positions belong to one view. The other view needs its own flags, and both ends of
    // the range turned into its offsets, before anything is searched there.
    if (&searched != m_view) {
        searched.Calls().SetSearchFlags(flags);
        from = m_view->FileOffsetOf(from);
        to = m_view->FileOffsetOf(to);
    }
    Match match;
    // Plain text skips RegexSearch through the short circuit, so own can be true for regular
    // expressions only.
    own = options.regex && searched.RegexSearch(options.findText.toUtf8(), options.matchCase, from, to, found, text);
    // A pattern the matcher does not take is said to be so, in the words of a folder search, and the search
    // ends: no other matcher is asked for it (Scintilla's backtracks without end on some of them).
    if (options.regex && !own) {
        // Compiled here only for its verdict and its error text. If this matcher accepts the
        // pattern although RegexSearch declined it, the code goes on to SearchInTarget below.
        if (ByteMatcher refusal; !refusal.Compile(options)) {
            match.gaveUp = true;
            Report(refusal.Error());
            return match;
        }
    }
    if (own && found.gaveUp) {
        match.gaveUp = true;
        Report(QStringLiteral("The regular expression needs too many steps on this text, so the search was stopped.\n"
                              "Back-references are costly on long lines: try a simpler expression."));
        return match;
    }
    // A negative start means no match with either matcher, and the default Match, with -1 in each
    // position, is returned.
    const sptr_t start = own ? found.start : searched.SearchInTarget(options.findText, from, to);
    if (start < 0)
        return match;
    match.start = start;
    match.end = own ? found.end : searched.Calls().TargetEnd();
    if (&searched != m_view) {
        m_view->ViewRangeOfSearched(match.start, match.end);
        // ReplaceOnce replaces the target of m_view, so the mapped match has to be set as the
        // target there; the search itself ran in the other view.
        m_view->Calls().SetTargetRange({match.start, match.end});
    }
    return match;
}

CTextFinder::Match CTextFinder::SearchOnce(sptr_t from, sptr_t to)
{
    // The options are copied before the call crosses to the UI thread, so one step works with one
    // set of values throughout.
    const FindOptions options = *m_options;
    return Platform::CallOnUi(m_liveView, [this, &options, from, to](CTextEditView&) {
        RegexMatcher::Match found;
        RegexMatcher::Text text;
        bool own = false;
        return FindTarget(options, from, to, found, text, own);
    });
}

// Searching and replacing share one UI call, so no other UI work can change the text between them
// and make the target stale.
CTextFinder::Match CTextFinder::ReplaceOnce(sptr_t from, sptr_t to)
{
    const FindOptions options = *m_options;
    return Platform::CallOnUi(m_liveView, [this, &options, from, to](CTextEditView&) {
        RegexMatcher::Match found;
        RegexMatcher::Text text;
        bool own = false;
        Match match = FindTarget(options, from, to, found, text, own);
        if (match.start < 0 || match.end == match.start)
            return match; // an empty match is not replaced
        sptr_t length = 0;
        // The program's matcher supplies its own groups, so Substitute builds the bytes from found
        // and text. Otherwise Scintilla ran the search: ReplaceTargetRE expands the groups of an
        // expression, and ReplaceTarget inserts the text as it stands.
        if (own) {
            const QByteArray replacement = RegexMatcher::Substitute(options.replaceText.toUtf8(), text, found);
            length = m_view->Calls().ReplaceTarget(replacement);
        } else {
            length = options.regex ? m_view->ReplaceTargetRE(options.replaceText)
                                   : m_view->ReplaceTarget(options.replaceText);
        }
        // For a match from 10 to 13 replaced by 5 bytes this is 15, the place where FindAll goes
        // on.
        match.replacementEnd = match.start + length;
        return match;
    });
}

bool CTextFinder::Cancelled(sptr_t done, sptr_t total, int& lastPercent)
{
    if (!m_progress)
        return false;
    // lastPercent carries the last value shown between calls. From 0, a step to 3 leaves the bar
    // alone and one to 5 moves it, which saves updates when matches are dense. The cancel state is
    // still read on each call.
    const int percent = Percent(done, total);
    if (percent - lastPercent >= 5) {
        m_progress->SetPos(percent);
        lastPercent = percent;
    }
    return m_progress->IsCancelled();
}

sptr_t CTextFinder::LineOf(sptr_t position)
{
    return m_view->Calls().LineFromPosition(position);
}

sptr_t CTextFinder::LineStart(sptr_t line)
{
    return m_view->Calls().PositionFromLine(line);
}

sptr_t CTextFinder::DocumentLength()
{
    return m_view->Calls().Length();
}

// Takes a line number of the file, not of the view; FindAll converts with FileLineOf first.
QString CTextFinder::FileLineText(sptr_t fileLine)
{
    return QString::fromUtf8(m_view->FileLine(fileLine));
}

// Slices exist to give the progress bar and Cancel a chance between searches, so without a
// progress a range is searched in one go, however long.
bool CTextFinder::Slicing(sptr_t from, sptr_t to)
{
    return m_progress != nullptr && std::abs(LineOf(to) - LineOf(from)) > m_windowLines;
}

// May be called from a worker, while widgets may only be touched on the UI thread.
void CTextFinder::SetUpdates(bool enabled)
{
    Platform::CallOnUi(m_liveView, [enabled](CTextEditView& view) { view.setUpdatesEnabled(enabled); });
}

// rangeStart and rangeEnd in the options keep the range from one call to the next, with -1 for
// unset. A call either takes a new range from the caret, selection or document, or goes over the
// kept one. The outcome is left in m_lastResult and m_lastMatchEnd.
sptr_t CTextFinder::FindNext(bool fromCaret, bool quiet)
{
    if (!m_view || !m_options)
        return -1;
    FindOptions& o = *m_options;
    ApplySearchFlags(o);
    if (o.findText.isEmpty())
        return -1;
    sptr_t from = 0;
    sptr_t to = 0;
    // WrapAround relies on the other branch: it sets both ends and passes fromCaret as false, so
    // that its range is searched as given.
    if (o.rangeStart < 0 || o.rangeEnd < 0 || fromCaret) {
        const sptr_t length = DocumentLength();
        const sptr_t selStart = m_view->Calls().SelectionStart();
        const sptr_t selEnd = m_view->Calls().SelectionEnd();
        const bool onLastMatch = selStart == o.lastMatchStart && selEnd == o.lastMatchEnd;
        // Cleared even if the branch below does not use it, so an old position cannot affect a
        // later search.
        const sptr_t continueAt = std::exchange(m_continueAt, -1);
        if (o.scope == FindOptions::ScopeSelection) {
            // Holds only while the caret still stands there with nothing selected; if the user has
            // moved or selected since, the position is ignored.
            if (continueAt >= 0 && selStart == continueAt && selEnd == continueAt && o.rangeStart >= 0 && o.rangeEnd >= 0) {
                // Replace placed the caret: go on from it within the selection searched.
                const sptr_t low = std::min(o.rangeStart, o.rangeEnd);
                const sptr_t high = std::max(o.rangeStart, o.rangeEnd);
                // The start is kept as the end the search sets out from. When the direction turns
                // from forward to backward, a range of 100 to 400 is stored as 400 to 100.
                o.rangeStart = static_cast<int>(o.forward ? low : high);
                o.rangeEnd = static_cast<int>(o.forward ? high : low);
                from = std::clamp(continueAt, low, high);
                to = o.rangeEnd;
            } else if (onLastMatch && o.rangeStart >= 0 && o.rangeEnd >= 0) {
                // The selection is the match found last: go on after it within the selection searched.
                const sptr_t low = std::min(o.rangeStart, o.rangeEnd);
                const sptr_t high = std::max(o.rangeStart, o.rangeEnd);
                o.rangeStart = static_cast<int>(o.forward ? low : high);
                o.rangeEnd = static_cast<int>(o.forward ? high : low);
                from = o.forward ? std::clamp(selEnd, low, high) : std::clamp(selStart, low, high);
                to = o.rangeEnd;
                // Without the step the same empty match would be found again at each Find Next.
                if (selStart == selEnd) // an empty match: step over it
                    from = o.forward ? m_view->Calls().PositionAfter(from) : m_view->Calls().PositionBefore(from);
            } else {
                // Any other selection is the user's own and becomes the new range to search.
                from = o.forward ? selStart : selEnd;
                to = o.forward ? selEnd : selStart;
                o.rangeStart = static_cast<int>(from);
                o.rangeEnd = static_cast<int>(to);
            }
        } else {
            from = o.forward ? 0 : length;
            to = o.forward ? length : 0;
            if (fromCaret) {
                // Going forward starts behind the selection and going backward before it, so a
                // selected match is not found again.
                from = o.forward ? selEnd : selStart;
                if (onLastMatch && selStart == selEnd)
                    from = o.forward ? m_view->Calls().PositionAfter(from) : m_view->Calls().PositionBefore(from);
            }
            o.rangeStart = static_cast<int>(from);
            o.rangeEnd = static_cast<int>(to);
        }
    } else {
        // The kept ends may be in either order, so they are sorted and then laid out for the
        // current direction.
        const sptr_t low = std::min(o.rangeStart, o.rangeEnd);
        const sptr_t high = std::max(o.rangeStart, o.rangeEnd);
        from = o.forward ? low : high;
        to = o.forward ? high : low;
        o.rangeStart = static_cast<int>(from);
        o.rangeEnd = static_cast<int>(to);
    }

    if (std::abs(LineOf(to) - LineOf(from)) < m_windowLines) {
        SearchRange(from, to);
    } else {
        const sptr_t windowLine = LineOf(from) + (o.forward ? m_windowLines : -m_windowLines);
        const sptr_t lineStart = windowLine >= 0 ? LineStart(windowLine) : -1;
        const sptr_t windowEnd = lineStart < 0 ? to : o.forward ? std::min(to, lineStart) : std::max(to, lineStart);
        SearchRange(from, windowEnd);
        // A near match is thus found without a progress window. Otherwise the range is searched
        // again in full, including matches that cross the window's end. An expression that gave up
        // is not tried on the longer range.
        if (m_lastResult < 0 && !m_gaveUp) {
            if (m_progress)
                SearchRange(from, to);
            else
                FindNextUnderProgress();
        }
    }
    if (m_lastResult >= 0)
        SelectMatch();
    else if (!quiet && !m_gaveUp)
        WrapAround();
    // WrapAround searches through FindNext again, so this may be the result of the wrapped search.
    return m_lastResult;
}

void CTextFinder::FindNextUnderProgress()
{
    // A dialog can only be run on the UI thread; a worker searches the stored range directly.
    if (!Platform::IsUiThread()) {
        SearchRange(m_options->rangeStart, m_options->rangeEnd);
        return;
    }
    auto* dialog = new CProgressDlg(CProgressDlg::kSingleBarDialog, MainWindowHandle);
    // The routine uses this finder: DoModal returns only once it has returned, also after Cancel.
    dialog->SetWorkRoutine([this](const std::shared_ptr<ProgressOperation>& operation) {
        OperationFindProgress progress(operation);
        // Setting m_progress turns on slicing and makes Report hold its message back. It points to
        // a local of this routine, so it must be null again before the routine ends.
        m_progress = &progress;
        FindNextProgressProc(this);
        m_progress = nullptr;
        operation->Finish();
    });
    dialog->DoModal(MainWindowHandle);
    // The exchange empties m_error, so a message is shown once. It is passed as an argument to %ls
    // because a percent sign in it would be read as a format otherwise.
    if (!m_error.isEmpty())
        ShowMessage(MessageError, "%ls", qUtf16Printable(std::exchange(m_error, QString())));
}

// Under a progress only the first message is kept; later ones are dropped until m_error is
// emptied.
void CTextFinder::Report(const QString& message)
{
    if (m_progress == nullptr)
        ShowMessage(MessageError, "%ls", qUtf16Printable(message));
    else if (m_error.isEmpty())
        m_error = message;
}

void FindNextProgressProc(CTextFinder* finder)
{
    const FindOptions* options = finder->GetOptions();
    finder->SearchRange(options->rangeStart, options->rangeEnd);
}

// The order of from and to gives the direction. Besides the return value, the match stays in
// m_lastResult and m_lastMatchEnd for SelectMatch, and m_gaveUp tells FindNext whether to go on.
// The out parameters are filled only when both are given.
sptr_t CTextFinder::SearchRange(sptr_t from, sptr_t to, sptr_t* matchStart, sptr_t* matchEnd)
{
    // Reset before the early return, so that no match of an earlier search is left to be selected.
    m_lastResult = -1;
    m_gaveUp = false;
    m_lastMatchEnd = -1;
    if (!m_view || !m_options || m_options->findText.isEmpty()) {
        if (matchStart && matchEnd)
            *matchStart = *matchEnd = -1;
        return -1;
    }
    const bool forward = from <= to;
    const sptr_t firstLine = LineOf(from);
    const bool slicing = Slicing(from, to);
    if (m_progress)
        m_progress->SetRange(0, 100);
    Match match;
    sptr_t sliceStart = from;
    for (sptr_t k = 1;; ++k) {
        sptr_t sliceEnd = to;
        if (slicing) {
            const sptr_t line = firstLine + (forward ? k : -k) * m_sliceLines;
            const sptr_t lines = m_view->Calls().LineCount();
            if (line > 0 && line < lines) {
                const sptr_t start = LineStart(line);
                if (forward ? start < to : start > to)
                    sliceEnd = start;
            }
        }
        match = SearchOnce(sliceStart, sliceEnd);
        if (m_progress)
            m_progress->SetPos(Percent(std::abs(sliceEnd - from), std::abs(to - from)));
        // Reaching to ends the loop. A cancelled search leaves by the same way, with no match.
        if (match.start >= 0 || match.gaveUp || sliceEnd == to || (m_progress && m_progress->IsCancelled()))
            break;
        sliceStart = sliceEnd;
    }
    if (m_progress)
        m_progress->SetPos(100);
    m_lastResult = match.start;
    m_gaveUp = match.gaveUp;
    m_lastMatchEnd = match.end;
    if (matchStart && matchEnd) {
        *matchStart = match.start;
        *matchEnd = match.end;
    }
    return match.start;
}

void CTextFinder::SelectMatch()
{
    if (m_lastResult < 0)
        return;
    // FindNext and OnMatchInRange compare these with the selection to tell whether the user has
    // moved since.
    m_options->lastMatchStart = static_cast<int>(m_lastResult);
    m_options->lastMatchEnd = static_cast<int>(m_lastMatchEnd);
    if (Services::Frame().GetActiveTextView() == m_view)
        m_view->EnsureLineVisibleCentered(LineOf(m_lastMatchEnd));
    // GotoPos drops the selection, so the anchor has to be set after it. The match is then
    // selected with the caret at its end.
    m_view->Calls().GotoPos(m_lastMatchEnd);
    m_view->Calls().SetAnchor(m_lastResult);
}

bool CTextFinder::OnMatchInRange()
{
    const FindOptions& o = *m_options;
    if (!m_view || o.rangeStart < 0 || o.rangeEnd < 0)
        return false;
    const sptr_t selStart = m_view->Calls().SelectionStart();
    const sptr_t selEnd = m_view->Calls().SelectionEnd();
    return selStart == o.lastMatchStart && selEnd == o.lastMatchEnd && selStart >= std::min(o.rangeStart, o.rangeEnd)
        && selEnd <= std::max(o.rangeStart, o.rangeEnd);
}

void CTextFinder::MatchReplaced(sptr_t start, sptr_t end, sptr_t replacementEnd)
{
    FindOptions& o = *m_options;
    if (o.rangeStart < 0 || o.rangeEnd < 0)
        return;
    // A reference to the larger end, whichever field holds it, so backward ranges work too. With a
    // range of 100 to 200, a match from 120 to 123 replaced by text ending at 127 moves that end
    // to 204.
    int& high = o.rangeStart > o.rangeEnd ? o.rangeStart : o.rangeEnd;
    const int low = std::min(o.rangeStart, o.rangeEnd);
    if (start >= low && end <= high)
        high += static_cast<int>(replacementEnd - end);
}

void CTextFinder::WrapAround()
{
    FindOptions& o = *m_options;
    if (!o.wrapAround || o.scope != FindOptions::ScopeCurrentFile)
        return;
    // Saved before it is overwritten: the part not yet searched ends where the first search began.
    // A forward search from 500 in a text of 2000 covers 500 to 2000, then 0 to 500.
    const int oldStart = o.rangeStart;
    o.rangeStart = o.forward ? 0 : static_cast<int>(DocumentLength());
    o.rangeEnd = oldStart;
    if (DebugMode)
        CInformationDlg::ShowNotice(QStringLiteral("Wrap Around!"));
    // Quiet keeps this second search from wrapping again, which would otherwise recurse for as
    // long as nothing is found.
    FindNext(false, true);
}

void CTextFinder::ShowNotFound()
{
    CInformationDlg::ShowNotice(QStringLiteral("Not Found!"));
}

// Replace first tries to do everything at once, and Count and Mark try the byte scan. A result of
// -1 from these means nothing was done, and the loop below handles the matches one by one; 0 is a
// valid answer and is returned.
int CTextFinder::FindAll(bool withLineText, int operation, int marker, sptr_t start, sptr_t end)
{
    if (!m_view || !m_options || m_options->findText.isEmpty())
        return 0;
    if (operation == OpReplace && m_view->Calls().ReadOnly())
        return 0;
    if (start == -1 && end == -1) {
        if (m_options->scope == FindOptions::ScopeSelection) {
            start = m_view->Calls().SelectionStart();
            end = m_view->Calls().SelectionEnd();
        } else {
            start = 0;
            end = DocumentLength();
        }
    }
    if (operation == OpReplace) {
        if (const int replaced = ReplaceAllAtOnce(start, end); replaced >= 0)
            return replaced;
    }
    if ((operation == OpCount || operation == OpMark) && m_byteScan) {
        if (const int found = CountOrMarkInBytes(operation, marker, start, end); found >= 0)
            return found;
    }
    // Counting leaves the view unchanged, so only the other operations stop repainting. The same
    // test turns it on again at the end.
    if (operation != OpCount)
        SetUpdates(false);
    // Each replacement deep in a large document must not cost QScintilla's count of every character before
    // it: the view reports the changes itself (on the UI thread, where its notifications run).
    const auto quiet = [view = m_view](bool on) {
        Platform::CallOnUi([view, on] {
            if (on)
                view->Modifications().BeginQuiet();
            else
                view->Modifications().EndQuiet();
        });
    };
    // One undo action makes a single Undo take back the whole run. The loop must be left by break,
    // not return, or the undo action, the quiet mode and the painting would stay open.
    if (operation == OpReplace) {
        quiet(true);
        m_view->Calls().BeginUndoAction();
    }
    const bool slicing = Slicing(start, end);
    const sptr_t firstLine = LineOf(start);
    if (m_progress)
        m_progress->SetRange(0, 100);
    int lastPercent = 0;
    int count = 0;
    sptr_t pos = start;
    sptr_t sliceIndex = 1;
    // Captures end by reference, so it sees the end as moved by replacements. A boundary beyond
    // the last line or past end gives end, the last slice.
    const auto sliceEndFor = [&](sptr_t index) {
        if (!slicing)
            return end;
        const sptr_t line = firstLine + index * m_sliceLines;
        if (line >= m_view->Calls().LineCount())
            return end;
        return std::min(end, LineStart(line));
    };
    sptr_t sliceEnd = sliceEndFor(sliceIndex);
    while (pos <= end) {
        const Match match = operation == OpReplace ? ReplaceOnce(pos, sliceEnd) : SearchOnce(pos, sliceEnd);
        if (Cancelled((match.start >= 0 ? match.end : sliceEnd) - start, end - start, lastPercent))
            break;
        if (match.start < 0) {
            if (match.gaveUp || sliceEnd >= end)
                break;
            pos = sliceEnd;
            sliceEnd = sliceEndFor(++sliceIndex);
            continue;
        }
        // An empty match would leave pos in place and be found again without end, so it stops the
        // run and is not counted.
        if (match.end == match.start)
            break;
        ++count;
        switch (operation) {
        case OpList:
            // Without a sink the matches are still counted.
            if (m_results) {
                // Results name the file's lines: a text broken for reading shows more.
                const sptr_t line = m_view->FileLineOf(LineOf(match.start));
                const QString text = withLineText ? FileLineText(line) : QString();
                m_results->AddMatch(static_cast<int>(line), text, !withLineText);
            }
            pos = match.end;
            break;
        case OpMark: {
            // A line is marked once: in a text broken for reading the search goes on after the file's line.
            const sptr_t line = LineOf(match.start);
            m_view->AddMarker(line, marker);
            // Skipping the rest of the line means two matches on one line count as one. If no
            // later line start exists, end + 1 ends the loop.
            const sptr_t next = LineStart(m_view->LastPieceOf(line) + 1);
            pos = next > match.start ? next : end + 1;
            break;
        }
        case OpReplace: {
            // The text after the match moved by the change of length.
            const sptr_t delta = match.replacementEnd - match.end;
            end += delta;
            sliceEnd += delta;
            pos = match.replacementEnd;
            break;
        }
        // The first match replaces the user's selection; the following ones are added to it.
        case OpSelect:
            if (count == 1)
                m_view->Calls().SetSelection(match.start, match.end);
            else
                m_view->Calls().AddSelection(match.start, match.end);
            pos = match.end;
            break;
        default:
            pos = match.end;
            break;
        }
    }
    if (m_progress)
        m_progress->SetPos(100);
    if (operation == OpReplace) {
        // Closed in the reverse of the order they were opened.
        m_view->Calls().EndUndoAction();
        quiet(false);
    }
    if (operation != OpCount)
        SetUpdates(true);
    return count;
}

// The view does the marking itself, so the progress, the slices and the byte scan play no part.
// Only the visible range is covered, and text scrolled into view later needs another call.
int CTextFinder::MarkAll(int id, bool wholeLines)
{
    if (!m_view || !m_options || m_options->findText.isEmpty())
        return 0;
    sptr_t start = 0;
    sptr_t end = 0;
    m_view->GetVisibleRange(start, end);
    MarkOptions options;
    options.matchCase = m_options->matchCase;
    options.wholeWord = m_options->wholeWord;
    options.regExp = m_options->regex;
    if (wholeLines)
        return m_view->MarkLines(m_options->findText, options, id, CTextEditView::LineMarkerMask(), start, end);
    return m_view->MarkAll(m_options->findText, options, id, start, end);
}
