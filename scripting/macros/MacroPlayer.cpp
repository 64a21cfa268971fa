// Macro playback: steps decoded by their kinds, checked against what their origin may send and sent
// through the view's typed layer.
#include "scripting/macros/MacroPlayer.h"

#include "core/document/ScintillaDocumentRef.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "scripting/macros/MacroParamRanges.h"
#include "scripting/macros/MacroSteps.h"
#include "scripting/macros/SciMessageTables.h"

#include <QAction>
#include <QPointer>

#include <algorithm>
#include <string>

namespace Macros {

namespace {

using Sci = QsciScintillaBase;

constexpr int kFirstCommandMessage = 4000;
// The longest string result a step may ask for.
constexpr sptr_t kMaxStringResult = sptr_t{1} << 30;

// The longest text a typed step types (an input method hands over a word or a phrase at once).
constexpr std::size_t kMaxTypedText = 4096;

bool g_running = false;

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

// Messages whose wParam is the length of the lParam text to read.
bool TakesTextLength(int message)
{
    const MessageParamRanges* ranges = FindParamRanges(message);
    return ranges != nullptr && ranges->wParam == ParamRange::TextLength;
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
    result = calls.Call(message, static_cast<uptr_t>(play.w), reinterpret_cast<sptr_t>(step.lParam.c_str()));
    return true;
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
    } else if (step.message == Sci::SCI_NEWLINE && MayPlay(step.message, origin) && view->NewLineAtEveryCaret()) {
        // A recorded Enter at several carets breaks the line at each of them, as the key did.
    } else {
        Play play;
        play.message = step.message;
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
    // A copy: a view that records adds to the recorded macro while it plays.
    const MacroInfo played = macro;
    struct RunningFlag {
        RunningFlag() { g_running = true; }
        ~RunningFlag() { g_running = false; }
        RunningFlag(const RunningFlag&) = delete;
        RunningFlag& operator=(const RunningFlag&) = delete;
    } running;
    // The text the undo action is begun on, held so that no text a step makes (a reload) takes its place.
    // A step that shows another text in its place (a reload, another character set) leaves the action on
    // the text it replaced, and the steps after it make one action on the new text.
    UndoActionOn action(*view);
    for (std::size_t i = 0; i < played.steps.size(); ++i) {
        const long long before = ShownTextLength();
        PlayStep(played, i, origin);
        action.FollowShownText();
        const long long after = ShownTextLength();
        if (after > growthCeiling && after > before) {
            LogW(2, "The macro \"%ls\" was stopped at step %zu: the text grew past %lld bytes", qUtf16Printable(macro.name),
                 i + 1, growthCeiling);
            return false;
        }
    }
    return true;
}

bool IsRunning() { return g_running; }

} // namespace Macros
