// Recording, step texts, playback as one undo action, the guards against hostile steps and the debug replay.
#include "core/language/LexerInfo.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/textview/HiddenTextView.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "controls/ProgressDlg.h"
#include "editing/typing/TypingAids.h"
#include "scripting/macros/DebugReplay.h"
#include "scripting/macros/MacroParamRanges.h"
#include "scripting/macros/MacroPlayer.h"
#include "scripting/macros/MacroRecorder.h"
#include "scripting/macros/MacroRunDlg.h"
#include "scripting/macros/MacroSteps.h"
#include "scripting/macros/PlayableMessages.h"
#include "scripting/macros/SciMessageTables.h"
#include "tests/support/FocusWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"
#include "tests/support/ViewOnDocument.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>

namespace {

using Sci = QsciScintillaBase;

// The main window as playback sees it: an active view and a command door.
class PlaybackFrame : public NullMainFrame {
public:
    CTextEditView* GetActiveTextView() override { return view; }
    // The id is noted before the hook runs, so the list holds it even when the hook starts another
    // playback or destroys the view.
    void SendCommand(int id) override
    {
        commands.push_back(id);
        if (onCommand)
            onCommand(id);
    }

    // Null stands for a main window without an active view.
    CTextEditView* view = nullptr;
    std::vector<int> commands;
    std::function<void(int)> onCommand;
};

// Types the text as key presses (any character, unlike QTest's key clicks).
void Type(QWidget& view, const QString& text)
{
    for (const QChar c : text) {
        // The key code is 0, so the character is carried by the event's text alone. The loop goes
        // by 16-bit units: a character beyond 16 bits would arrive as two events.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&view, &press);
    }
}

// Parameters are given as texts, the form a stored macro holds them in; one left out is an empty
// text.
MacroStep Step(int message, std::string w = {}, std::string l = {})
{
    MacroStep step;
    step.message = message;
    step.wParam = std::move(w);
    step.lParam = std::move(l);
    return step;
}

// Macros::Run plays into the view that the main window service names as active. This fixture puts
// its PlaybackFrame in that place and points it at its own view. A test that plays into another
// view sets frame.view and points it back before that view goes away.
class MacroPlayback : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        // The lookups of message kinds and names read these tables, so they are built before a
        // test records or plays.
        BuildSciMessageTables();
        frame.view = &view;
    }

    QByteArray Text() { return QByteArray(view.Calls().CharacterPointer()); }
    // The language of the document: C++, code where the typing aids act.
    void UseCode(LexerInfo& language)
    {
        language.lexerId = Sci::SCLEX_CPP;
        doc.SetLexer(&language);
        view.SetLexerId(Sci::SCLEX_CPP);
    }
    // Emptying the undo buffer makes this text the floor: a later Undo can take back what a test
    // played, but not the setting of the text itself.
    void SetText(const char* text)
    {
        view.Calls().SetText(QByteArrayView(text));
        view.Calls().EmptyUndoBuffer();
        view.Calls().GotoPos(0);
    }

    PlaybackFrame frame;
    // Declared after frame, which it refers to, so it is also taken down before frame is
    // destroyed.
    ServiceScope<IMainFrame> frameScope{frame};
};

TEST_F(MacroPlayback, TypingIsRecordedAsTypedReplaceSelStepsThatPlayBackAsOneUndo)
{
    MacroRecorder recorder;
    ServiceScope<IMacroRecorder> recorderScope(recorder);
    // The recorder is published as the service before it starts, because the view's reports reach
    // it that way.
    recorder.Start(&view);
    Type(view, QStringLiteral("ab\u00e9"));
    recorder.Stop();
    Type(view, QStringLiteral("z"));  // after the stop: not recorded
    const std::vector<MacroStep>& steps = recorder.Recorded().steps;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].message, Sci::SCI_REPLACESEL);
    EXPECT_EQ(steps[0].wParam, Macros::kTypedMark);
    EXPECT_EQ(steps[0].lParam, "a");
    // One typed character is one step, even when it takes two bytes in UTF-8.
    EXPECT_EQ(steps[2].lParam, "\xc3\xa9");

    SetText("");
    Macros::Run(recorder.Recorded());
    Macros::Run(recorder.Recorded());
    // The literal is split in two because a hex escape reads on through any hex digits: without
    // the break, "\xa9" would swallow the "ab" after it.
    EXPECT_EQ(Text(), QByteArray("ab\xc3\xa9" "ab\xc3\xa9"));
    // Each Run is an undo action of its own, so one Undo takes back the second playback and leaves
    // the first.
    view.Calls().Undo();
    EXPECT_EQ(Text(), QByteArray("ab\xc3\xa9"));
    view.Calls().Undo();
    EXPECT_EQ(Text(), QByteArray());
}

TEST_F(MacroPlayback, StepTextsRoundTripForEveryKind)
{
    const char* text = "caf\xc3\xa9";
    // Each row gives the raw parameters as Scintilla reports them and the texts the step should
    // hold. SCI_LINEDOWN takes no parameters and SCI_FINDTEXT takes a record in memory, so the 5
    // and 6 passed with them must leave no text. A line of -1 arrives as a huge unsigned number
    // and is still written "-1".
    const struct {
        int message;
        uptr_t w;
        sptr_t l;
        const char* wText;
        const char* lText;
    } cases[] = {
        {Sci::SCI_GOTOLINE, 41, 0, "41", ""},
        {Sci::SCI_GOTOLINE, static_cast<uptr_t>(-1), 0, "-1", ""},
        {Sci::SCI_SETSEL, 3, 7, "3", "7"},
        {Sci::SCI_REPLACESEL, 0, reinterpret_cast<sptr_t>(text), "", text},
        {Sci::SCI_SETPROPERTY, reinterpret_cast<uptr_t>("fold"), reinterpret_cast<sptr_t>("1"), "fold", "1"},
        {Sci::SCI_LINEDOWN, 5, 6, "", ""},
        {Sci::SCI_FINDTEXT, 5, 6, "", ""},
    };
    for (const auto& c : cases) {
        const MacroStep step = Macros::RecordedStep(c.message, c.w, c.l);
        EXPECT_EQ(step.wParam, c.wText) << c.message;
        EXPECT_EQ(step.lParam, c.lText) << c.message;
        EXPECT_TRUE(step.name.empty());
        // Only parameters that are numbers are read back. "-1" becomes -1 and then, as an unsigned
        // value, the same number that was recorded.
        if (step.wParamKind == ParamValue) {
            EXPECT_EQ(static_cast<uptr_t>(static_cast<sptr_t>(Macros::ReadDecimal(step.wParam))), c.w) << c.message;
        }
        if (step.lParamKind == ParamValue) {
            EXPECT_EQ(Macros::ReadDecimal(step.lParam), c.l) << c.message;
        }
    }
    // Leading spaces are skipped and reading stops at the first character that is no digit, so
    // "12abc" gives 12 and "abc" gives 0. A number too large for an int stops at the nearest limit
    // instead of wrapping round.
    const struct {
        const char* text;
        int value;
    } numbers[] = {
        {"10", 10}, {"  10", 10}, {"-1", -1}, {"12abc", 12}, {"abc", 0}, {"", 0},
        {"99999999999", std::numeric_limits<int>::max()}, {"-99999999999", std::numeric_limits<int>::min()},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(Macros::ReadDecimal(n.text), n.value) << n.text;
}

TEST_F(MacroPlayback, HostileStepsNeitherCorruptMemoryNorTheDocument)
{
    // Each row is one step played on "hello world", 11 bytes with the caret at 0, and the text and
    // caret it must leave. Most steps change nothing. Some are cut to what exists: adding 100000
    // bytes of "ab" adds two and leaves the caret at 2, a caret at 999999 stops at 11, and text
    // inserted at 500 goes to the end while the caret stays at 0.
    const struct {
        const char* label;
        MacroStep step;
        QByteArray text;
        sptr_t caret;
    } cases[] = {
        {"text into a short buffer", Step(Sci::SCI_GETTEXT, "2000000000"), "hello world", 0},
        {"current line into a short buffer", Step(Sci::SCI_GETCURLINE, "100000"), "hello world", 0},
        {"line into a short buffer", Step(Sci::SCI_GETLINE, "0"), "hello world", 0},
        {"font name into a short buffer", Step(Sci::SCI_STYLEGETFONT, "32"), "hello world", 0},
        {"new empty document", Step(Sci::SCI_SETDOCPOINTER, "0", "0"), "hello world", 0},
        {"release the document", Step(Sci::SCI_RELEASEDOCUMENT, "0", "0"), "hello world", 0},
        {"find with no record", Step(Sci::SCI_FINDTEXT, "0", "0"), "hello world", 0},
        {"range with no record", Step(Sci::SCI_GETTEXTRANGE, "0", "0"), "hello world", 0},
        {"styled text from nowhere", Step(Sci::SCI_ADDSTYLEDTEXT, "100", "0"), "hello world", 0},
        {"a document that leaks", Step(Sci::SCI_CREATEDOCUMENT), "hello world", 0},
        {"image data of no size", Step(Sci::SCI_REGISTERRGBAIMAGE, "1", "x"), "hello world", 0},
        {"unknown number", Step(3999, "1", "1"), "hello world", 0},
        {"added text longer than given", Step(Sci::SCI_ADDTEXT, "100000", "ab"), "abhello world", 2},
        {"caret past the end", Step(Sci::SCI_GOTOPOS, "999999"), "hello world", 11},
        {"caret before the start", Step(Sci::SCI_SETCURRENTPOS, "-50"), "hello world", 0},
        {"deletion past the end", Step(Sci::SCI_DELETERANGE, "5", "99999"), "hello world", 0},
        {"copy past the end", Step(Sci::SCI_COPYRANGE, "-3", "99999"), "hello world", 0},
        {"insertion past the end", Step(Sci::SCI_INSERTTEXT, "500", "!"), "hello world!", 0},
        {"copied text of negative length", Step(Sci::SCI_COPYTEXT, "-1", "ab"), "hello world", 0},
        {"copied text longer than given", Step(Sci::SCI_COPYTEXT, "100000", "ab"), "hello world", 0},
        {"added text of negative length", Step(Sci::SCI_ADDTEXT, "-5", "ab"), "hello world", 0},
        {"appended text of negative length", Step(Sci::SCI_APPENDTEXT, "-2", "ab"), "hello world", 0},
        {"search of negative length", Step(Sci::SCI_SEARCHINTARGET, "-7", "o"), "hello world", 0},
        {"replacement of negative length", Step(Sci::SCI_REPLACETARGETRE, "-2", "ab"), "hello world", 0},
        {"completion typed before the start", Step(Sci::SCI_AUTOCSHOW, "99999", "alpha beta"), "hello world", 0},
        {"completion typed after the caret", Step(Sci::SCI_AUTOCSHOW, "-99999", "alpha beta"), "hello world", 0},
    };
    for (const auto& c : cases) {
        // Text and caret are set afresh, so no row depends on what the row before it left.
        SetText("hello world");
        MacroInfo macro;
        macro.AddStep(c.step);
        Macros::Run(macro);
        EXPECT_EQ(Text(), c.text) << c.label;
        EXPECT_EQ(view.Calls().CurrentPos(), c.caret) << c.label;
    }
}

TEST_F(MacroPlayback, APlaceOrALengthInsideACharacterTakesTheWholeCharacter)
{
    // "\u00e9" takes bytes 0 and 1, "\u20ac" bytes 2 to 4.
    const struct {
        const char* label;
        std::vector<MacroStep> steps;
        QByteArray text;
    } cases[] = {
        {"caret moved inside", {Step(Sci::SCI_GOTOPOS, "1"), Step(Sci::SCI_REPLACESEL, "", "x")}, "x\u00e9\u20ac"},
        {"selection ends inside", {Step(Sci::SCI_SETSEL, "1", "4"), Step(Sci::SCI_REPLACESEL, "", "x")}, "x\u20ac"},
        {"anchor inside", {Step(Sci::SCI_GOTOPOS, "5"), Step(Sci::SCI_SETANCHOR, "3"), Step(Sci::SCI_CLEAR)}, "\u00e9"},
        {"insertion inside", {Step(Sci::SCI_INSERTTEXT, "3", "x")}, "\u00e9x\u20ac"},
        {"length inside the added text", {Step(Sci::SCI_ADDTEXT, "3", "\u00e9\u20ac")}, "\u00e9\u00e9\u20ac"},
        {"length inside the appended text", {Step(Sci::SCI_APPENDTEXT, "4", "\u20ac\u00e9")}, "\u00e9\u20ac\u20ac"},
        {"search from an anchor an edit moved inside",
         {Step(Sci::SCI_DOCUMENTEND), Step(Sci::SCI_SEARCHANCHOR), Step(Sci::SCI_DOCUMENTSTART),
          Step(Sci::SCI_REPLACESEL, "", "ab"), Step(Sci::SCI_SEARCHNEXT, "0", ""), Step(Sci::SCI_REPLACESEL, "", "x")},
         "ab\u00e9x\u20ac"},
    };
    for (const auto& c : cases) {
        SetText("\u00e9\u20ac");
        MacroInfo macro;
        for (const MacroStep& step : c.steps)
            macro.AddStep(step);
        Macros::Run(macro, Macros::StepOrigin::DebugReplay);
        EXPECT_EQ(Text(), c.text) << c.label;
    }
}

TEST_F(MacroPlayback, StoredStepsARecordingCannotHoldAreRefusedAndTheRestPlays)
{
    // Below the largest int, so reading the number does not change it and the check of its range
    // has to catch it.
    const std::string huge = "2000000000";
    const struct {
        const char* label;
        // The steps of a row are played together, since some rows are wrong only as a pair or a
        // group: the two stylings of 12 each are one example.
        std::vector<MacroStep> steps;
    } refused[] = {
        {"style beyond the last", {Step(Sci::SCI_STYLESETFORE, huge, "255")}},
        {"style of a style query", {Step(Sci::SCI_STYLEGETSIZE, huge)}},
        {"font size", {Step(Sci::SCI_STYLESETSIZE, "32", huge)}},
        {"indentation", {Step(Sci::SCI_SETLINEINDENTATION, "0", "4")}},
        {"indentation of a line past the end", {Step(Sci::SCI_SETLINEINDENTATION, huge, "4")}},
        {"state of a line past the end", {Step(Sci::SCI_SETLINESTATE, huge, "1")}},
        {"margin text of a line past the end", {Step(Sci::SCI_MARGINSETTEXT, huge, "x")}},
        {"annotation of a negative line", {Step(Sci::SCI_ANNOTATIONSETTEXT, "-1", "x")}},
        {"marker on a line past the end", {Step(Sci::SCI_MARKERADD, huge, "1")}},
        {"marker number", {Step(Sci::SCI_MARKERDEFINE, huge, "0")}},
        {"marker shape of a character", {Step(Sci::SCI_MARKERDEFINE, "1", "10065")}},
        {"indicator number", {Step(Sci::SCI_INDICSETSTYLE, "-1", "1")}},
        {"current indicator", {Step(Sci::SCI_SETINDICATORCURRENT, huge)}},
        {"indicator filled past the end", {Step(Sci::SCI_INDICATORFILLRANGE, "0", huge)}},
        {"margin the view lacks", {Step(Sci::SCI_SETMARGINWIDTHN, "99", "16")}},
        {"margin width", {Step(Sci::SCI_SETMARGINWIDTHN, "0", "256")}},
        {"blank space beside the text", {Step(Sci::SCI_SETMARGINLEFT, "0", "1000")}},
        {"line spacing taller than a screen", {Step(Sci::SCI_SETEXTRAASCENT, "1048576")}},
        {"end at the last line: neither yes nor no", {Step(Sci::SCI_SETENDATLASTLINE, "2")}},
        {"sticky caret: no such mode", {Step(Sci::SCI_SETCARETSTICKY, "3")}},
        {"scroll width of nothing", {Step(Sci::SCI_SETSCROLLWIDTH, "0")}},
        {"search flags", {Step(Sci::SCI_SETSEARCHFLAGS, "1")}},
        {"cursor that is none", {Step(Sci::SCI_SETCURSOR, "3")}},
        {"completion pick without a list", {Step(Sci::SCI_AUTOCCOMPLETE)}},
        {"undo collection", {Step(Sci::SCI_SETUNDOCOLLECTION, "0")}},
        {"undo group closed", {Step(Sci::SCI_ENDUNDOACTION)}},
        {"undo", {Step(Sci::SCI_UNDO)}},
        {"selection the view lacks", {Step(Sci::SCI_SETSELECTIONNCARET, "5", "1")}},
        {"selection past the end", {Step(Sci::SCI_SETSELECTION, huge, "0")}},
        {"tab width", {Step(Sci::SCI_SETTABWIDTH, huge)}},
        {"zoom", {Step(Sci::SCI_SETZOOM, huge)}},
        {"columns scrolled", {Step(Sci::SCI_LINESCROLL, huge, "0")}},
        {"current line into a buffer (the debug replay's read)", {Step(Sci::SCI_GETCURLINE, "1")}},
        {"caret set (the debug replay's move)", {Step(Sci::SCI_SETCURRENTPOS, "3")}},
        {"key bound to a new document", {Step(Sci::SCI_ASSIGNCMDKEY, "65", std::to_string(Sci::SCI_CREATEDOCUMENT))}},
        {"key bound to select all", {Step(Sci::SCI_ASSIGNCMDKEY, "65", std::to_string(Sci::SCI_SELECTALL))}},
        // Numbers each within a range of its own that abort Scintilla or lose edits together.
        {"styling past the end", {Step(Sci::SCI_STARTSTYLING, "10"), Step(Sci::SCI_SETSTYLING, "3")}},
        {"styling twice", {Step(Sci::SCI_SETSTYLING, "12"), Step(Sci::SCI_SETSTYLING, "12")}},
        {"annotations, wrap and split",
         {Step(Sci::SCI_ANNOTATIONSETVISIBLE, "2"), Step(Sci::SCI_SETWRAPMODE, "3"), Step(Sci::SCI_LINESSPLIT, "3")}},
        {"undo history emptied", {Step(Sci::SCI_EMPTYUNDOBUFFER)}},
        {"line ends converted to CR", {Step(Sci::SCI_CONVERTEOLS, "1")}},
        {"Enter unbound", {Step(Sci::SCI_CLEARCMDKEY, "13")}},
        {"text hidden", {Step(Sci::SCI_STYLESETVISIBLE, "0", "0")}},
    };
    // Read before the rows are played, as the width that each of them has to leave alone.
    const int tabWidth = view.Calls().TabWidth();
    for (const auto& c : refused) {
        SetText("hello world");
        // The save point comes before the typing, so the document counts as modified because of
        // "unsaved" alone. A step that emptied the undo history or moved the save point would show
        // as an unmodified document further down.
        view.Calls().SetSavePoint();
        Type(view, QStringLiteral("unsaved"));
        MacroInfo macro;
        macro.name = QStringLiteral("hostile");
        macro.steps = c.steps;
        // A good step at the end shows that a refusal skips just the refused step: the "!" still
        // goes in after the typed text.
        macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "!"));
        Macros::Run(macro);
        EXPECT_EQ(Text(), QByteArray("unsaved!hello world")) << c.label;
        EXPECT_EQ(view.Calls().TabWidth(), tabWidth) << c.label;
        EXPECT_EQ(view.Calls().Call(Sci::SCI_GETLINEINDENTATION, 0), 0) << c.label;
        EXPECT_EQ(view.Calls().Call(Sci::SCI_STYLEGETVISIBLE, 0), 1) << c.label;
        // The typed text still counts as unsaved once the macro is undone, and Enter still breaks the line.
        view.Calls().Undo();
        // The Undo took back the macro's "!" and nothing else, so the typed text is still there
        // and still unsaved.
        EXPECT_TRUE(view.Calls().Modify()) << c.label;
        // Goes through the view's key bindings, so it would fail if a step had unbound Enter, and
        // the text it leaves shows which line end was used.
        QTest::keyClick(&view, Qt::Key_Return);
        EXPECT_EQ(Text(), QByteArray("unsaved\nhello world")) << c.label;
        EXPECT_EQ(view.Calls().EOLMode(), Sci::SC_EOL_LF) << c.label;
    }

    const struct {
        const char* label;
        MacroStep step;
        QByteArray text;
    } played[] = {
        {"a line past the last", Step(Sci::SCI_GOTOLINE, huge), "hello world\nsecond!"},
        {"the caret past the end", Step(Sci::SCI_GOTOPOS, huge), "hello world\nsecond!"},
        {"a search from the anchor", Step(Sci::SCI_SEARCHNEXT, std::to_string(Sci::SCFIND_MATCHCASE), "world"), "hello !\nsecond"},
        {"lines selected", Step(Sci::SCI_SETSELECTIONMODE, "2"), "!\nsecond"},
        {"text put in at the caret", Step(Sci::SCI_INSERTTEXT, "-1", "ab"), "!abhello world\nsecond"},
    };
    for (const auto& c : played) {
        SetText("hello world\nsecond");
        MacroInfo macro;
        macro.AddStep(c.step);
        macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "!"));
        Macros::Run(macro);
        EXPECT_EQ(Text(), c.text) << c.label;
    }
}

// Steps that copy the text onto itself double it each time: the run ends once a step took the text past the
// ceiling, with one log line, and says so to the repeats of Run Macro Multiple Times.
TEST_F(MacroPlayback, AStepThatGrowsTheTextPastTheCeilingEndsTheRun)
{
    QStringList stops;
    // The sink refers to the local list, so it is taken out again right after the run, before the
    // list goes out of scope.
    SetLogLineSink([&stops](int, const QString& line) {
        if (line.contains(QStringLiteral("was stopped")))
            stops.append(line);
    });
    MacroInfo macro;
    macro.name = QStringLiteral("doubling");
    // Each pair of steps doubles the text. Thirty pairs on 1024 characters would ask for 2 to the
    // power of 40, so the test depends on the run being stopped.
    for (int i = 0; i < 30; ++i) {
        macro.AddStep(Step(Sci::SCI_SELECTALL));
        macro.AddStep(Step(Sci::SCI_SELECTIONDUPLICATE));
    }
    SetText(std::string(1024, 'a').c_str());
    // 1024 doubled six times is 65536, exactly the ceiling, which is still allowed. The seventh
    // duplicate, step 14, would make 131072, so the run ends there with the text at 65536.
    constexpr long long kCeiling = 64 * 1024;
    EXPECT_FALSE(Macros::Run(macro, Macros::StepOrigin::StoredMacro, kCeiling));
    SetLogLineSink(nullptr);
    EXPECT_EQ(view.Calls().Length(), kCeiling);
    ASSERT_EQ(stops.size(), 1);
    EXPECT_TRUE(stops[0].contains(QStringLiteral("\"doubling\" was stopped at step 14"))) << stops[0].toStdString();
    // A run that stays under the ceiling plays to its end.
    MacroInfo small;
    small.AddStep(Step(Sci::SCI_REPLACESEL, "", "x"));
    EXPECT_TRUE(Macros::Run(small, Macros::StepOrigin::StoredMacro, kCeiling));
}

TEST_F(MacroPlayback, ARefusedStepIsLoggedOnceWithTheMacroAndItsPlace)
{
    // DebugMode is global, so its value is kept here and put back after the run.
    const bool debug = DebugMode;
    DebugMode = true;
    QStringList refusals;
    SetLogLineSink([&refusals](int, const QString& line) {
        if (line.contains(QStringLiteral("refused")))
            refusals.append(line);
    });
    MacroInfo macro;
    macro.name = QStringLiteral("caf\u00e9");
    // Steps are counted from 1 in the log. The second and third are refused, with one line for
    // each, and the first and last play, which gives "ac".
    macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "a"));
    macro.AddStep(Step(Sci::SCI_CONVERTEOLS, "1"));
    macro.AddStep(Step(Sci::SCI_ADDTEXT, "-1", "b"));
    macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "c"));
    SetText("");
    Macros::Run(macro);
    SetLogLineSink(nullptr);
    DebugMode = debug;
    EXPECT_EQ(Text(), QByteArray("ac"));
    // An ASSERT, because the lines below index the list.
    ASSERT_EQ(refusals.size(), 2) << refusals.join(u'\n').toStdString();
    EXPECT_TRUE(refusals[0].contains(QStringLiteral("\"caf\u00e9\", step 2 (message 2029)"))) << refusals[0].toStdString();
    EXPECT_TRUE(refusals[1].contains(QStringLiteral("step 3 (message 2001)"))) << refusals[1].toStdString();
}

TEST_F(MacroPlayback, MarginsTogetherStayNarrowerThanASmallWindow)
{
    const ScintillaCalls calls = view.Calls();
    const sptr_t margins = calls.Call(Sci::SCI_GETMARGINS);
    ASSERT_GE(margins, 2);
    // The widths are set to 0 first, so that a width still 0 at the end means no step changed it.
    for (sptr_t margin = 0; margin < margins; ++margin)
        calls.Call(Sci::SCI_SETMARGINWIDTHN, static_cast<uptr_t>(margin), 0);
    MacroInfo macro;
    macro.AddStep(Step(Sci::SCI_SETMARGINWIDTHN, "0", "300"));
    macro.AddStep(Step(Sci::SCI_SETMARGINWIDTHN, "1", "85"));
    macro.AddStep(Step(Sci::SCI_SETMARGINLEFT, "0", "64"));
    // Both origins are tried on the same view with nothing reset between them, and the widths have
    // to be 0 after both.
    for (const Macros::StepOrigin origin : {Macros::StepOrigin::StoredMacro, Macros::StepOrigin::DebugReplay})
        Macros::Run(macro, origin);
    EXPECT_EQ(calls.Call(Sci::SCI_GETMARGINWIDTHN, 0), 0);
    EXPECT_EQ(calls.Call(Sci::SCI_GETMARGINWIDTHN, 1), 0);
}

TEST(MacroParamRanges, EveryNumberAStepMaySendHasARange)
{
    BuildSciMessageTables();
    // The messages a stored macro may send, followed by those open to the debug replay alone, make
    // up everything a step may send.
    std::vector<int> playable(Macros::RecordedMessages().begin(), Macros::RecordedMessages().end());
    playable.insert(playable.end(), Macros::ReplayOnlyMessages().begin(), Macros::ReplayOnlyMessages().end());
    for (const int message : playable) {
        const SciParamKinds kinds = SciMessageKinds(message);
        const Macros::MessageParamRanges* ranges = Macros::FindParamRanges(message);
        // A message without a number parameter must have no row of ranges. One that has a number
        // needs a row, with a range for exactly the parameters that are numbers.
        if (kinds.first != ParamValue && kinds.second != ParamValue) {
            EXPECT_EQ(ranges, nullptr) << message;
            continue;
        }
        ASSERT_NE(ranges, nullptr) << message;
        EXPECT_EQ(kinds.first == ParamValue, ranges->wParam != Macros::ParamRange::None) << message;
        EXPECT_EQ(kinds.second == ParamValue, ranges->lParam != Macros::ParamRange::None) << message;
    }
    // The check the other way round: a row for a message that no step may send would be dead
    // weight, so it fails here.
    for (const Macros::MessageParamRanges& row : Macros::AllParamRanges())
        EXPECT_NE(std::find(playable.begin(), playable.end(), row.message), playable.end()) << row.message;
}

// A view of its own for each message of the sweep below, so that what one message leaves behind (a zoom,
// a wrap, a margin) does not hide what the next one does.
struct SweepView {
    // The view gets a size before its text, because the checks of caret and line height measure
    // against its viewport. The undo buffer is emptied so that the starting text cannot be undone.
    explicit SweepView(const char* text = "hello world\nsecond line\n")
    {
        view.Create();
        view.resize(600, 400);
        view.SetDocument(&doc);
        doc.SetTextView(0, &view);
        view.Calls().SetText(QByteArrayView(text));
        view.Calls().EmptyUndoBuffer();
    }
    // Declared before the view, so the view is destroyed first, while its document still exists.
    CDocument doc{DocSaved, QString(), true};
    CTextEditView view;
};

// A recording view: what Scintilla reports while it records lands in the recorder's macro.
struct RecordingView : SweepView {
    // The text has a tab, an empty line and several words that hold "ta", so that movements,
    // indentation and searches have something to act on. Playback tests compare two such views,
    // which both start from this text with the caret at 0.
    RecordingView() : SweepView("alpha beta\n\tgamma delta\n\nepsilon zeta eta\ntheta iota\n") { view.Calls().GotoPos(0); }
    // Destroyed before the view in the base, so a test that starts a recording also stops it
    // before the view goes out of scope.
    MacroRecorder recorder;
    ServiceScope<IMacroRecorder> recorderScope{recorder};
};

TEST_F(MacroPlayback, EveryMessageScintillaRecordsIsOneAStoredMacroPlays)
{
    RecordingView recording;
    recording.recorder.Start(&recording.view);
    const ScintillaCalls calls = recording.view.Calls();
    // Every message without parameters (each keyboard command among them), then typing. The completion
    // list's own messages need a list shown; a document made is nobody's to release.
    std::set<int> completionList;
    for (const auto& [name, message] : SciMessageNameTable()) {
        if (name.starts_with("SCI_AUTOC"))
            completionList.insert(message);
    }
    // Asks Scintilla itself what it reports instead of trusting a list: each message in the table
    // that takes no parameters is sent while recording is on.
    for (const auto& [message, kinds] : SciParamKindTable()) {
        // SCI_STOPRECORD is left out because it would end the recording the loop depends on.
        if (message >= 4000 || kinds != SciParamKinds(ParamNone, ParamNone) || message == Sci::SCI_STOPRECORD
            || message == Sci::SCI_CREATEDOCUMENT || completionList.contains(message))
            continue;
        calls.Call(static_cast<unsigned>(message));
        // Recording is switched on again after each message, so that one which turned it off
        // cannot hide the reports of those after it.
        calls.Call(Sci::SCI_STARTRECORD);
    }
    Type(recording.view, QStringLiteral("x\u00e9\t"));
    QTest::keyClick(&recording.view, Qt::Key_Return);
    recording.recorder.Stop();
    std::set<int> reported;
    for (const MacroStep& step : recording.recorder.Recorded().steps)
        reported.insert(step.message);
    // These two guard the loop below, which would pass without checking anything if nothing had
    // been reported.
    ASSERT_TRUE(reported.contains(Sci::SCI_REPLACESEL));
    ASSERT_TRUE(reported.contains(Sci::SCI_LINEDOWN));
    for (const int message : reported)
        EXPECT_TRUE(Macros::MayPlay(message, Macros::StepOrigin::StoredMacro)) << message;
}

TEST_F(MacroPlayback, APasteAndAReplacementOfTheSelectionAreRecordedAsThemselvesAndPlayBack)
{
    // Both are written as a target replacement with the caret moved after it: the recording holds the paste
    // and the replacement, not the move.
    QGuiApplication::clipboard()->setText(QStringLiteral("P\r\nQ"));
    // The same text as a RecordingView starts with, so the playback in the fixture's view begins
    // from equal ground.
    const std::string original = "alpha beta\n\tgamma delta\n\nepsilon zeta eta\ntheta iota\n";
    RecordingView recording;
    const ScintillaCalls calls = recording.view.Calls();
    // Selects "beta" before the recorder starts, so the selection is not part of the macro and has
    // to be made again before the playback.
    calls.SetSel(6, 10);
    recording.recorder.Start(&recording.view);
    calls.Paste();
    calls.ReplaceSel("R");
    recording.recorder.Stop();
    const std::string recorded(calls.CharacterPointer());
    // The paste turns "alpha beta" into "alpha P\nQ" and leaves the caret after Q, where the R
    // then goes in.
    EXPECT_EQ(recorded.substr(0, 11), "alpha P\nQR\n");
    std::vector<int> messages;
    for (const MacroStep& step : recording.recorder.Recorded().steps)
        messages.push_back(step.message);
    EXPECT_EQ(messages, (std::vector<int>{Sci::SCI_PASTE, Sci::SCI_REPLACESEL}));

    SetText(original.c_str());
    view.Calls().SetSel(6, 10);
    Macros::Run(recording.recorder.Recorded());
    EXPECT_EQ(std::string(view.Calls().CharacterPointer()), recorded);
}

// The macro as the settings file gives it back after a restart: saved under a free command id, read anew.
MacroInfo AfterARestart(MacroInfo macro)
{
    // The caller has to provide a temporary application folder with a config.xml, since both loads
    // and the save go through the settings file there.
    macro.name = QStringLiteral("recorded");
    macro.commandId = 50350;
    {
        // This settings object ends with its block, so what is returned can only have come back
        // through the file.
        AppSettings settings;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. That is also why the end of the function allows for an empty list.
        EXPECT_TRUE(settings.LoadConfig());
        settings.savedMacros = {macro};
        EXPECT_TRUE(settings.SaveConfig());
    }
    AppSettings restarted;
    EXPECT_TRUE(restarted.LoadConfig());
    EXPECT_EQ(restarted.savedMacros.size(), 1u);
    return restarted.savedMacros.empty() ? MacroInfo{} : restarted.savedMacros[0];
}

// A text recorded into a macro keeps every byte, NULs among them, on each road that records one, through the
// settings file and a restart, and plays back whole.
TEST_F(MacroPlayback, ARecordedTextKeepsEveryByteThroughTheSettingsAndPlayback)
{
    // Bytes 1 to 255 with a NUL put in at index 100, 256 bytes in all. This is not valid UTF-8,
    // and code that stopped at a NUL would keep just the first 100 bytes.
    QByteArray everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte.append(static_cast<char>(b));
    everyByte.insert(100, '\0');
    QString everyCharacter;
    // The same idea in characters: "x" stands in the place of character 0, and the one NUL goes in
    // at index 50. Characters from 128 on take two bytes each once they are turned into UTF-8.
    for (char16_t c = 0; c < 256; ++c)
        everyCharacter.append(QChar(c == 0 ? u'x' : c));
    everyCharacter.insert(50, QChar(u'\0'));
    TestSupport::TempAppFolder folder;
    // Written first, since AfterARestart loads the settings before it saves the macro.
    ASSERT_TRUE(TestSupport::WriteFile(folder.FilePath(QStringLiteral("config.xml")),
                                       "<Configurations><ConfMain/><Macros/></Configurations>"));
    AppSettings settings;
    SettingsScope settingsScope{settings};
    CTypingAids aids;
    ServiceScope<ITypingAids> aidsScope{aids};
    const struct {
        const char* road;
        std::vector<Span> selections; // the first is the main one
        std::function<void(CTextEditView&)> write;
        QByteArray recorded;          // the text the recording holds
    } cases[] = {
        {"a replacement of one selection", {{2, 5}}, [&](CTextEditView& v) { v.Calls().ReplaceSel(everyByte); }, everyByte},
        {"a replacement over several selections", {{2, 5}, {7, 7}}, [&](CTextEditView& v) { v.Calls().ReplaceSel(everyByte); },
         everyByte},
        {"a text added at the caret", {{3, 3}}, [&](CTextEditView& v) { v.Calls().AddText(everyByte); }, everyByte},
        {"a clip", {{3, 3}}, [&](CTextEditView& v) { aids.InsertTextClip(&v, everyCharacter); }, everyCharacter.toUtf8()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        // Start is the anchor and end the caret. Adding a selection makes the added one the main
        // selection, so the first is made main again at the end.
        const auto select = [&c](CTextEditView& v) {
            v.Calls().SetSelection(c.selections.front().end, c.selections.front().start);
            for (std::size_t i = 1; i < c.selections.size(); ++i)
                v.Calls().AddSelection(c.selections[i].end, c.selections[i].start);
            v.SendEditor(Sci::SCI_SETMAINSELECTION, 0);
        };
        RecordingView recording;
        // The selections are made before the recording starts and again in the view that replays,
        // so the macro holds the writing alone and both views start alike.
        select(recording.view);
        recording.recorder.Start(&recording.view);
        c.write(recording.view);
        recording.recorder.Stop();
        // Read by range, because the text has NULs in it and a read through a character pointer
        // would end at the first.
        const QByteArray written = recording.view.Calls().StringOfRange({0, recording.view.Calls().Length()});
        if (c.recorded == everyByte) {
            EXPECT_TRUE(written.contains(everyByte));
        }
        const std::vector<MacroStep>& steps = recording.recorder.Recorded().steps;
        // Both sides carry their length, so a step whose text was cut at the NUL does not match.
        EXPECT_TRUE(std::any_of(steps.begin(), steps.end(),
                                [&c](const MacroStep& step) { return step.lParam == c.recorded.toStdString(); }));
        const MacroInfo restarted = AfterARestart(recording.recorder.Recorded());
        RecordingView replay;
        select(replay.view);
        // Run plays into the active view, so the replay view takes that place until it has been
        // compared. It is handed back before replay is destroyed at the end of the pass.
        frame.view = &replay.view;
        Macros::Run(restarted);
        EXPECT_EQ(replay.view.Calls().StringOfRange({0, replay.view.Calls().Length()}), written);
        frame.view = &view;
    }
}

// Parameters for a recorded message sent by hand: a small number, a short text.
MacroStep SampleStep(int message)
{
    // Chooses parameters that are valid for the message, so that it is reported when sent and
    // accepted when played. Searches look for "ta", which the text of a RecordingView contains.
    const SciParamKinds kinds = SciMessageKinds(message);
    MacroStep step = Step(message);
    if (message == Sci::SCI_SEARCHNEXT || message == Sci::SCI_SEARCHPREV)
        return Step(message, "0", "ta");
    if (message == Sci::SCI_SETSELECTIONMODE)
        return Step(message, "0");
    // Beside a text the number is 2, which is also the length of "ok", so it fits whether the
    // message reads it as a length or as a place near the start.
    if (kinds.first == ParamValue)
        step.wParam = kinds.second == ParamString ? "2" : "3";
    if (kinds.second == ParamString)
        step.lParam = "ok";
    return step;
}

TEST_F(MacroPlayback, ARecordingOfEveryKeyCommandPlaysBackFromTheSettingsAfterARestart)
{
    TestSupport::TempAppFolder folder;
    ASSERT_TRUE(TestSupport::WriteFile(folder.FilePath(QStringLiteral("config.xml")),
                                       "<Configurations><ConfMain/><Macros/></Configurations>"));
    QByteArray recordedText;
    MacroInfo restarted;
    {
        // The recording view and its recorder live in this block alone; the text and the macro
        // read back from the settings are all that leaves it.
        RecordingView recording;
        recording.recorder.Start(&recording.view);
        const ScintillaCalls calls = recording.view.Calls();
        for (const int message : Macros::RecordedMessages()) {
            // The index at which the first step reported for this message will stand.
            const std::size_t before = recording.recorder.Recorded().steps.size();
            const MacroStep sample = SampleStep(message);
            const SciParamKinds kinds = SciMessageKinds(message);
            // The texts of the sample are turned into what Scintilla takes: a number, or a pointer
            // into sample, which lives until the call has returned.
            const uptr_t w = kinds.first == ParamValue ? static_cast<uptr_t>(Macros::ReadDecimal(sample.wParam)) : 0;
            calls.Call(static_cast<unsigned>(message), w, kinds.second == ParamString ? reinterpret_cast<sptr_t>(sample.lParam.c_str()) : 0);
            // Scintilla reports Enter as the line end it types.
            const int expected = message == Sci::SCI_NEWLINE ? Sci::SCI_REPLACESEL : message;
            const std::vector<MacroStep>& steps = recording.recorder.Recorded().steps;
            // An ASSERT, because steps[before] does not exist when the message was not reported.
            ASSERT_GT(steps.size(), before) << message << " is not reported while recording";
            EXPECT_EQ(steps[before].message, expected) << message;
            // Typed once in the middle of the commands, so the macro also holds typed characters,
            // one of them of three bytes.
            if (message == Sci::SCI_LINEDOWN)
                Type(recording.view, QStringLiteral("typed \u20ac"));
        }
        recording.recorder.Stop();
        recordedText = QByteArray(calls.CharacterPointer());
        restarted = AfterARestart(recording.recorder.Recorded());
    }
    RecordingView replay;
    frame.view = &replay.view;
    Macros::Run(restarted);
    EXPECT_EQ(QByteArray(replay.view.Calls().CharacterPointer()), recordedText);
    // Equal text could also come from a playback that lost the undo history; the document must
    // still count as changed.
    EXPECT_TRUE(replay.view.Calls().Modify());
    frame.view = &view;
}

// Why the view no longer holds what the document promises or no longer shows where the user types;
// empty when it still does.
std::string Damage(CTextEditView& view, int charset)
{
    const ScintillaCalls calls = view.Calls();
    if (calls.CodePage() != Sci::SC_CP_UTF8)
        return "code page " + std::to_string(calls.CodePage());
    if (calls.Call(Sci::SCI_STYLEGETCHARACTERSET, Sci::STYLE_DEFAULT) != charset)
        return "character set changed";
    if (calls.ReadOnly())
        return "read-only";
    if (!QByteArray(calls.CharacterPointer()).contains("\xc3\xa9\xe2\x82\xac"))
        return "typed text lost or damaged";
    const sptr_t caret = calls.CurrentPos();
    const int x = calls.PointXFromPosition(caret);
    const int y = calls.PointYFromPosition(caret);
    // The caret has to lie inside the visible area, so a step that scrolled, zoomed or widened a
    // margin until the user could not see it is caught here.
    const QSize area = view.viewport()->size();
    if (x < 0 || x >= area.width() || y < 0 || y >= area.height())
        return "caret out of view at " + std::to_string(x) + "," + std::to_string(y);
    // A line must have some height and must not be taller than the view, or the text could not be
    // read even with the caret in place.
    const sptr_t height = calls.Call(Sci::SCI_TEXTHEIGHT, static_cast<uptr_t>(calls.LineFromPosition(caret)));
    if (height <= 0 || height > area.height())
        return "line height " + std::to_string(height);
    return {};
}

TEST_F(MacroPlayback, HostileNumbersInEveryMessageLeaveTheDocumentUtf8AndDrawn)
{
    // A negative number, two small ones that are valid for many messages, and the largest int.
    const std::string hostile[] = {"-1", "2", "3", "2147483647"};
    for (const auto& [message, kinds] : SciParamKindTable()) {
        if (message >= 4000)
            continue;
        SweepView sweep;
        frame.view = &sweep.view;
        // Taken before a step is played, as the value to compare with afterwards.
        const int charset = static_cast<int>(sweep.view.Calls().Call(Sci::SCI_STYLEGETCHARACTERSET, Sci::STYLE_DEFAULT));
        for (const std::string& value : hostile) {
            const std::string safe = kinds.second == ParamString ? "x" : "0";
            // The bad value goes into both parameters, then into the first alone, then into the
            // second alone. With one of them harmless, a message that checks its first parameter
            // cannot hide a gap in the second. Four values make twelve runs for each message.
            for (const auto& [w, l] : {std::pair(value, value), std::pair(value, safe), std::pair(std::string("0"), value)}) {
                MacroInfo macro;
                macro.AddStep(Step(message, w, l));
                Macros::Run(macro);
                // Typed after each run: the damage a step does may show only when the user goes on
                // typing.
                Type(sweep.view, QStringLiteral("\u00e9\u20ac"));
                const std::string damage = Damage(sweep.view, charset);
                // The text after the failure names the message and both parameters, enough to
                // repeat it as a single step.
                ASSERT_TRUE(damage.empty()) << "message " << message << " (" << w << ", " << l << "): " << damage;
            }
        }
        // Painting runs what the steps changed in the view's looks.
        EXPECT_FALSE(sweep.view.grab().isNull()) << message;
        frame.view = &view;
    }
}

// Uses one view throughout, where the test before makes a new one for each message, so effects
// that are harmless alone can add up.
TEST_F(MacroPlayback, HostileNumbersPlayedOneAfterAnotherLeaveOneViewModifiedLfAndDrawn)
{
    SweepView sweep;
    frame.view = &sweep.view;
    const ScintillaCalls calls = sweep.view.Calls();
    // From here the typed "unsaved" keeps the document modified. A message that emptied the undo
    // history or set a save point would clear that state and be named by the check after its run.
    calls.SetSavePoint();
    Type(sweep.view, QStringLiteral("unsaved"));
    const std::string hostile[] = {"-1", "2", "3", "2147483647"};
    for (const Macros::StepOrigin origin : {Macros::StepOrigin::StoredMacro, Macros::StepOrigin::DebugReplay}) {
        for (const std::string& value : hostile) {
            for (const auto& [message, kinds] : SciParamKindTable()) {
                if (message >= 4000)
                    continue;
                const std::string safe = kinds.second == ParamString ? "x" : "0";
                MacroInfo macro;
                // The three pairs are steps of one macro here, so they also meet each other within
                // a single run.
                for (const auto& [w, l] : {std::pair(value, value), std::pair(value, safe), std::pair(std::string("0"), value)})
                    macro.AddStep(Step(message, w, l));
                Macros::Run(macro, origin);
                ASSERT_TRUE(calls.Modify()) << "message " << message << " with " << value;
                ASSERT_EQ(calls.EOLMode(), Sci::SC_EOL_LF) << "message " << message << " with " << value;
                // The text starts with LF alone, so a CR could only have come from a step that
                // changed or converted the line ends.
                ASSERT_FALSE(QByteArray(calls.CharacterPointer()).contains('\r')) << "message " << message << " with " << value;
            }
            EXPECT_FALSE(sweep.view.grab().isNull()) << value;
        }
    }
    Type(sweep.view, QStringLiteral("\u00e9\u20ac"));
    const std::string damage = Damage(sweep.view, static_cast<int>(calls.Call(Sci::SCI_STYLEGETCHARACTERSET, Sci::STYLE_DEFAULT)));
    EXPECT_TRUE(damage.empty()) << damage;
    frame.view = &view;
}

TEST_F(MacroPlayback, StepsThatWouldChangeWhatTheDocumentSaysItIsAreRefused)
{
    const struct {
        const char* label;
        MacroStep step;
    } cases[] = {
        {"code page 0", Step(Sci::SCI_SETCODEPAGE, "0")},
        {"code page 1252", Step(Sci::SCI_SETCODEPAGE, "1252")},
        {"character set", Step(Sci::SCI_STYLESETCHARACTERSET, "32", "128")},
        {"line ends", Step(Sci::SCI_SETEOLMODE, "0")},
        {"read-only", Step(Sci::SCI_SETREADONLY, "1")},
        {"no change notices", Step(Sci::SCI_SETMODEVENTMASK, "0")},
    };
    // The line end is read from the view and turned into its bytes, so the expected text follows
    // the document's own mode.
    const int eolMode = view.Calls().EOLMode();
    const QByteArray lineEnd = eolMode == Sci::SC_EOL_CRLF ? "\r\n" : eolMode == Sci::SC_EOL_CR ? "\r" : "\n";
    // The character set and the notification mask are read once, before the rows, as the values
    // each row must leave.
    const sptr_t charset = view.Calls().Call(Sci::SCI_STYLEGETCHARACTERSET, Sci::STYLE_DEFAULT);
    const sptr_t mask = view.Calls().Call(Sci::SCI_GETMODEVENTMASK);
    for (const auto& c : cases) {
        SetText("");
        MacroInfo macro;
        macro.AddStep(c.step);
        // Enter after the step shows the line ends in use: had SCI_SETEOLMODE been taken with 0,
        // which is CR LF, the text would begin with "\r\n".
        macro.AddStep(Step(Sci::SCI_NEWLINE));
        Macros::Run(macro);
        // Typing shows the encoding: two characters have to arrive as five bytes of UTF-8 whatever
        // code page or character set the step asked for.
        Type(view, QStringLiteral("\u00e9\u20ac"));
        EXPECT_EQ(Text(), lineEnd + "\xc3\xa9\xe2\x82\xac") << c.label;
        EXPECT_EQ(view.Calls().CodePage(), Sci::SC_CP_UTF8) << c.label;
        EXPECT_EQ(view.Calls().Call(Sci::SCI_STYLEGETCHARACTERSET, Sci::STYLE_DEFAULT), charset) << c.label;
        EXPECT_EQ(view.Calls().Call(Sci::SCI_GETMODEVENTMASK), mask) << c.label;
    }
    // The debug replay plays its lines through the same door.
    TestSupport::TempAppFolder folder;
    // The first line has to be refused and the second played, which shows that a refusal does not
    // end the debug replay either.
    ASSERT_TRUE(TestSupport::WriteFile(folder.FilePath(QStringLiteral("debug.txt")), "SCI_SETCODEPAGE,0\nSCI_REPLACESEL,0,\xc3\xa9\n"));
    SetText("");
    RunDebugScript();
    EXPECT_EQ(view.Calls().CodePage(), Sci::SC_CP_UTF8);
    EXPECT_EQ(Text(), QByteArray("\xc3\xa9"));
}

TEST_F(MacroPlayback, CommandStepsReachTheMainWindowAndAMacroCannotPlayItself)
{
    MacroInfo macro;
    // A step with message 4001 sends its first parameter to the main window as a command id
    // instead of sending a message to the view.
    macro.AddStep(Step(4001, "40059"));
    macro.AddStep(Step(40054, "40059"));  // not in the kind table: command 0
    macro.AddStep(Step(4001, "40175"));
    macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "x"));
    int runs = 0;
    // Command 40175 plays the macro again from inside its own run. That inner Run has to return
    // without playing: the hook is entered once, no further command arrives, and "x" is typed a
    // single time.
    frame.onCommand = [&](int id) {
        if (id == 40175) {
            ++runs;
            Macros::Run(macro);
        }
    };
    SetText("");
    Macros::Run(macro);
    EXPECT_EQ(frame.commands, (std::vector<int>{40059, 0, 40175}));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Text(), QByteArray("x"));
    // The inner call must not leave the running state set, or no macro could be played afterwards.
    EXPECT_FALSE(Macros::IsRunning());
}

TEST_F(MacroPlayback, AStepThatClosesTheViewOrReplacesItsTextEndsThePlaybackCleanly)
{
    // What a command step does to the playing view: closes it (alone, or beside a second view of its text,
    // as a split has) or gives it a new text as a reload does (twice: the second text may be made where
    // the first was freed).
    enum Effect { Close, CloseBesideSecond, Reload, ReloadTwice };
    CreateHiddenTextView();  // the engine of the program, which takes what no view holds
    for (const Effect effect : {Close, CloseBesideSecond, Reload, ReloadTwice}) {
        // Held by pointer so that the command hook can destroy the view while a step is being
        // played.
        auto playing = std::make_unique<CTextEditView>();
        playing->Create();
        CTextEditView second;
        second.Create();
        // Both views now show one document, so the text outlives the first view when that one is
        // closed.
        second.Calls().SetDocPointer(playing->Calls().DocPointer());
        frame.view = playing.get();
        frame.onCommand = [&](int) {
            if (effect == Close || effect == CloseBesideSecond) {
                playing.reset();
                // The active view changes together with the closing, because playback asks the
                // main window for it.
                frame.view = effect == CloseBesideSecond ? &second : nullptr;
                return;
            }
            for (int i = 0; i < (effect == ReloadTwice ? 2 : 1); ++i) {
                const ScintillaCalls calls = playing->Calls();
                // A new document starts with one reference that belongs to its maker. The view
                // takes its own when it shows it, so the maker's is released and the document then
                // lives and dies with the view.
                const sptr_t made = calls.Call(Sci::SCI_CREATEDOCUMENT);
                calls.SetDocPointer(made);
                calls.ReleaseDocument(made);
            }
        };
        // The command in the second step does the damage. After a reload, "y" goes into the new
        // empty text, the caret moves to the start and "w" goes in before it: "wy". With a second
        // view the "x" is still there, so the result is "wyx".
        MacroInfo macro;
        macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "x"));
        macro.AddStep(Step(4001, "40057"));
        macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "y"));
        macro.AddStep(Step(Sci::SCI_DOCUMENTSTART));
        macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "w"));
        Macros::Run(macro);
        EXPECT_FALSE(Macros::IsRunning()) << effect;
        // After a plain close there is no view left to look at; it is enough that the run ended.
        if (frame.view == nullptr)
            continue;
        // The macro's undo action has ended: what is typed next is undone on its own.
        const ScintillaCalls calls = frame.view->Calls();
        const QByteArray played(calls.CharacterPointer());
        // Had the undo action been left open, the "z" would join it, and the Undo would take away
        // more than this one letter.
        calls.Call(Sci::SCI_REPLACESEL, 0, reinterpret_cast<sptr_t>("z"));
        calls.Undo();
        EXPECT_EQ(QByteArray(calls.CharacterPointer()), played) << effect;
        EXPECT_EQ(played, effect == CloseBesideSecond ? QByteArray("wyx") : QByteArray("wy")) << effect;
        // The steps after a reload are one action on the new text, as the steps before it were on the old.
        if (effect == Reload || effect == ReloadTwice) {
            // One more Undo empties the new text, so "y" and "w" were a single action there.
            calls.Undo();
            EXPECT_EQ(QByteArray(calls.CharacterPointer()), QByteArray()) << effect;
        }
    }
    frame.view = &view;
    DestroyHiddenTextView();
}

TEST_F(MacroPlayback, NothingIsPlayedWithoutAView)
{
    // The macro holds a command step, which needs no view by itself, yet without an active view
    // that is not sent either.
    frame.view = nullptr;
    MacroInfo macro;
    macro.AddStep(Step(4001, "40059"));
    Macros::Run(macro);
    EXPECT_TRUE(frame.commands.empty());
}

TEST_F(MacroPlayback, DebugLinesBecomeStepsAndPlayAsOneUndo)
{
    // A line is a message name and up to two parameters, parted by commas. CR LF line ends, a last
    // line without an end and spaces before numbers are accepted, and an empty parameter counts as
    // 0. A space before the name makes the line do nothing, so in that row the caret stays at the
    // start and the result is "Xab".
    const struct {
        const char* file;
        QByteArray text;
    } cases[] = {
        {"SCI_DOCUMENTEND\nSCI_NEWLINE\nSCI_REPLACESEL,0,done\n", "ab\ndone"},
        {"SCI_DOCUMENTEND\r\nSCI_NEWLINE\r\nSCI_REPLACESEL,0,done", "ab\ndone"},
        {"SCI_SETSEL, 0, 1\nSCI_REPLACESEL,0,X", "Xb"},
        {"SCI_SETSEL,,2\nSCI_REPLACESEL,0,X", "X"},
        {" SCI_DOCUMENTEND\nSCI_REPLACESEL,0,X", "Xab"},
        {"\nSCI_GOTOLINE,41\nSCI_REPLACESEL,0,X", "abX"},
        {"SCI_CONVERTEOLS,1\nSCI_SETWRAPMODE,1\nSCI_GETCURLINE,5\nSCI_GETCHARAT,1\nSCI_SETCURRENTPOS,1\nSCI_REPLACESEL,0,X", "Xb"},
    };
    // In the last row SCI_SETCURRENTPOS moves the caret to 1 and leaves the anchor at 0. That
    // selects "a", which is why the "X" replaces it and gives "Xb".
    for (const auto& c : cases) {
        TestSupport::TempAppFolder folder;
        ASSERT_TRUE(TestSupport::WriteFile(folder.FilePath(QStringLiteral("debug.txt")), c.file));
        SetText("ab");
        RunDebugScript();
        EXPECT_EQ(Text(), c.text) << c.file;
        // One Undo has to bring back "ab", however many lines the file had.
        view.Calls().Undo();
        EXPECT_EQ(Text(), QByteArray("ab")) << c.file;
    }
}

TEST_F(MacroPlayback, ALongDebugLineEndsTheList)
{
    // The line that is too long is dropped together with what follows it, so the short line with B
    // is not read either and one step remains.
    const QByteArray file = "SCI_REPLACESEL,0,A\nSCI_REPLACESEL,0," + QByteArray(300, 'x') + "\nSCI_REPLACESEL,0,B\n";
    const MacroInfo macro = Macros::ParseDebugScript(file);
    ASSERT_EQ(macro.steps.size(), 1u);
    EXPECT_EQ(macro.steps[0].name, "SCI_REPLACESEL");
    EXPECT_EQ(macro.steps[0].lParam, "A");
    // An empty line still becomes a step, so the list is not empty.
    EXPECT_EQ(Macros::ParseDebugScript("\n").steps.size(), 1u);
}

TEST_F(MacroPlayback, AMissingOrUnreadableDebugFilePlaysNothing)
{
    // The new folder has no debug.txt, which is the first case. A folder of that name is the
    // second: it exists but cannot be read as a file.
    TestSupport::TempAppFolder folder;
    SetText("ab");
    RunDebugScript();
    ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("debug.txt")));
    RunDebugScript();
    EXPECT_EQ(Text(), QByteArray("ab"));
}

// Random runs of the steps each origin may play, with every kind of number a stored file can hold, in one
// view with text typed and unsaved: what two steps do together is what a table of single steps misses.
// No step splits a character: a place inside one moves to its start.
TEST_F(MacroPlayback, RandomRunsOfPlayableStepsLeaveOneViewModifiedLfUtf8AndDrawn)
{
    // Characters of two and three bytes, a tab, a double space and an empty line give the random
    // places something to fall into.
    SweepView sweep("caf\u00e9 \u20ac one\n\ttwo  three\n\nfour\n");
    frame.view = &sweep.view;
    const ScintillaCalls calls = sweep.view.Calls();
    calls.SetSavePoint();
    Type(sweep.view, QStringLiteral("unsaved \u00e9"));
    std::vector<int> messages(Macros::RecordedMessages().begin(), Macros::RecordedMessages().end());
    // Messages below this index are open to a stored macro. Those after it are for the debug
    // replay, which picks from the whole list.
    const std::size_t recorded = messages.size();
    messages.insert(messages.end(), Macros::ReplayOnlyMessages().begin(), Macros::ReplayOnlyMessages().end());
    const std::string texts[] = {"", "x", "\u00e9\u20ac", "\n", "\t a"};
    // The seed is fixed, so the same sequence comes up on each run with the same library and a
    // failure can be repeated.
    std::mt19937 random(71);
    // The bounds of the distribution are both included, hence count - 1; count must not be 0.
    const auto pick = [&random](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    for (int run = 0; run < 400; ++run) {
        const auto origin = run % 2 == 0 ? Macros::StepOrigin::StoredMacro : Macros::StepOrigin::DebugReplay;
        const sptr_t length = calls.Length();
        // Built anew for each run from the current length, so the numbers stay close to the ends
        // of a text that the runs keep changing, with both limits of an int beside them.
        const std::string numbers[] = {"-1", "0", "1", "2", "3", std::to_string(length / 2), std::to_string(length - 1),
                                       std::to_string(length), std::to_string(length + 1), "2147483647", "-2147483648"};
        MacroInfo macro;
        // The steps are also written down as text, so that a failed check shows the whole run that
        // led to it.
        std::string steps;
        for (int i = 0; i < 12; ++i) {
            const int message = messages[pick(origin == Macros::StepOrigin::StoredMacro ? recorded : messages.size())];
            const SciParamKinds kinds = SciMessageKinds(message);
            // A parameter that is a text gets one of the texts; anything else gets a number, even
            // where the message takes no parameter there.
            const auto param = [&](int kind) {
                return kind == ParamString ? texts[pick(std::size(texts))] : numbers[pick(std::size(numbers))];
            };
            macro.AddStep(Step(message, param(kinds.first), param(kinds.second)));
            steps += " " + std::to_string(message) + "(" + macro.steps.back().wParam + "," + macro.steps.back().lParam + ")";
        }
        Macros::Run(macro, origin);
        ASSERT_TRUE(calls.Modify()) << steps;
        ASSERT_EQ(calls.EOLMode(), Sci::SC_EOL_LF) << steps;
        ASSERT_EQ(calls.CodePage(), Sci::SC_CP_UTF8) << steps;
        const QByteArray text(calls.CharacterPointer());
        ASSERT_FALSE(text.contains('\r')) << steps;
        // Decoding replaces bytes that are not valid UTF-8, so the text comes back unchanged only
        // if no character was cut in two.
        ASSERT_EQ(QString::fromUtf8(text).toUtf8(), text) << "a character split by" << steps;
        if (run % 20 == 0) {
            ASSERT_FALSE(sweep.view.grab().isNull()) << steps;
        }
    }
    // A random step may have left the view in another selection mode, where a move would extend a
    // selection. The mode is set back first, so that the typing below goes in at the end of the
    // text.
    calls.Call(Sci::SCI_SETSELECTIONMODE, Sci::SC_SEL_STREAM);
    calls.DocumentEnd();
    Type(sweep.view, QStringLiteral("\u00e9\u20ac"));
    QTest::keyClick(&sweep.view, Qt::Key_Return);
    EXPECT_TRUE(QByteArray(calls.CharacterPointer()).endsWith("\u00e9\u20ac\n"));
    frame.view = &view;
}

} // namespace

namespace {

// A search step after an anchor, as a stored macro holds it and as a line of the debug file.
struct SearchStep {
    // The two fields name the same message: the number goes into a stored step, the name into a
    // line of the debug file.
    int message;
    const char* name;
};

} // namespace

TEST_F(MacroPlayback, SearchStepsWithScintillasRegularExpressionEnginesEndAtOnceOnLongLines)
{
    // A refused search says so in one log line, in and outside debug mode; a search that ends without a match
    // says nothing. Alternation is refused where "(" groups; in the basic syntax the pattern is plain characters.
    const struct {
        // The length of the text, which is a row of "a" alone. Neither pattern can match it, since
        // one needs a "c" and the other a "b", so a search without a bound would try a huge number
        // of ways to split the row before it gave up.
        int length;
        const char* pattern;
        bool refusedWhereParenthesesGroup;
    } texts[] = {{60000, "(a|b)*c", true}, {3000, "a*a*a*a*a*a*a*a*b", false}};
    const SearchStep messages[] = {{Sci::SCI_SEARCHNEXT, "SCI_SEARCHNEXT"}, {Sci::SCI_SEARCHPREV, "SCI_SEARCHPREV"}};
    // Scintilla's own engine in its basic and its POSIX syntax, and the C++ library's.
    const struct {
        // The search flags as a step holds them, in decimal. The second and third values are the
        // first, 2097152, with one more flag added: 4194304 and 8388608.
        const char* value;
        bool parenthesesGroup;
    } flagCases[] = {{"2097152", false}, {"6291456", true}, {"10485760", true}};
    for (const auto& t : texts) {
        const std::string text(static_cast<std::size_t>(t.length), 'a');
        for (const SearchStep& m : messages) {
            for (const auto& flag : flagCases) {
                const char* f = flag.value;
                // One line is expected only where both conditions hold. "(a|b)*c" is refused under
                // the second and third flags and searched as plain characters under the first; the
                // other pattern is searched under each of them.
                const qsizetype refusalLines = t.refusedWhereParenthesesGroup && flag.parenthesesGroup ? 1 : 0;
                SCOPED_TRACE(testing::Message() << m.name << " " << f << " " << t.pattern);
                SetText(text.c_str());
                QStringList refusals;
                // The same sink counts for both ways of playing below; the list is emptied between
                // them so that each is counted by itself.
                SetLogLineSink([&refusals](int, const QString& line) {
                    if (line.contains(QStringLiteral("search was refused")))
                        refusals.append(line);
                });
                MacroInfo stored;
                // A search step starts from the search anchor, so this step comes first.
                stored.AddStep(Step(Sci::SCI_SEARCHANCHOR));
                stored.AddStep(Step(m.message, f, t.pattern));
                Macros::Run(stored);
                // An empty selection means that the search selected nothing.
                EXPECT_EQ(view.Calls().SelectionStart(), view.Calls().SelectionEnd());
                EXPECT_EQ(refusals.size(), refusalLines) << refusals.join(u'\n').toStdString();
                refusals.clear();

                TestSupport::TempAppFolder folder;
                // The same two steps as lines of the debug file. The pattern must hold no comma
                // here, since commas part the fields.
                const std::string lines = std::string("SCI_SEARCHANCHOR\n") + m.name + "," + f + "," + t.pattern + "\n";
                EXPECT_TRUE(TestSupport::WriteFile(folder.FilePath(QStringLiteral("debug.txt")), lines.c_str()));
                RunDebugScript();
                // Taken out at the end of each pass, because the list it writes to is local to the
                // pass.
                SetLogLineSink(nullptr);
                EXPECT_EQ(view.Calls().SelectionStart(), view.Calls().SelectionEnd());
                EXPECT_EQ(view.Calls().Length(), t.length);
                EXPECT_EQ(refusals.size(), refusalLines) << refusals.join(u'\n').toStdString();
            }
        }
    }
}

TEST_F(MacroPlayback, ARegularExpressionSearchStepSelectsWhatItFindsInTheSyntaxItsFlagsName)
{
    // The regular-expression flag alone reads Scintilla's basic syntax ("\\(" groups, "(" is itself); with the
    // POSIX flag, or the C++ library's, "(" groups.
    const struct {
        // A span counts bytes from the start of the text, with its end not included.
        const char* flags;
        const char* pattern;
        Span expected;
    } cases[] = {
        {"10485760", "t[a-z]*[0-9]+", {4, 8}},
        {"2097152", "(2)", {17, 20}},
        {"6291456", "(2)", {7, 8}},
        {"10485760", "(2)", {7, 8}},
        {"2097152", "\\(3\\)3", {14, 16}},
        {"6291456", "\\(2\\)", {17, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.pattern);
        // "two2" takes 4 to 8, "three33" 9 to 16 and "(2)" 17 to 20. Where "(" groups, "(2)" finds
        // the bare 2 at 7; where it is plain, it finds the brackets at 17. Escaping the brackets
        // turns this round.
        SetText("one two2 three33 (2)");
        MacroInfo macro;
        macro.AddStep(Step(Sci::SCI_SEARCHANCHOR));
        macro.AddStep(Step(Sci::SCI_SEARCHNEXT, c.flags, c.pattern));
        Macros::Run(macro);
        EXPECT_EQ(view.Calls().SelectionStart(), c.expected.start);
        EXPECT_EQ(view.Calls().SelectionEnd(), c.expected.end);
    }
}

namespace {

// A key as the keyboard gives it, with its text for a printable one; or a clip put in as the Text Clips
// panel does (its double-click and its Enter); or the focus taken to another widget (a click in a panel).
struct Key {
    // 0 for a character that is given by its text alone.
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = {};
    QString clip = {};
    // Sends the view a focus-out event without moving the focus, whereas toClipGiver moves it to
    // the panel in the same window.
    bool focusOut = false;
    bool toClipGiver = false;
};

// The special kinds are tried first, in the order focus-out, panel, clip, and whatever is left
// goes to the view as a key press. A clip needs the typing aids service in place, and toClipGiver
// needs the view in a window with a panel beside it.
void Press(QWidget& view, const std::vector<Key>& keys)
{
    for (const Key& k : keys) {
        if (k.focusOut) {
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(&view, &out);
            continue;
        }
        if (k.toClipGiver) {
            ASSERT_TRUE(FocusWindow::Focus(FocusWindow::ClipGiverBeside(view)));
            continue;
        }
        if (!k.clip.isEmpty()) {
            Services::TypingAids().InsertTextClip(qobject_cast<CTextEditView*>(&view), k.clip);
            // The panel gives the focus back to the view it put the clip in.
            if (FocusWindow::ClipGiverBeside(view) != nullptr) {
                ASSERT_TRUE(FocusWindow::Focus(&view));
            }
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QApplication::sendEvent(&view, &press);
    }
}

// What a recorder makes of the keys pressed in the view.
MacroInfo Recording(CTextEditView& view, const std::vector<Key>& keys)
{
    // The recorder lives for this call alone and its macro is returned by value. The text and
    // caret must be set before the call; a playback has to start from the same ones.
    MacroRecorder recorder;
    ServiceScope<IMacroRecorder> recorderScope(recorder);
    recorder.Start(&view);
    Press(view, keys);
    recorder.Stop();
    return recorder.Recorded();
}

} // namespace

TEST_F(MacroPlayback, ARecordingOfKeysPlaysBackTheTextItMade)
{
    // Shift and Alt with an arrow key extend a rectangular selection, one line or one column at a
    // time.
    const Qt::KeyboardModifiers rect = Qt::ShiftModifier | Qt::AltModifier;
    const struct {
        const char* name;
        const char* text;
        std::vector<Key> keys;
        // The text the keys must have made, which the playback has to make again. In the overtype
        // row Insert is pressed a second time at the end, so the mode is off again when the
        // playback, which switches it itself, begins.
        QByteArray made;
    } cases[] = {
        {"a rectangle typed over", "abc\ndef\nghi",
         {{Qt::Key_Down, rect}, {Qt::Key_Down, rect}, {Qt::Key_Right, rect}, {Qt::Key_R, Qt::NoModifier, "R"}},
         "Rbc\nRef\nRhi"},
        {"a thin rectangle typed into", "abc\ndef\nghi",
         {{Qt::Key_Right}, {Qt::Key_Down, rect}, {Qt::Key_Down, rect}, {Qt::Key_X, Qt::NoModifier, "x"},
          {Qt::Key_Y, Qt::NoModifier, "y"}},
         "axybc\ndxyef\ngxyhi"},
        {"a rectangle deleted", "abc\ndef\nghi",
         {{Qt::Key_Down, rect}, {Qt::Key_Right, rect}, {Qt::Key_Right, rect}, {Qt::Key_Delete}},
         "c\nf\nghi"},
        {"a selection typed over", "hello world",
         {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_J, Qt::NoModifier, "J"}},
         "Jllo world"},
        {"overtype", "hello",
         {{Qt::Key_Insert}, {Qt::Key_Y, Qt::NoModifier, "y"}, {Qt::Key_O, Qt::NoModifier, "o"},
          {Qt::Key_Insert}},
         "yollo"},
        {"Enter at every line of a thin rectangle", "abc\ndef\nghi",
         {{Qt::Key_Right}, {Qt::Key_Down, rect}, {Qt::Key_Down, rect}, {Qt::Key_Return, Qt::NoModifier, "\r"}},
         "a\nbc\nd\nef\ng\nhi"},
        {"Enter over a rectangle, then typed", "abc\ndef",
         {{Qt::Key_Down, rect}, {Qt::Key_Right, rect}, {Qt::Key_Return, Qt::NoModifier, "\r"},
          {Qt::Key_Z, Qt::NoModifier, "z"}},
         "\nzbc\n\nzef"},
    };
    // Each case starts from one empty selection at the start, as Ctrl+Home leaves it.
    const auto start = [this](const char* text) {
        // Setting a text does not by itself promise a single plain selection, and the rows before
        // leave rectangles behind, so the selections are cleared as well.
        SetText(text);
        view.Calls().Call(Sci::SCI_CLEARSELECTIONS);
        view.Calls().Call(Sci::SCI_DOCUMENTSTART);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.text);
        const MacroInfo recorded = Recording(view, c.keys);
        // An ASSERT: if the keys did not make the expected text in the first place, comparing the
        // playback with it would say nothing.
        ASSERT_EQ(Text(), c.made);
        start(c.text);
        Macros::Run(recorded);
        EXPECT_EQ(Text(), c.made);
        // One Undo returns to the starting text, even where several lines were changed by several
        // keys.
        view.Calls().Undo();
        EXPECT_EQ(Text(), QByteArray(c.text));
    }
}

// With the typing aids on, what they made of the recorded keys is made again from the played text.
TEST_F(MacroPlayback, ARecordingOfKeysTheTypingAidsActedOnPlaysBackWhatTheyMade)
{
    AppSettings settings;
    SettingsScope settingsScope{settings};
    // With this on, an opening brace brings its closing one, and a brace typed over a selection
    // goes round it: "hel" becomes "(hel)".
    settings.autoCompBraces = true;
    // Code: braces close there, not in prose.
    LexerInfo language{QStringLiteral("test")};
    UseCode(language);
    CTypingAids aids;
    ServiceScope<ITypingAids> aidsScope{aids};
    const struct {
        const char* name;
        const char* text;
        std::vector<Key> keys;
        QByteArray made;
    } cases[] = {
        {"a brace typed over a selection", "hello world",
         {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier},
          {Qt::Key_ParenLeft, Qt::NoModifier, "("}},
         "(hel)lo world"},
        {"a brace closed and typed into", "x",
         {{Qt::Key_Right}, {Qt::Key_BracketLeft, Qt::NoModifier, "["}, {Qt::Key_A, Qt::NoModifier, "a"}}, "x[a]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        const MacroInfo recorded = Recording(view, c.keys);
        // In the second row the closing "]" comes from the typing aids, and the "a" goes in
        // between the brackets. Playback has to end with one "]", neither none nor two.
        ASSERT_EQ(Text(), c.made);
        // A key pressed over another selection before the playback leaves nothing for it to wrap.
        SetText("other text");
        view.Calls().SetSel(0, 5);
        // Shift alone types nothing, but the press is made while "other" is selected. Were that
        // selection remembered, a replayed "(" could wrap it.
        Press(view, {{Qt::Key_Shift, Qt::ShiftModifier}});
        SetText(c.text);
        Macros::Run(recorded);
        EXPECT_EQ(Text(), c.made);
    }
}

TEST_F(MacroPlayback, ARecordingOfAChoiceInACompletionListPlaysBackTheChosenWord)
{
    AppSettings settings;
    SettingsScope settingsScope{settings};
    // The list opens at the second character, so "a" alone shows nothing and "al" matches both
    // keywords.
    settings.trigFromCharNb = 2;
    LexerInfo language{QStringLiteral("test")};
    language.SetKeywords(QStringLiteral("album alpha"), 0);
    UseCode(language);
    CTypingAids aids;
    ServiceScope<ITypingAids> aidsScope{aids};
    // Typed "al" opens the list (album, alpha); Down picks alpha and Enter takes it; Enter once more.
    const std::vector<Key> keys = {{0, Qt::NoModifier, "a"}, {0, Qt::NoModifier, "l"}, {Qt::Key_Down},
                                   {Qt::Key_Return, Qt::NoModifier, "\r"}, {Qt::Key_Return, Qt::NoModifier, "\r"}};
    // The first Enter is used up by the list and writes no line end, so the text has a single
    // "\n", from the second Enter.
    const QByteArray made = "x alpha\n";
    SetText("x ");
    // SetText leaves the caret at 0; the word has to go in after "x ". The same is done before the
    // playback.
    view.Calls().DocumentEnd();
    const MacroInfo recorded = Recording(view, keys);
    ASSERT_EQ(Text(), made);
    SetText("x ");
    view.Calls().DocumentEnd();
    Macros::Run(recorded);
    EXPECT_EQ(Text(), made);
}

namespace {

// $0 to $3 mark the fields in the order Tab visits them. The line ends and tabs are written as a
// backslash and a letter, two characters each, and become real ones when the clip is put in.
constexpr const char* kForClip = "for ($0; $1; $2) {\\n\\t$3\\n}";

// Keys written as a string: a character is typed, "\r" is Enter, "\t" Tab, "\x01" Shift+Tab, "\x1b" Escape,
// "\x02" Down and "\b" Backspace; "\x03" puts in the forc clip from the Text Clips panel, "\x04" takes the
// focus to another widget, "\x05" to the Text Clips panel (as a click in it does before it puts a clip in).
std::vector<Key> Keys(const char* text)
{
    // The string ends at its NUL, so control characters below 0x20 can serve as marks for keys,
    // but a NUL cannot.
    std::vector<Key> keys;
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
        case '\r': keys.push_back({Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")}); break;
        case '\t': keys.push_back({Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")}); break;
        case '\x01': keys.push_back({Qt::Key_Backtab, Qt::ShiftModifier}); break;
        case '\x1b': keys.push_back({Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")}); break;
        case '\x02': keys.push_back({Qt::Key_Down}); break;
        case '\b': keys.push_back({Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")}); break;
        case '\x03': keys.push_back({0, Qt::NoModifier, {}, QString::fromLatin1(kForClip)}); break;
        // The members are given by position: after the key, its modifiers, its text and the clip,
        // true sets focusOut; in the line below, the second flag sets toClipGiver.
        case '\x04': keys.push_back({0, Qt::NoModifier, {}, {}, true}); break;
        case '\x05': keys.push_back({0, Qt::NoModifier, {}, {}, false, true}); break;
        default: keys.push_back({0, Qt::NoModifier, QString(QLatin1Char(*c))}); break;
        }
    }
    return keys;
}

} // namespace

// The keys a clip's fields take (Tab, Shift+Tab, Escape), a clip put into a field of another and a list
// opened in a field: the recording plays back the text it made, as recorded and from config.xml after a
// restart.
TEST_F(MacroPlayback, ARecordingThroughAClipsFieldsPlaysBackTheTextItMade)
{
    TestSupport::TempAppFolder folder;
    ASSERT_TRUE(TestSupport::WriteFile(folder.FilePath(QStringLiteral("config.xml")),
                                       "<Configurations><ConfMain/><Macros/></Configurations>"));
    AppSettings settings;
    SettingsScope settingsScope{settings};
    LexerInfo language{QStringLiteral("test")};
    // Typing "forc" and then Enter puts this clip in and opens its first field; "asg" works
    // likewise and has two fields.
    language.textClips.clips = {{QStringLiteral("forc"), QString::fromLatin1(kForClip)},
                                {QStringLiteral("asg"), QStringLiteral("$0 = $1")}};
    // Both words begin with "in", so typing that in a field opens a list over the field.
    language.SetKeywords(QStringLiteral("index inner"), 0);
    UseCode(language);
    CTypingAids aids;
    ServiceScope<ITypingAids> aidsScope{aids};
    const struct {
        const char* name;
        // Some literals are split after a mark such as "\x03" or "\x01". Where the next character
        // is a hex digit, "a" or "B", the escape would otherwise take it in.
        const char* keys;
        const char* made; // null where the recorded text alone is the measure
    } cases[] = {
        {"Tab from field to field", "forc\ri=0\ti<3\ti++\tgo", "for (i=0; i<3; i++) {\n\tgo\n}"},
        {"Shift+Tab back a field", "forc\r\t\x01" "x\ty\tz\tw", "for (x; y; z) {\n\tw\n}"},
        {"Shift+Tab after the fields before were typed over", "forc\ra1\tb1\tc1\x01" "B2\t\td1", nullptr},
        {"Escape ends the clip", "forc\rx\x1b\ty", nullptr},
        {"a clip in a field of another", "forc\rasg\rv\t1\tk\tm", nullptr},
        {"a list open in a field", "forc\rin\x02\tz\tw", nullptr},
        {"Backspace in a field", "forc\rab\b\tq", nullptr},
        {"a clip from the Text Clips panel", "\x03i=0\ti<3\ti++\tgo", "for (i=0; i<3; i++) {\n\tgo\n}"},
        {"a clip from the panel into a field", "forc\r\x03" "a\tb\tc\td\te", nullptr},
        {"a clip from the panel into a field, the focus taken there", "forc\r\x04\x03" "x\ty\tz\tw\tv", nullptr},
        {"the focus taken from a list open in a field", "forc\rin\x04\tz\r", nullptr},
        {"a clip from the panel into a field, the focus in the panel", "forc\r\x05\x03" "x\ty\tz\tw\tv\tu\tt",
         "for (for (x; y; z) {\n\tw\n\t}; v; u) {\n\tt\n}"},
    };
    const auto start = [this] {
        // A list left open by the row before would take the first keys of the next one, so it is
        // closed before the text is emptied.
        view.Calls().AutoCCancel();
        SetText("");
    };
    // Kept beyond the loop: the recordings are played a second time below, after they have gone
    // through the settings file.
    std::vector<MacroInfo> recordings;
    std::vector<QByteArray> texts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // The focus really goes to the panel and back: the view is in a window with one.
        std::optional<FocusWindow> window;
        // Just the row with "\x05" needs a real window with a panel. Elsewhere the view stays on
        // its own, and the window made here ends with the pass.
        if (std::strchr(c.keys, '\x05') != nullptr) {
            window.emplace(view);
            ASSERT_TRUE(window->Active());
            ASSERT_TRUE(FocusWindow::Focus(&view));
        }
        // In the last row the clip from the panel lands in the first field of another. Tab goes
        // through its four fields, x, y, z and w, and then on to the remaining fields of the outer
        // clip, v, u and t.
        recordings.push_back(Recording(view, Keys(c.keys)));
        texts.push_back(Text());
        if (c.made != nullptr) {
            EXPECT_EQ(Text(), QByteArray(c.made));
        }
        // A field mark must not be left as text, which matters most in the rows that have no
        // expected text of their own.
        EXPECT_FALSE(Text().contains("$0")) << Text().constData();
        start();
        Macros::Run(recordings.back());
        EXPECT_EQ(Text(), texts.back());
        // The whole playback, with its clips, fields and typed characters, is one undo action.
        view.Calls().Undo();
        EXPECT_EQ(Text(), QByteArray());
    }
    {
        // The recordings are saved together under the names of their rows and read back by a
        // second settings object, so they also must not disturb each other in the file.
        AppSettings stored;
        ASSERT_TRUE(stored.LoadConfig());
        for (std::size_t i = 0; i < recordings.size(); ++i) {
            recordings[i].name = QString::fromLatin1(cases[i].name);
            stored.savedMacros.push_back(recordings[i]);
        }
        ASSERT_TRUE(stored.SaveConfig());
    }
    AppSettings restarted;
    ASSERT_TRUE(restarted.LoadConfig());
    // Checked first, because the loop uses one index for the macros, the rows and the texts.
    ASSERT_EQ(restarted.savedMacros.size(), recordings.size());
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        start();
        Macros::Run(restarted.savedMacros[i]);
        EXPECT_EQ(Text(), texts[i]);
    }
}

// A run that lasts goes on under the progress window, on its own (Playback, a saved macro and its key) and
// as one of the runs of Run Macro Multiple Times: Cancel there ends it, and what it played is one undo action.
TEST_F(MacroPlayback, ALongRunGoesOnUnderTheProgressWindowAndCancelKeepsWhatItPlayedAsOneUndo)
{
    // Each command step takes 5 ms of the run's clock. Once a progress window is up (the run's own after its quiet
    // time, or the one Run Macro Multiple Times opens first), a step waits until it shows and clicks its Cancel.
    qint64 clock = 0;
    // The run measures its time with this clock instead of the real one, so the time that passes
    // depends on the steps played and not on the speed of the machine.
    Macros::SetClock([&clock] { return clock; });
    // Runs on each way out, a failed ASSERT included. The clock and the hook both refer to locals
    // of this test and must not stay in place after it.
    const auto restore = qScopeGuard([this] {
        Macros::SetClock(nullptr);
        frame.onCommand = nullptr;
    });
    bool cancelled = false;
    frame.onCommand = [&clock, &cancelled](int) {
        clock += 5;
        CProgressDlg* dialog = CProgressDlg::GetCurrent();
        // Before a window is up there is nothing to press, and after the first press the hook only
        // moves the clock on.
        if (dialog == nullptr || cancelled)
            return;
        ASSERT_TRUE(UiWait::Until([dialog] { return dialog->WasShown(); }));
        cancelled = true;
        qobject_cast<QAbstractButton*>(dialog->GetDlgItem(Win32xx::IDCANCEL))->click();
    };
    MacroInfo macro;
    // A full run is 1000 letters and 1000 commands, 5000 ms by the test's clock.
    constexpr int kSteps = 1000;
    for (int i = 0; i < kSteps; ++i) {
        macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "x"));
        macro.AddStep(Step(4001, "40059"));
    }
    const std::vector<MacroInfo> saved;
    const std::pair<const char*, std::function<bool()>> roads[] = {
        {"a run on its own", [&macro] { return Macros::Run(macro); }},
        {"Run Macro Multiple Times",
         [&macro, &saved] {
             // The dialog does not hand back the result of a run, so the callback keeps the last
             // one for the check below.
             bool played = true;
             CMacroRunDlg dialog(macro, saved, [&played](const MacroInfo& m) { return played = Macros::Run(m); });
             dialog.Create();
             // Three repeats are asked for, so a Cancel that ended just one run would let the next
             // one go on.
             dialog.GetCountEdit()->setText(QStringLiteral("3"));
             dialog.OnOK();
             return played;
         }},
    };
    for (const auto& [name, run] : roads) {
        SCOPED_TRACE(name);
        SetText("start");
        cancelled = false;
        EXPECT_FALSE(run());
        EXPECT_TRUE(cancelled);
        // "start" has no "x" in it, so the count is the number of letters played. It must lie
        // between nothing and one full run, for the repeated runs as well.
        const qsizetype typed = Text().count('x');
        EXPECT_GT(typed, 0);
        EXPECT_LT(typed, kSteps);
        EXPECT_FALSE(Macros::IsRunning());
        // The part that was played before Cancel stays in the text, and a single Undo removes it.
        view.Calls().Undo();
        EXPECT_EQ(Text(), QByteArray("start"));
    }
}

// A step whose command works under a progress window of its own (a Sort): Cancel there ends the run too, and
// what was played before it is one undo action.
TEST_F(MacroPlayback, CancelInAProgressWindowAStepOpenedEndsTheRun)
{
    const auto restore = qScopeGuard([this] { frame.onCommand = nullptr; });
    frame.onCommand = [](int) {
        // Opened by the command while the macro is still running, so the run has to notice a
        // Cancel in a window that is not its own.
        auto* dialog = new CProgressDlg(CProgressDlg::kSingleBarDialog);
        dialog->SetShowDelay(0);
        // The work does nothing but wait for the Cancel and then report its end, so the command
        // cannot finish in any other way than cancelled.
        dialog->SetWorkRoutine([](const std::shared_ptr<ProgressOperation>& operation) {
            EXPECT_TRUE(UiWait::PollUntil([&operation] { return operation->IsCancelled(); }));
            operation->Finish();
        });
        // A guarded pointer: it turns null when the dialog is destroyed, and the condition below
        // then stays false instead of reading a dead object.
        const QPointer<CProgressDlg> shown(dialog);
        // Arranged before DoModal, which does not return until the dialog has closed.
        UiWait::When([shown] { return shown != nullptr && shown->WasShown(); },
                     [shown] { qobject_cast<QAbstractButton*>(shown->GetDlgItem(Win32xx::IDCANCEL))->click(); });
        dialog->DoModal();
    };
    SetText("start");
    MacroInfo macro;
    macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "x"));
    macro.AddStep(Step(4001, "40079"));
    macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "y"));
    // The "x" was played before the command and stays. The "y" after it is not played, although
    // the command itself returned normally.
    EXPECT_FALSE(Macros::Run(macro));
    EXPECT_EQ(Text(), QByteArray("xstart"));
    view.Calls().Undo();
    EXPECT_EQ(Text(), QByteArray("start"));
}

// A selection of megabytes is duplicated in pieces, and Select All of such a text selects it without copies:
// the text and the selection end as Scintilla's own messages leave them, and one Undo takes the run back.
TEST_F(MacroPlayback, ALongSelectionIsDuplicatedAsScintillaDuplicatesIt)
{
    // 13 bytes a line, 2.6 million in all. The CR LF text below has 9 bytes a line, since its
    // first character takes two, and comes to 2.7 million.
    const QByteArray lines = QByteArray("line of text\n").repeated(200'000);
    const QByteArray crlf = QByteArray("\xC3\xA9 line\r\n").repeated(300'000);
    const QByteArray oneLine(3'000'000, 'a');
    const struct {
        const char* name;
        const QByteArray& text;
        sptr_t anchor;
        sptr_t caret;
        bool selectAll;
    } cases[] = {
        {"Select All, then Duplicate", lines, 0, 0, true},
        {"mid-line to mid-line over CR LF lines and two-byte characters, the caret first", crlf, 9 * 290'000 + 3,
         9 * 10 + 3, false},
        {"up to the start of a line", lines, 13, 13 * 190'000, false},
        {"one line with no line feed", oneLine, 5, 2'900'000, false},
    };
    // A second view that takes the same messages straight from the test and so shows what
    // Scintilla makes of them.
    CTextEditView reference;
    reference.Create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MacroInfo macro;
        if (c.selectAll)
            macro.AddStep(Step(Sci::SCI_SELECTALL));
        macro.AddStep(Step(Sci::SCI_SELECTIONDUPLICATE));
        // Both views get the same text, an empty undo history and the same selection with its
        // direction, so a difference at the end comes from the playback.
        for (CTextEditView* target : {&view, &reference}) {
            target->Calls().SetText(c.text);
            target->Calls().EmptyUndoBuffer();
            target->Calls().SetSel(c.anchor, c.caret);
        }
        EXPECT_TRUE(Macros::Run(macro));
        // The steps take no parameters, so their message numbers are enough to repeat them here.
        for (const MacroStep& step : macro.steps)
            reference.SendEditor(static_cast<unsigned>(step.message));
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both texts, megabytes of them,
        // on a failure.
        EXPECT_TRUE(Text() == QByteArray(reference.Calls().CharacterPointer()));
        EXPECT_EQ(view.Calls().Length(), reference.Calls().Length());
        EXPECT_EQ(view.Calls().Anchor(), reference.Calls().Anchor());
        EXPECT_EQ(view.Calls().CurrentPos(), reference.Calls().CurrentPos());
        EXPECT_EQ(view.Calls().Selections(), 1);
        EXPECT_EQ(view.Calls().SelectionMode(), reference.Calls().SelectionMode());
        // The copy may go in as several pieces, but one Undo has to remove them together.
        view.Calls().Undo();
        EXPECT_TRUE(Text() == c.text);
    }
}

namespace {

// The view as the next key finds it: text, every selection, and a list or call tip shown.
struct TypedState {
    QByteArray text;
    // Pairs of caret and anchor, in that order, one for each selection.
    std::vector<std::pair<sptr_t, sptr_t>> selections;
    QByteArray listItem;
    bool list = false;
    bool callTip = false;
    // Compares the members one by one, so a single EXPECT_EQ covers text, selections, list and
    // call tip, and a member added later is included.
    bool operator==(const TypedState&) const = default;
};

// GoogleTest finds this by its name and prints a state with it when a comparison fails. Selections
// are shown as anchor and then caret, the reverse of how they are stored.
void PrintTo(const TypedState& s, std::ostream* out)
{
    *out << '"' << s.text.toStdString() << '"';
    for (const auto& [caret, anchor] : s.selections)
        *out << " [" << anchor << ',' << caret << ']';
    *out << (s.list ? " list " + s.listItem.toStdString() : std::string()) << (s.callTip ? " tip" : "");
}

TypedState StateOf(CTextEditView& view)
{
    const ScintillaCalls calls = view.Calls();
    // The members are filled in their order; the two empty ones are the selections, added below,
    // and the list entry.
    TypedState state{QByteArray(calls.CharacterPointer()), {}, {}, calls.AutoCActive(), calls.CallTipActive()};
    for (sptr_t i = 0; i < calls.Selections(); ++i)
        state.selections.emplace_back(calls.SelectionNCaret(i), calls.SelectionNAnchor(i));
    // The entry is asked for only while a list is shown; otherwise it stays empty, so two states
    // without a list compare equal.
    if (state.list)
        state.listItem = calls.AutoCCurrentText();
    return state;
}

// The text with a caret at each "|", or one selection between "[" and "]".
void SetCarets(CTextEditView& view, QByteArray text)
{
    const ScintillaCalls calls = view.Calls();
    std::vector<std::pair<sptr_t, sptr_t>> carets;
    // The later bracket is removed first, so that the index of the earlier one still holds; the
    // end then moves back by one. "[sel] x" has its brackets at 0 and 4 and gives "sel x" with the
    // anchor at 0 and the caret at 3.
    if (const qsizetype open = text.indexOf('['); open >= 0) {
        const qsizetype close = text.indexOf(']');
        text.remove(close, 1).remove(open, 1);
        carets.emplace_back(close - 1, open);
    }
    // Each bar is removed before the next is looked for, so its index is already a place in the
    // finished text: "a|\nb|\nc|" gives carets at 1, 3 and 5.
    for (qsizetype bar = text.indexOf('|'); bar >= 0; bar = text.indexOf('|'))
        carets.emplace_back(bar, bar), text.remove(bar, 1);
    calls.SetText(text);
    calls.EmptyUndoBuffer();
    // There must be at least one mark in the text, since the first entry is used without a check.
    // The places are bytes, as Scintilla counts them.
    calls.SetSelection(carets[0].first, carets[0].second);
    for (std::size_t i = 1; i < carets.size(); ++i)
        calls.AddSelection(carets[i].first, carets[i].second);
}

} // namespace

// A typed step goes in as runs where no typing aid acts; it reads as its characters typed one key at a time,
// and the key after it (Enter) finds the same list or call tip.
TEST_F(MacroPlayback, ATypedStepReadsAsTypedOneKeyAtATime)
{
    // These switches turn on the aids the rows depend on: closing braces, HTML tags and the list
    // that opens at the second character.
    AppSettings settings;
    SettingsScope settingsScope{settings};
    settings.autoCompBraces = true;
    settings.autoCompHtmlTag = true;
    settings.tagTrigByChar = true;
    settings.trigFromCharNb = 2;
    LexerInfo code{QStringLiteral("code")};
    code.SetKeywords(QStringLiteral("album alpha while return"), 0);
    // The call tip needs these marks to tell where the parameters of max begin, part and end.
    code.callTips.paramOpen = QStringLiteral("(");
    code.callTips.paramSep = QStringLiteral(",");
    code.callTips.paramClose = QStringLiteral(")");
    code.callTips.tips[QStringLiteral("max")] = QStringLiteral("max(a, b)");
    code.enableSmartIndent = true;
    LexerInfo html{QStringLiteral("html")};
    html.lexerId = Sci::SCLEX_HTML;
    CTypingAids aids;
    ServiceScope<ITypingAids> aidsScope{aids};
    // A line of 324 characters, typed as one step.
    const QByteArray longLine = QByteArray("value = index + count * 2; ").repeated(12);
    // Plain has no language set on the document and the null lexer in the view.
    enum Mode { Code, Html, Plain };
    const struct {
        const char* name;
        Mode mode;
        const char* start;
        QByteArray typed;
        bool overtype = false;
        int eolMode = Sci::SC_EOL_LF;
    } cases[] = {
        {"brackets", Code, "x|", "y = f(a[1], {b}) + (c);"},
        {"quotes", Code, "|;", "s = \"it's\" + 'q' + \"\";"},
        {"a word that opens a list, then Enter takes it", Code, "x = |", "q + alp"},
        {"a list closed by the word's end", Code, "|", "albumz = wh + ret;"},
        {"a call tip, its separator and close", Code, "|", "y = max(1, 2) + max(3"},
        {"smart indent", Code, "void f() {\n\t|\n}", "case 1: y; #if x }"},
        {"tags in HTML", Html, "<body>|</body>", "<div class=\"a\"><p>text</p><br></div>"},
        {"multi-byte characters", Code, "|", "naïve = ünï + 😀 + 日本;"},
        {"multi-byte characters in plain text", Plain, "a |b", "naïve ünïcödé 😀 日本 (x) 'y'"},
        {"CRLF lines", Code, "a\r\n|\r\nb", "x = y; z", false, Sci::SC_EOL_CRLF},
        {"over a selection", Code, "[sel] x", "ab(c)"},
        {"several carets", Code, "a|\nb|\nc|", "xy(z) = 'w';"},
        {"overtype", Code, "|abcdef\nghij", "12(3)45678", true},
        {"overtype with multi-byte characters", Plain, "a|ü日😀bc\nd", "xyz😀", true},
        {"a long line", Code, "|", longLine},
    };
    // Each row is played twice from the same start, first key by key and then as one text, and the
    // two must agree. No expected text is written down: the typing of single keys is the measure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode == Code)
            UseCode(code);
        else if (c.mode == Html)
            doc.SetLexer(&html), view.SetLexerId(Sci::SCLEX_HTML);
        else
            doc.SetLexer(nullptr), view.SetLexerId(Sci::SCLEX_NULL);
        view.Calls().Call(Sci::SCI_SETEOLMODE, static_cast<uptr_t>(c.eolMode));
        // Gives back two states, one right after the typing and one after Enter. The second shows
        // whether Enter met the same list, call tip or indentation in both ways of typing.
        const auto typeAndEnter = [&](const std::function<void()>& type) {
            SetCarets(view, c.start);
            // Set for each pass, since the mode belongs to the view and would carry over from one
            // row to the next.
            view.Calls().Call(Sci::SCI_SETOVERTYPE, c.overtype ? 1 : 0);
            type();
            const TypedState typed = StateOf(view);
            Press(view, {{Qt::Key_Return, Qt::NoModifier, "\r"}});
            // The list and the call tip are closed before the second state is taken, so that it
            // compares text and selections, and so that neither is left open for the next pass.
            view.Calls().AutoCCancel();
            view.Calls().CallTipCancel();
            return std::pair(typed, StateOf(view));
        };
        // One character at a time: its key to the typing aids, then the character as the input method gives it
        // (a key event carries no character beyond 16 bits).
        const auto keys = typeAndEnter([&] {
            // Goes by whole code points, so an emoji is one character here and not two halves.
            for (const char32_t ch : QString::fromUtf8(c.typed).toUcs4()) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&ch, 1));
                // An aid may put the character in by itself, with its closing brace for example;
                // sending it again would then double it.
                if (aids.OnKeyDown(&view, &key))
                    continue;
                QInputMethodEvent typed;
                typed.setCommitString(key.text());
                QApplication::sendEvent(&view, &typed);
            }
        });
        // The whole text in one call, the way that puts stretches in as runs where no aid acts.
        const auto step = typeAndEnter([&] { view.TypeText(QString::fromUtf8(c.typed)); });
        // The state before Enter comes first: a difference there lies in the typing itself, while
        // one that shows only in the second pair lies in what Enter found.
        EXPECT_EQ(step.first, keys.first);
        EXPECT_EQ(step.second, keys.second);
    }
    view.Calls().Call(Sci::SCI_SETOVERTYPE, 0);
}
