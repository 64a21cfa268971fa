// Macro playback: steps decoded by their kinds and sent through the view's typed layer.
#include "scripting/macros/MacroPlayer.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "scripting/macros/MacroParamRanges.h"
#include "scripting/macros/MacroSteps.h"
#include "scripting/macros/SciMessageTables.h"

#include <QPointer>

#include <algorithm>
#include <set>

namespace Macros {

namespace {

using Sci = QsciScintillaBase;

constexpr int kFirstCommandMessage = 4000;
constexpr int kTargetAsUtf8 = 2447;
constexpr int kSetLengthForEncode = 2448;
constexpr int kEncodedFromUtf8 = 2449;
// The longest string result a step may ask for.
constexpr sptr_t kMaxStringResult = sptr_t{1} << 30;

bool g_running = false;

// Messages a stored step never sends: they create or hand over documents and loaders, load a library,
// or read image and style data of a length the step cannot vouch for.
const std::set<int>& RefusedMessages()
{
    static const std::set<int> refused = {
        Sci::SCI_CREATEDOCUMENT, Sci::SCI_CREATELOADER, Sci::SCI_ALLOCATE, kSetLengthForEncode,
        Sci::SCI_MARKERDEFINEPIXMAP, Sci::SCI_REGISTERIMAGE, Sci::SCI_MARKERDEFINERGBAIMAGE,
        Sci::SCI_REGISTERRGBAIMAGE, Sci::SCI_MARGINSETSTYLES, Sci::SCI_ANNOTATIONSETSTYLES, Sci::SCI_SETSTYLINGEX,
        // A run is one undo action: a step that opens, closes or drops undo groups would leave Scintilla's
        // count of them wrong (it asserts when the run closes its own).
        Sci::SCI_BEGINUNDOACTION, Sci::SCI_ENDUNDOACTION, Sci::SCI_SETUNDOCOLLECTION,
    };
    return refused;
}

// Messages that would change what the document says it is (its code page, its character set, its line
// ends, whether it may be edited, whether it is saved) or cut the program off from its changes: the
// document keeps those.
const std::set<int>& DocumentPromiseMessages()
{
    static const std::set<int> promises = {
        Sci::SCI_SETCODEPAGE, Sci::SCI_STYLESETCHARACTERSET, Sci::SCI_SETEOLMODE, Sci::SCI_SETREADONLY,
        Sci::SCI_SETMODEVENTMASK, Sci::SCI_SETSAVEPOINT,
    };
    return promises;
}

// Messages that write a string into lParam; with lParam 0 they report the length they need.
const std::set<int>& StringResultMessages()
{
    static const std::set<int> results = {
        Sci::SCI_GETCURLINE, Sci::SCI_GETLINE, Sci::SCI_GETTEXT, Sci::SCI_GETSELTEXT, Sci::SCI_STYLEGETFONT,
        Sci::SCI_MARGINGETTEXT, Sci::SCI_MARGINGETSTYLES, Sci::SCI_ANNOTATIONGETTEXT, Sci::SCI_ANNOTATIONGETSTYLES,
        Sci::SCI_GETTAG, kTargetAsUtf8, kEncodedFromUtf8, Sci::SCI_AUTOCGETCURRENTTEXT, Sci::SCI_GETWORDCHARS,
        Sci::SCI_GETWHITESPACECHARS, Sci::SCI_GETPUNCTUATIONCHARS, Sci::SCI_GETREPRESENTATION,
    };
    return results;
}

// Messages whose wParam is the length of the lParam text to read.
bool IsTextLengthMessage(int message)
{
    const MessageParamRanges* ranges = FindParamRanges(message);
    return ranges != nullptr && ranges->wParam == ParamRange::TextLength;
}

// Of those, the ones that take -1 for "up to the terminating NUL".
bool TakesWholeTextLength(int message)
{
    return message == Sci::SCI_REPLACETARGET || message == Sci::SCI_REPLACETARGETRE;
}

// Messages whose wParam (and for the pairs, lParam) is a position in the document.
const std::set<int>& PositionMessages()
{
    static const std::set<int> positions = {
        Sci::SCI_GOTOPOS, Sci::SCI_SETCURRENTPOS, Sci::SCI_SETANCHOR, Sci::SCI_SETSELECTIONSTART,
        Sci::SCI_SETSELECTIONEND, Sci::SCI_SETTARGETSTART, Sci::SCI_SETTARGETEND, Sci::SCI_SETEMPTYSELECTION,
        Sci::SCI_INSERTTEXT, Sci::SCI_SETSEL, Sci::SCI_COPYRANGE, Sci::SCI_DELETERANGE, Sci::SCI_GETRANGEPOINTER,
    };
    return positions;
}

// Messages that read or pick in the completion list: Scintilla hands them to a list that exists only
// while one is shown.
bool NeedsCompletionList(int message)
{
    return message == Sci::SCI_AUTOCCOMPLETE || message == Sci::SCI_AUTOCSELECT || message == Sci::SCI_AUTOCGETCURRENT
        || message == Sci::SCI_AUTOCGETCURRENTTEXT;
}

const char* RefusalReason(int message)
{
    if (message == 0)
        return "no message";
    if (!SciParamKindTable().contains(message))
        return "not a message a macro may send";
    if (RefusedMessages().contains(message))
        return "refused for stored steps";
    if (DocumentPromiseMessages().contains(message))
        return "it would change what the document says it is";
    return nullptr;
}

sptr_t Clamp(sptr_t value, sptr_t low, sptr_t high) { return std::clamp(value, low, high); }

// Bounds the parameters of position messages by the document; -1 keeps its meaning where it has one.
void BoundPositions(int message, sptr_t length, sptr_t& w, sptr_t& l)
{
    switch (message) {
    case Sci::SCI_INSERTTEXT:
    case Sci::SCI_SETSEL:
        w = Clamp(w, -1, length);
        if (message == Sci::SCI_SETSEL)
            l = Clamp(l, -1, length);
        break;
    case Sci::SCI_COPYRANGE:
        w = Clamp(w, 0, length);
        l = Clamp(l, w, length);
        break;
    case Sci::SCI_DELETERANGE:
    case Sci::SCI_GETRANGEPOINTER:
        w = Clamp(w, 0, length);
        l = Clamp(l, 0, length - w);
        break;
    default:
        w = Clamp(w, 0, length);
        break;
    }
}

sptr_t Decode(int kind, const std::string& text)
{
    return kind == ParamValue ? ReadDecimal(text) : 0;
}

// A key may be bound only to a message without parameters that a step could send itself.
bool IsKeyCommand(sptr_t message)
{
    if (message <= 0 || message >= kFirstCommandMessage)
        return false;
    const int number = static_cast<int>(message);
    return SciParamKindTable().contains(number) && SciMessageKinds(number) == SciParamKinds(ParamNone, ParamNone)
        && !RefusedMessages().contains(number);
}

// Why a parameter is refused: a value outside its range in the view; null when it is within.
const char* OutOfRange(ParamRange range, sptr_t value, const ViewExtent& extent)
{
    if (range == ParamRange::KeyCommand)
        return IsKeyCommand(value) ? nullptr : "a key bound to a message a step may not send";
    return RangeAllows(range, value, extent) ? nullptr : "a number outside its range";
}

// Refuses numbers outside their ranges, so that no stored step makes Scintilla allocate, loop or assert
// without end; true when the step may be sent.
bool ParamsInRange(const MacroStep& step, const SciParamKinds& kinds, sptr_t w, sptr_t l, const ScintillaCalls& calls)
{
    if (kinds.first != ParamValue && kinds.second != ParamValue)
        return true;
    const MessageParamRanges* ranges = FindParamRanges(step.message);
    const char* reason = ranges == nullptr ? "a number without a known range" : nullptr;
    if (ranges != nullptr) {
        ViewExtent extent;
        extent.length = calls.Length();
        extent.lines = calls.LineCount();
        extent.selections = calls.Selections();
        extent.margins = calls.Call(Sci::SCI_GETMARGINS);
        for (sptr_t margin = 0; margin < extent.margins; ++margin) {
            if (margin != w)
                extent.otherMarginsWidth += calls.Call(Sci::SCI_GETMARGINWIDTHN, static_cast<uptr_t>(margin));
        }
        reason = OutOfRange(ranges->wParam, w, extent);
        if (reason == nullptr)
            reason = OutOfRange(ranges->lParam, l, extent);
    }
    if (reason != nullptr)
        LogW(2, "Macro step %d refused: %s (wParam %lld, lParam %lld)", step.message, reason,
             static_cast<long long>(w), static_cast<long long>(l));
    return reason == nullptr;
}

sptr_t SendStep(CTextEditView& view, const MacroStep& step, const SciParamKinds& kinds)
{
    const ScintillaCalls calls = view.Calls();
    if (NeedsCompletionList(step.message) && calls.Call(Sci::SCI_AUTOCACTIVE) == 0) {
        LogW(2, "Macro step %d refused: no completion list is shown", step.message);
        return 0;
    }
    const auto message = static_cast<unsigned>(step.message);
    sptr_t w = Decode(kinds.first, step.wParam);
    sptr_t l = Decode(kinds.second, step.lParam);
    if (PositionMessages().contains(step.message))
        BoundPositions(step.message, calls.Length(), w, l);
    if (!ParamsInRange(step, kinds, w, l, calls))
        return 0;
    if (kinds.first == ParamString)
        w = reinterpret_cast<sptr_t>(step.wParam.c_str());
    if (kinds.second != ParamString)
        return calls.Call(message, static_cast<uptr_t>(w), l);
    if (StringResultMessages().contains(step.message)) {
        const sptr_t needed = calls.Call(message, static_cast<uptr_t>(w), 0);
        if (needed < 0 || needed > kMaxStringResult) {
            LogW(2, "Macro step %d refused: a result of %lld bytes", step.message, static_cast<long long>(needed));
            return 0;
        }
        // Where wParam is the buffer's length, Scintilla writes that many bytes whatever the text holds.
        if (step.message == Sci::SCI_GETTEXT || step.message == Sci::SCI_GETCURLINE)
            w = std::clamp<sptr_t>(w, 0, needed);
        std::string buffer(static_cast<std::size_t>(needed) + 1, '\0');
        return calls.Call(message, static_cast<uptr_t>(w), reinterpret_cast<sptr_t>(buffer.data()));
    }
    if (IsTextLengthMessage(step.message)) {
        const auto size = static_cast<sptr_t>(step.lParam.size());
        if (w < 0 && !(w == -1 && TakesWholeTextLength(step.message))) {
            LogW(2, "Macro step %d refused: a text length of %lld", step.message, static_cast<long long>(w));
            return 0;
        }
        w = w < 0 ? size : std::min(w, size);
    }
    // The characters already typed of the word being completed: no more than lie before the caret.
    if (step.message == Sci::SCI_AUTOCSHOW)
        w = Clamp(w, 0, calls.CurrentPos());
    return calls.Call(message, static_cast<uptr_t>(w), reinterpret_cast<sptr_t>(step.lParam.c_str()));
}

} // namespace

sptr_t PlayStep(const MacroStep& step)
{
    CTextEditView* view = Services::Frame().GetActiveTextView();
    if (view == nullptr)
        return 0;
    const SciParamKinds kinds = SciMessageKinds(step.message);
    sptr_t result = 0;
    if (step.message >= kFirstCommandMessage) {
        const int command = kinds.first == ParamValue ? ReadDecimal(step.wParam) : 0;
        Services::Frame().SendCommand(command & 0xFFFF);
    } else if (const char* reason = RefusalReason(step.message)) {
        LogW(2, "Macro step %d (%s) refused: %s", step.message, step.name.c_str(), reason);
    } else {
        result = SendStep(*view, step, kinds);
    }
    if (DebugMode) {
        LogA(0, "Cmd: %s, WParam = %s, Lparam = %s, Result = %lld", step.name.c_str(), step.wParam.c_str(),
             step.lParam.c_str(), static_cast<long long>(result));
        LogA(0, "%s", "--------------------------------");
    }
    return result;
}

void Run(const MacroInfo& macro)
{
    if (g_running) {
        LogW(2, "The macro \"%ls\" was not played: a macro is already playing", qUtf16Printable(macro.name));
        return;
    }
    QPointer<CTextEditView> view = Services::Frame().GetActiveTextView();
    if (view == nullptr)
        return;
    // A copy: a view that records adds to the recorded macro while it plays.
    const std::vector<MacroStep> steps = macro.steps;
    struct RunningFlag {
        RunningFlag() { g_running = true; }
        ~RunningFlag() { g_running = false; }
        RunningFlag(const RunningFlag&) = delete;
        RunningFlag& operator=(const RunningFlag&) = delete;
    } running;
    view->Calls().BeginUndoAction();
    for (const MacroStep& step : steps)
        PlayStep(step);
    // A step may have closed the document.
    if (view != nullptr)
        view->Calls().EndUndoAction();
}

bool IsRunning() { return g_running; }

bool IsRefusedMessage(int message)
{
    return RefusedMessages().contains(message) || DocumentPromiseMessages().contains(message);
}

} // namespace Macros
