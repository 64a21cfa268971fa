// Macro playback: steps decoded by their kinds, checked against what their origin may send and sent
// through the view's typed layer.
#include "scripting/macros/MacroPlayer.h"

#include "controls/ProgressDlg.h"
#include "core/document/Document.h"
#include "core/document/ScintillaDocumentRef.h"
#include "core/services/IMainFrame.h"
#include "core/services/IMacroRecorder.h"
#include "core/services/ITypingAids.h"
#include "core/services/Services.h"
#include "core/textview/ModificationRelay.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "editing/tools/TextBlockEdit.h"
#include "platform/LongWriteTurn.h"
#include "platform/UiThread.h"
#include "scripting/macros/MacroParamRanges.h"
#include "scripting/macros/MacroSteps.h"
#include "scripting/macros/SciMessageTables.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Macros {

namespace {

using Sci = QsciScintillaBase;

constexpr int kFirstCommandMessage = 4000;
// The longest string result a step may ask for.
constexpr sptr_t kMaxStringResult = sptr_t{1} << 30;

// The longest text a typed step types (an input method hands over a word or a phrase at once).
constexpr std::size_t kMaxTypedText = 4096;

bool g_running = false;

// The clock a run's slices are measured by; tests give one they advance.
std::function<qint64()> g_clock;

qint64 NowMs()
{
    if (g_clock)
        return g_clock();
    static const QElapsedTimer since = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return since.elapsed();
}

// How long a run plays before it goes on under the progress window, and how long each slice there keeps
// the window from repainting and from seeing Cancel.
constexpr qint64 kQuietMs = 750;
constexpr qint64 kSliceMs = 50;
constexpr int kBarSteps = 1000;

enum class RunState { Playing, Done, Stopped };

// A step on its way: its message, its decoded numbers, and why it is refused once it is.
struct Play {
    int message = 0;
    sptr_t w = 0;
    sptr_t l = 0;
    std::string refusal;

    bool Refuse(std::string reason)
    {
        refusal = std::move(reason);
        return false;
    }
};

// Messages that write a string into lParam; with lParam 0 they report the length they need.
bool WritesStringResult(int message)
{
    return message == Sci::SCI_GETCURLINE || message == Sci::SCI_GETLINE || message == Sci::SCI_GETTEXT
        || message == Sci::SCI_GETSELTEXT;
}

// The start of the character a position in the document falls in.
sptr_t CharacterStart(const ScintillaCalls& calls, sptr_t position)
{
    return position > 0 && position < calls.Length() ? calls.PositionBefore(position + 1) : position;
}

// Bounds the positions a step moves to or writes at by the document, at the start of the character they
// fall in, so that no later key or step splits a character; -1 keeps its meaning where it has one.
void BoundPlaces(Play& play, const ScintillaCalls& calls)
{
    const MessageParamRanges* ranges = FindParamRanges(play.message);
    if (ranges == nullptr)
        return;
    const sptr_t length = calls.Length();
    const auto bound = [length, &calls](ParamRange range, sptr_t& value) {
        if (range != ParamRange::PlaceOrNone && range != ParamRange::Place)
            return;
        value = CharacterStart(calls, std::clamp<sptr_t>(value, range == ParamRange::PlaceOrNone ? -1 : 0, length));
    };
    bound(ranges->wParam, play.w);
    bound(ranges->lParam, play.l);
}

// The length of the step's text taken: at most all of it, and in a UTF-8 view never part of a character.
sptr_t CharacterEnd(const std::string& text, sptr_t length, bool utf8)
{
    auto end = static_cast<std::size_t>(std::min(length, static_cast<sptr_t>(text.size())));
    constexpr std::size_t kLongestTail = 3;
    for (std::size_t tail = 0; utf8 && end > 0 && end < text.size() && tail < kLongestTail; ++tail) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80)
            break;
        --end;
    }
    return static_cast<sptr_t>(end);
}

// Refuses numbers outside their ranges, so that no step makes Scintilla allocate, loop or assert.
bool ParamsInRange(Play& play, const ScintillaCalls& calls)
{
    const MessageParamRanges* ranges = FindParamRanges(play.message);
    if (ranges == nullptr)
        return true;
    ViewExtent extent;
    extent.length = calls.Length();
    extent.lines = calls.LineCount();
    if (RangeAllows(ranges->wParam, play.w, extent) && RangeAllows(ranges->lParam, play.l, extent))
        return true;
    return play.Refuse("a number outside its range (wParam " + std::to_string(play.w) + ", lParam "
                       + std::to_string(play.l) + ")");
}

sptr_t Decode(int kind, const std::string& text)
{
    return kind == ParamValue ? ReadDecimal(text) : 0;
}

// Where Scintilla places the selection itself, a step may still leave it inside a character: a search from
// an anchor set before an edit, or for a text that ends inside a character. It moves to the character's start.
void KeepSelectionOnCharacters(const ScintillaCalls& calls)
{
    const sptr_t anchor = calls.Anchor();
    const sptr_t caret = calls.CurrentPos();
    if (CharacterStart(calls, anchor) != anchor || CharacterStart(calls, caret) != caret)
        calls.SetSel(CharacterStart(calls, anchor), CharacterStart(calls, caret));
}

// Sends the step to the view; false with the reason when it is refused.
bool SendStep(CTextEditView& view, const MacroStep& step, StepOrigin origin, Play& play, sptr_t& result)
{
    if (!MayPlay(step.message, origin))
        return play.Refuse(origin == StepOrigin::DebugReplay
                               ? "the replay sends only what a recording holds, caret and selection moves and reads"
                               : "not a message a recording holds");
    const SciParamKinds kinds = SciMessageKinds(step.message);
    const ScintillaCalls calls = view.Calls();
    const auto message = static_cast<unsigned>(step.message);
    play.w = Decode(kinds.first, step.wParam);
    play.l = Decode(kinds.second, step.lParam);
    BoundPlaces(play, calls);
    if (!ParamsInRange(play, calls))
        return false;
    if (kinds.first == ParamString)
        play.w = reinterpret_cast<sptr_t>(step.wParam.c_str());
    if (kinds.second != ParamString) {
        result = calls.Call(message, static_cast<uptr_t>(play.w), play.l);
        return true;
    }
    if (WritesStringResult(step.message)) {
        const sptr_t needed = calls.Call(message, static_cast<uptr_t>(play.w), 0);
        if (needed < 0 || needed > kMaxStringResult)
            return play.Refuse("a result of " + std::to_string(needed) + " bytes");
        // Where wParam is the buffer's length, Scintilla writes that many bytes whatever the text holds.
        if (step.message == Sci::SCI_GETTEXT || step.message == Sci::SCI_GETCURLINE)
            play.w = std::clamp<sptr_t>(play.w, 0, needed);
        std::string buffer(static_cast<std::size_t>(needed) + 1, '\0');
        result = calls.Call(message, static_cast<uptr_t>(play.w), reinterpret_cast<sptr_t>(buffer.data()));
        return true;
    }
    if (TakesTextLength(step.message)) {
        if (play.w < 0)
            return play.Refuse("a text length of " + std::to_string(play.w));
        play.w = CharacterEnd(step.lParam, play.w, calls.CodePage() == Sci::SC_CP_UTF8);
    }
    // The messages that put a C string into the document go in through the typed calls: the step's text is
    // all of its bytes, a NUL among them.
    const QByteArrayView text(step.lParam);
    if (step.message == Sci::SCI_REPLACESEL)
        calls.ReplaceSel(text);
    else if (step.message == Sci::SCI_INSERTTEXT)
        calls.InsertText(play.w, text);
    else
        result = calls.Call(message, static_cast<uptr_t>(play.w), reinterpret_cast<sptr_t>(step.lParam.c_str()));
    return true;
}

// The views that show the text of the view, itself first: the other one of a split shares it.
std::vector<CTextEditView*> ViewsOfText(CTextEditView& view)
{
    std::vector<CTextEditView*> views{&view};
    const CDocument* doc = view.GetDocument();
    for (int split = 0; doc != nullptr && split < 2; ++split) {
        auto* other = dynamic_cast<CTextEditView*>(doc->GetTextView(split));
        if (other != nullptr && other != &view && other->Calls().DocPointer() == view.Calls().DocPointer())
            views.push_back(other);
    }
    return views;
}

// Changes made while one lives reach every view of the text through its relay, not through QScintilla's
// conversion of the text and count of the characters before each change (in each view that shows it).
class QuietText {
public:
    explicit QuietText(CTextEditView& view)
    {
        for (CTextEditView* shown : ViewsOfText(view))
            m_quiet.push_back(std::make_unique<QuietModifications>(*shown));
    }

private:
    std::vector<std::unique_ptr<QuietModifications>> m_quiet;
};

// A selection this long is duplicated in pieces.
constexpr sptr_t kPiecedDuplication = 2 * static_cast<sptr_t>(TextBlockEdit::kPieceBytes);
// How long the pieces of one duplication keep the window's event loop waiting.
constexpr qint64 kTurnMs = 100;

// Scintilla duplicates a selection whole inside one message: its copy, the growth of the document's buffer, the
// undo record and the marks of every new line keep the window's thread busy for seconds once the selection is
// tens of megabytes. One plain selection that long is duplicated here as Scintilla does it, the copy written
// right after it piece by piece in one growth of the buffer, the window's event loop turning between the pieces
// (paints and timers; input waits); the selection stays where it was. False, and nothing done, for any other
// selection, which Scintilla's own message serves.
bool DuplicateInPieces(CTextEditView& view)
{
    const ScintillaCalls calls = view.Calls();
    if (calls.Selections() != 1 || calls.SelectionMode() != Sci::SC_SEL_STREAM
        || calls.SelectionNAnchorVirtualSpace(0) != 0 || calls.SelectionNCaretVirtualSpace(0) != 0 || calls.ReadOnly())
        return false;
    const sptr_t start = calls.SelectionStart();
    const sptr_t end = calls.SelectionEnd();
    if (end - start < kPiecedDuplication)
        return false;
    // A view that records hears the step as Scintilla's own message would have recorded it.
    Services::MacroRecorder().AddStep(Sci::SCI_SELECTIONDUPLICATE, 0, 0);
    const QuietText quiet(view);
    const auto size = static_cast<std::size_t>(end - start);
    // Room for the copy and a piece more: no piece then finds the gap too small.
    calls.Allocate(calls.Length() + (end - start) + kPiecedDuplication);
    const Span target = calls.TargetRange();
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    calls.BeginUndoAction();
    for (std::size_t from = 0; from < size;) {
        // Read again for each piece: the text before the copy stays where it is, its address may not.
        const std::string_view source(calls.RangePointer(start, end - start), size);
        const std::size_t pieceEnd = TextBlockEdit::PieceEnd(source, from);
        const std::string piece(source.substr(from, pieceEnd - from));
        const sptr_t at = end + static_cast<sptr_t>(from);
        calls.SetTargetRange({at, at});
        calls.ReplaceTarget(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
        from = pieceEnd;
        if (from < size && sinceTurn.elapsed() >= kTurnMs) {
            Platform::TurnDuringLongWrite();
            sinceTurn.restart();
        }
    }
    calls.EndUndoAction();
    calls.SetTargetRange(target);
    return true;
}

// Scintilla's Select All offers what it selects as the X11 primary selection, four copies of the whole text made
// inside the message: seconds on a text of tens of megabytes. A large text is selected here as Select All selects
// it (one selection, from the end to the caret at the start), without that offer; false, and nothing done, for a
// smaller one.
bool SelectAllWithoutOffer(CTextEditView& view)
{
    const ScintillaCalls calls = view.Calls();
    if (calls.Length() < kPiecedDuplication)
        return false;
    Services::MacroRecorder().AddStep(Sci::SCI_SELECTALL, 0, 0);
    calls.ClearSelections();
    calls.SetSelection(0, calls.Length());
    return true;
}

// One past the last of the typed steps that follow each other from index, at most about kMaxTypedRun bytes
// together; index + 1 when the step there is no typed text or plays alone. Characters typed one key a step
// play as one typed text: its characters no typing aid acts on go into the line as one run. The bound keeps
// such a text within one slice of the run where the aids still act on most characters (a completion list
// opened and closed word by word in code costs about half a millisecond a character).
constexpr std::size_t kMaxTypedRun = 1024;
std::size_t TypedStepsEnd(const MacroInfo& macro, std::size_t index)
{
    std::size_t end = index;
    std::size_t bytes = 0;
    while (end < macro.steps.size() && IsTypedText(macro.steps[end]) && macro.steps[end].lParam.size() <= kMaxTypedText &&
           bytes + macro.steps[end].lParam.size() <= kMaxTypedRun && !DebugMode)
        bytes += macro.steps[end++].lParam.size();
    return std::max(end, index + 1);
}

// Plays typed steps one after another as one typed text.
void PlayTypedSteps(const MacroInfo& macro, std::size_t from, std::size_t end)
{
    CTextEditView* view = Services::Frame().GetActiveTextView();
    if (view == nullptr)
        return;
    QString typed;
    for (std::size_t i = from; i < end; ++i)
        typed += QString::fromUtf8(macro.steps[i].lParam);
    view->TypeText(typed);
}

// Plays one step on the active text view; its result, 0 without a view or when refused.
sptr_t PlayStep(const MacroInfo& macro, std::size_t index, StepOrigin origin)
{
    CTextEditView* view = Services::Frame().GetActiveTextView();
    if (view == nullptr)
        return 0;
    const MacroStep& step = macro.steps[index];
    sptr_t result = 0;
    if (step.message >= kFirstCommandMessage) {
        const SciParamKinds kinds = SciMessageKinds(step.message);
        const int command = (kinds.first == ParamValue ? ReadDecimal(step.wParam) : 0) & 0xFFFF;
        // As the menu offers it: a command the window's state disables (Hex Mode in a split view) is not run.
        Services::Frame().UpdateCommandStates();
        const QAction* action = Services::Frame().GetCommandAction(command);
        if (action != nullptr && !action->isEnabled())
            LogW(2, "The macro \"%ls\", step %zu (command %d): refused, the command is not available now",
                 qUtf16Printable(macro.name), index + 1, command);
        else
            Services::Frame().SendCommand(command);
    } else if (IsTypedText(step) && step.lParam.size() > kMaxTypedText) {
        LogW(2, "The macro \"%ls\", step %zu (typed text): refused, %zu bytes are more than a key gives",
             qUtf16Printable(macro.name), index + 1, step.lParam.size());
    } else if (IsTypedText(step)) {
        view->TypeText(QString::fromUtf8(step.lParam));
    } else if (IsClipText(step)) {
        // The clip again through the road that put it in: its fields live for the keys recorded after it.
        Services::TypingAids().InsertTextClip(view, QString::fromUtf8(step.lParam));
    } else if (IsPressedKey(step) && MayPlay(step.message, origin)) {
        // The key again through the view's key handling: what the program's handlers did with it (a clip's
        // next field, a list's choice, a pair's closing character) they do again.
        view->PressKey(step.message);
    } else if (step.message == Sci::SCI_NEWLINE && MayPlay(step.message, origin) && view->NewLineAtEveryCaret()) {
        // A recorded Enter at several carets breaks the line at each of them, as the key did.
    } else if (step.message == Sci::SCI_SELECTIONDUPLICATE && MayPlay(step.message, origin)
               && DuplicateInPieces(*view)) {
        // A long selection duplicated in pieces.
    } else if (step.message == Sci::SCI_SELECTALL && MayPlay(step.message, origin) && SelectAllWithoutOffer(*view)) {
        // A long text selected without copies of it.
    } else {
        Play play;
        play.message = step.message;
        // A step that copies or deletes much text must not cost QScintilla's per-change conversion of the text
        // and count of the characters before it; the listeners of its views hear of the change all the same.
        const QuietText quiet(*view);
        if (SendStep(*view, step, origin, play, result))
            KeepSelectionOnCharacters(view->Calls());
        else
            LogW(2, "The macro \"%ls\", step %zu (message %d%s%s): refused, %s", qUtf16Printable(macro.name), index + 1,
                 step.message, step.name.empty() ? "" : " ", step.name.c_str(), play.refusal.c_str());
    }
    if (DebugMode) {
        LogA(0, "Cmd: %s, WParam = %s, Lparam = %s, Result = %lld", step.name.c_str(), step.wParam.c_str(),
             step.lParam.c_str(), static_cast<long long>(result));
        LogA(0, "%s", "--------------------------------");
    }
    return result;
}

// One undo action over the steps played on a text; it moves to the text a step shows in its place.
class UndoActionOn {
public:
    explicit UndoActionOn(CTextEditView& view) { Begin(view); }
    ~UndoActionOn() { End(); }
    UndoActionOn(const UndoActionOn&) = delete;
    UndoActionOn& operator=(const UndoActionOn&) = delete;

    void FollowShownText()
    {
        CTextEditView* shown = Services::Frame().GetActiveTextView();
        if (shown == nullptr || shown->Calls().DocPointer() == m_text)
            return;
        // Only a text that replaced this one in its own view: a step that showed another document is not followed.
        if (m_view != nullptr && m_view != shown)
            return;
        End();
        Begin(*shown);
    }

private:
    void Begin(CTextEditView& view)
    {
        m_view = &view;
        m_text = view.Calls().DocPointer();
        view.Calls().AddRefDocument(m_text);
        view.Calls().BeginUndoAction();
    }
    // A step may have closed the view or replaced its text: the action is ended on that text where it is
    // still shown, and goes with it otherwise.
    void End()
    {
        CTextEditView* shown = m_view;
        if (shown == nullptr || shown->Calls().DocPointer() != m_text)
            shown = Services::Frame().GetActiveTextView();
        if (shown != nullptr && shown->Calls().DocPointer() == m_text)
            shown->Calls().EndUndoAction();
        if (shown != nullptr)
            shown->Calls().ReleaseDocument(m_text);
        else
            ScintillaDocumentRef::Adopt(m_text).Reset();
    }

    QPointer<CTextEditView> m_view;
    sptr_t m_text = 0;
};

// The length of the text a step acts on now; 0 without one.
long long ShownTextLength()
{
    CTextEditView* view = Services::Frame().GetActiveTextView();
    return view != nullptr ? static_cast<long long>(view->Calls().Length()) : 0;
}

// How much longer the step makes the text at most, before it is played: a duplication copies what is
// selected or the caret's line at every selection, a paste the clipboard in place of every selection, a text
// step its text in place of every selection or at one place; a command may copy what is selected or the
// caret's line. Moves, searches and deletions grow nothing. (What the typing aids add to typed text is
// seen after the step.)
long long GrowthBound(const MacroStep& step)
{
    CTextEditView* view = Services::Frame().GetActiveTextView();
    if (view == nullptr)
        return 0;
    const ScintillaCalls calls = view->Calls();
    const sptr_t selections = std::max<sptr_t>(calls.Selections(), 1);
    long long selected = 0;
    long long copied = 0;
    for (sptr_t i = 0; i < selections; ++i) {
        const sptr_t start = calls.SelectionNStart(i);
        const sptr_t end = calls.SelectionNEnd(i);
        selected += end - start;
        // A duplication of an empty selection copies its line with the line end.
        copied += start < end ? end - start : calls.LineLength(calls.LineFromPosition(start)) + 2;
    }
    const auto inPlaceOfSelections = [&](long long bytes) { return std::max(0LL, bytes * selections - selected); };
    if (step.message >= kFirstCommandMessage)
        return copied;
    switch (step.message) {
    case Sci::SCI_SELECTIONDUPLICATE:
    case Sci::SCI_LINEDUPLICATE:
        return copied;
    case Sci::SCI_PASTE: {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return inPlaceOfSelections(data != nullptr ? data->data(QStringLiteral("text/plain")).size() + 2 : 0);
    }
    case Sci::SCI_REPLACESEL:
        return inPlaceOfSelections(static_cast<long long>(step.lParam.size()));
    case Sci::SCI_ADDTEXT:
    case Sci::SCI_INSERTTEXT:
    case Sci::SCI_APPENDTEXT:
        return static_cast<long long>(step.lParam.size());
    default:
        return 0;
    }
}

// A run on its way: its steps played slice by slice, as one undo action, until the end, a stop or the
// caller's giving up (the destructor ends the action over what was played).
class PlayedRun {
public:
    PlayedRun(const MacroInfo& macro, StepOrigin origin, long long growthCeiling, CTextEditView& view)
        : m_macro(macro), m_origin(origin), m_ceiling(growthCeiling), m_action(view)
    {
    }

    // Plays steps for about the time given (one step at least); Playing while steps remain.
    RunState PlayFor(qint64 ms)
    {
        const qint64 sliceStart = NowMs();
        while (m_next < m_macro.steps.size()) {
            const std::size_t i = m_next;
            std::size_t end = TypedStepsEnd(m_macro, i);
            const long long before = ShownTextLength();
            // A step that would take the text past the ceiling is not played: the steps that double the text
            // would otherwise take the time and the memory of the last doubling before the run ends. Typed
            // steps that together would go past it play one by one, up to the one that would.
            long long growth = 0;
            for (std::size_t step = i; step < end; ++step)
                growth += GrowthBound(m_macro.steps[step]);
            if (before + growth > m_ceiling) {
                end = i + 1;
                growth = GrowthBound(m_macro.steps[i]);
            }
            m_next = end;
            if (before + growth > m_ceiling)
                return Stop(i, "would grow the text past");
            const unsigned long long cancels = CProgressDlg::CancelCount();
            if (end - i > 1)
                PlayTypedSteps(m_macro, i, end);
            else
                PlayStep(m_macro, i, m_origin);
            m_action.FollowShownText();
            // The user cancelled the progress window of the step's own work (a Sort): the run ends with it.
            if (CProgressDlg::CancelCount() != cancels) {
                Cancel();
                return RunState::Stopped;
            }
            const long long after = ShownTextLength();
            if (after > m_ceiling && after > before)
                return Stop(i, "grew the text past");
            if (NowMs() - sliceStart >= ms && m_next < m_macro.steps.size())
                return RunState::Playing;
        }
        return RunState::Done;
    }

    // Ends the run where it is, the steps played kept.
    void Cancel() const
    {
        LogW(2, "The macro \"%ls\" was cancelled after step %zu of %zu", qUtf16Printable(m_macro.name), m_next,
             m_macro.steps.size());
    }
    std::size_t Played() const { return m_next; }
    std::size_t Size() const { return m_macro.steps.size(); }

private:
    RunState Stop(std::size_t index, const char* why) const
    {
        LogW(2, "The macro \"%ls\" was stopped at step %zu: it %s %lld bytes", qUtf16Printable(m_macro.name),
             index + 1, why, m_ceiling);
        return RunState::Stopped;
    }

    // A copy: a view that records adds to the recorded macro while it plays.
    const MacroInfo m_macro;
    const StepOrigin m_origin;
    const long long m_ceiling;
    std::size_t m_next = 0;
    // The text the undo action is begun on, held so that no text a step makes (a reload) takes its place.
    // A step that shows another text in its place (a reload, another character set) leaves the action on
    // the text it replaced, and the steps after it make one action on the new text.
    UndoActionOn m_action;
};

// The rest of a run under the progress window, in slices on the window's thread: the window repaints
// between them and Cancel ends the run after the step in progress.
RunState PlayUnderProgress(PlayedRun& run)
{
    auto* dialog = new CProgressDlg(CProgressDlg::kSingleBarDialog, MainWindowHandle);
    // The run has taken its quiet time already: the window shows at once.
    dialog->SetShowDelay(0);
    RunState state = RunState::Playing;
    // The routine uses the run: DoModal returns only once it has returned.
    dialog->SetWorkRoutine([&run, &state](const std::shared_ptr<ProgressOperation>& operation) {
        operation->SetStatusText(QStringLiteral("Playing the macro..."));
        operation->SetRange(0, 0, kBarSteps);
        while (state == RunState::Playing && !operation->IsCancelled()) {
            state = Platform::CallOnUi([&run] { return run.PlayFor(kSliceMs); });
            operation->SetPos(0, static_cast<int>(run.Played() * kBarSteps / std::max<std::size_t>(run.Size(), 1)));
        }
        operation->Finish();
    });
    dialog->DoModal(MainWindowHandle);
    if (state != RunState::Playing)
        return state;
    run.Cancel();
    return RunState::Stopped;
}

// The rest of a run played inside another operation's progress window (Run Macro Multiple Times): the
// window's events are handled between slices, and its Cancel ends this run and the operation.
RunState PlayInsideProgress(PlayedRun& run, const ProgressOperation& operation)
{
    RunState state = RunState::Playing;
    while (state == RunState::Playing && !operation.IsCancelled()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!operation.IsCancelled())
            state = run.PlayFor(kSliceMs);
    }
    if (state != RunState::Playing)
        return state;
    run.Cancel();
    return RunState::Stopped;
}

} // namespace

bool Run(const MacroInfo& macro, StepOrigin origin, long long growthCeiling)
{
    if (g_running) {
        LogW(2, "The macro \"%ls\" was not played: a macro is already playing", qUtf16Printable(macro.name));
        return false;
    }
    QPointer<CTextEditView> view = Services::Frame().GetActiveTextView();
    if (view == nullptr)
        return false;
    struct RunningFlag {
        RunningFlag() { g_running = true; }
        ~RunningFlag() { g_running = false; }
        RunningFlag(const RunningFlag&) = delete;
        RunningFlag& operator=(const RunningFlag&) = delete;
    } running;
    PlayedRun run(macro, origin, growthCeiling, *view);
    // Under a progress window already shown (the runs of Run Macro Multiple Times), the run goes in slices
    // from the start; on its own, a run that takes longer than a moment goes on under its own window.
    const CProgressDlg* outer = CProgressDlg::GetCurrent();
    const std::shared_ptr<ProgressOperation> operation = outer != nullptr ? outer->GetOperation() : nullptr;
    RunState state = run.PlayFor(operation != nullptr ? kSliceMs : kQuietMs);
    if (state == RunState::Playing)
        state = operation != nullptr ? PlayInsideProgress(run, *operation) : PlayUnderProgress(run);
    return state == RunState::Done;
}

bool IsRunning() { return g_running; }

void SetClock(std::function<qint64()> clock) { g_clock = std::move(clock); }

} // namespace Macros
