// Recording, step texts, playback as one undo action, the guards against hostile steps and the debug replay.
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "scripting/macros/DebugReplay.h"
#include "scripting/macros/MacroParamRanges.h"
#include "scripting/macros/MacroPlayer.h"
#include "scripting/macros/MacroRecorder.h"
#include "scripting/macros/MacroSteps.h"
#include "scripting/macros/SciMessageTables.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewOnDocument.h"

#include <QApplication>
#include <QKeyEvent>

#include <functional>
#include <limits>
#include <memory>

namespace {

using Sci = QsciScintillaBase;

// The main window as playback sees it: an active view and a command door.
class PlaybackFrame : public NullMainFrame {
public:
    CTextEditView* GetActiveTextView() override { return view; }
    void SendCommand(int id) override
    {
        commands.push_back(id);
        if (onCommand)
            onCommand(id);
    }

    CTextEditView* view = nullptr;
    std::vector<int> commands;
    std::function<void(int)> onCommand;
};

// Types the text as key presses (any character, unlike QTest's key clicks).
void Type(QWidget& view, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&view, &press);
    }
}

MacroStep Step(int message, std::string w = {}, std::string l = {})
{
    MacroStep step;
    step.message = message;
    step.wParam = std::move(w);
    step.lParam = std::move(l);
    return step;
}

class MacroPlayback : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        BuildSciMessageTables();
        frame.view = &view;
    }

    QByteArray Text() { return QByteArray(view.Calls().CharacterPointer()); }
    void SetText(const char* text)
    {
        view.Calls().SetText(text);
        view.Calls().EmptyUndoBuffer();
        view.Calls().GotoPos(0);
    }

    PlaybackFrame frame;
    ServiceScope<IMainFrame> frameScope{frame};
};

TEST_F(MacroPlayback, TypingIsRecordedAsReplaceSelStepsThatPlayBackAsOneUndo)
{
    MacroRecorder recorder;
    ServiceScope<IMacroRecorder> recorderScope(recorder);
    recorder.Start(&view);
    Type(view, QStringLiteral("ab\u00e9"));
    recorder.Stop();
    Type(view, QStringLiteral("z"));  // after the stop: not recorded
    const std::vector<MacroStep>& steps = recorder.Recorded().steps;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].message, Sci::SCI_REPLACESEL);
    EXPECT_EQ(steps[0].wParam, "");
    EXPECT_EQ(steps[0].lParam, "a");
    EXPECT_EQ(steps[2].lParam, "\xc3\xa9");

    SetText("");
    Macros::Run(recorder.Recorded());
    Macros::Run(recorder.Recorded());
    EXPECT_EQ(Text(), QByteArray("ab\xc3\xa9" "ab\xc3\xa9"));
    view.Calls().Undo();
    EXPECT_EQ(Text(), QByteArray("ab\xc3\xa9"));
    view.Calls().Undo();
    EXPECT_EQ(Text(), QByteArray());
}

TEST_F(MacroPlayback, StepTextsRoundTripForEveryKind)
{
    const char* text = "caf\xc3\xa9";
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
        if (step.wParamKind == ParamValue) {
            EXPECT_EQ(static_cast<uptr_t>(static_cast<sptr_t>(Macros::ReadDecimal(step.wParam))), c.w) << c.message;
        }
        if (step.lParamKind == ParamValue) {
            EXPECT_EQ(Macros::ReadDecimal(step.lParam), c.l) << c.message;
        }
    }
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
        {"deletion past the end", Step(Sci::SCI_DELETERANGE, "5", "99999"), "hello", 0},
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
        SetText("hello world");
        MacroInfo macro;
        macro.AddStep(c.step);
        Macros::Run(macro);
        EXPECT_EQ(Text(), c.text) << c.label;
        EXPECT_EQ(view.Calls().CurrentPos(), c.caret) << c.label;
    }
}

TEST_F(MacroPlayback, StoredNumbersOutsideTheirRangesAreRefusedAndThoseInsidePlay)
{
    const std::string huge = "2000000000";
    const struct {
        const char* label;
        MacroStep step;
    } refused[] = {
        {"style beyond the last", Step(Sci::SCI_STYLESETFORE, huge, "255")},
        {"style of a style query", Step(Sci::SCI_STYLEGETSIZE, huge)},
        {"font size", Step(Sci::SCI_STYLESETSIZE, "32", huge)},
        {"indentation", Step(Sci::SCI_SETLINEINDENTATION, "0", huge)},
        {"indentation of a line past the end", Step(Sci::SCI_SETLINEINDENTATION, huge, "4")},
        {"state of a line past the end", Step(Sci::SCI_SETLINESTATE, huge, "1")},
        {"margin text of a line past the end", Step(Sci::SCI_MARGINSETTEXT, huge, "x")},
        {"annotation of a negative line", Step(Sci::SCI_ANNOTATIONSETTEXT, "-1", "x")},
        {"marker on a line past the end", Step(Sci::SCI_MARKERADD, huge, "1")},
        {"marker number", Step(Sci::SCI_MARKERDEFINE, huge, "0")},
        {"indicator number", Step(Sci::SCI_INDICSETSTYLE, "-1", "1")},
        {"current indicator", Step(Sci::SCI_SETINDICATORCURRENT, huge)},
        {"indicator filled past the end", Step(Sci::SCI_INDICATORFILLRANGE, "0", huge)},
        {"margin the view lacks", Step(Sci::SCI_SETMARGINWIDTHN, "99", "16")},
        {"margin width", Step(Sci::SCI_SETMARGINWIDTHN, "0", huge)},
        {"margin wider than a screen", Step(Sci::SCI_SETMARGINWIDTHN, "0", "1048576")},
        {"blank space beside the text", Step(Sci::SCI_SETMARGINLEFT, "0", "1000")},
        {"line spacing taller than a screen", Step(Sci::SCI_SETEXTRAASCENT, "1048576")},
        {"font taller than a screen", Step(Sci::SCI_STYLESETSIZE, "32", "1000")},
        {"end at the last line: neither yes nor no", Step(Sci::SCI_SETENDATLASTLINE, "2")},
        {"sticky caret: no such mode", Step(Sci::SCI_SETCARETSTICKY, "3")},
        {"scroll width of nothing", Step(Sci::SCI_SETSCROLLWIDTH, "0")},
        {"marker shape between the shapes and the characters", Step(Sci::SCI_MARKERDEFINE, "1", "500")},
        {"search flag that is none", Step(Sci::SCI_SETSEARCHFLAGS, "1")},
        {"cursor that is none", Step(Sci::SCI_SETCURSOR, "3")},
        {"completion pick without a list", Step(Sci::SCI_AUTOCCOMPLETE)},
        {"undo collection", Step(Sci::SCI_SETUNDOCOLLECTION, "0")},
        {"undo group closed", Step(Sci::SCI_ENDUNDOACTION)},
        {"selection the view lacks", Step(Sci::SCI_SETSELECTIONNCARET, "5", "1")},
        {"selection past the end", Step(Sci::SCI_SETSELECTION, huge, "0")},
        {"tab width", Step(Sci::SCI_SETTABWIDTH, huge)},
        {"position cache", Step(Sci::SCI_SETPOSITIONCACHE, huge)},
        {"zoom", Step(Sci::SCI_SETZOOM, huge)},
        {"columns scrolled", Step(Sci::SCI_LINESCROLL, huge, "0")},
        {"line ends", Step(Sci::SCI_SETEOLMODE, "7")},
        {"current line into no buffer", Step(Sci::SCI_GETCURLINE, "0")},
        {"current line into a negative buffer", Step(Sci::SCI_GETCURLINE, "-1")},
        {"relative position", Step(Sci::SCI_POSITIONRELATIVE, "0", huge)},
        {"key bound to a new document", Step(Sci::SCI_ASSIGNCMDKEY, "65", std::to_string(Sci::SCI_CREATEDOCUMENT))},
        {"key bound to a message with parameters", Step(Sci::SCI_ASSIGNCMDKEY, "65", std::to_string(Sci::SCI_GOTOPOS))},
    };
    const int tabWidth = view.Calls().TabWidth();
    for (const auto& c : refused) {
        SetText("hello world");
        MacroInfo macro;
        macro.AddStep(c.step);
        macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "!"));
        Macros::Run(macro);
        EXPECT_EQ(Text(), QByteArray("!hello world")) << c.label;
        EXPECT_EQ(view.Calls().TabWidth(), tabWidth) << c.label;
        EXPECT_EQ(view.Calls().Call(Sci::SCI_GETLINEINDENTATION, 0), 0) << c.label;
    }

    const struct {
        const char* label;
        MacroStep step;
        QByteArray text;
    } played[] = {
        {"indentation", Step(Sci::SCI_SETLINEINDENTATION, "0", "4"), "    hello world"},
        {"style colour, then typing", Step(Sci::SCI_STYLESETFORE, "255", "255"), "!hello world"},
        {"current line into a buffer of one", Step(Sci::SCI_GETCURLINE, "1"), "!hello world"},
        {"key bound to select all", Step(Sci::SCI_ASSIGNCMDKEY, "65", std::to_string(Sci::SCI_SELECTALL)), "!hello world"},
        {"marker shape of a character", Step(Sci::SCI_MARKERDEFINE, "1", "10065"), "!hello world"},
        {"a margin of 256 pixels", Step(Sci::SCI_SETMARGINWIDTHN, "0", "256"), "!hello world"},
    };
    for (const auto& c : played) {
        SetText("hello world");
        MacroInfo macro;
        macro.AddStep(c.step);
        if (c.step.message != Sci::SCI_SETLINEINDENTATION)
            macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "!"));
        Macros::Run(macro);
        EXPECT_EQ(Text(), c.text) << c.label;
    }
}

TEST_F(MacroPlayback, MarginsTogetherStayNarrowerThanASmallWindow)
{
    const ScintillaCalls calls = view.Calls();
    const sptr_t margins = calls.Call(Sci::SCI_GETMARGINS);
    ASSERT_GE(margins, 2);
    for (sptr_t margin = 0; margin < margins; ++margin)
        calls.Call(Sci::SCI_SETMARGINWIDTHN, static_cast<uptr_t>(margin), 0);
    MacroInfo macro;
    macro.AddStep(Step(Sci::SCI_SETMARGINWIDTHN, "0", "300"));
    macro.AddStep(Step(Sci::SCI_SETMARGINWIDTHN, "1", "85"));  // 385 together: refused
    macro.AddStep(Step(Sci::SCI_SETMARGINWIDTHN, "0", "384"));  // its own width is not counted twice
    Macros::Run(macro);
    EXPECT_EQ(calls.Call(Sci::SCI_GETMARGINWIDTHN, 0), 384);
    EXPECT_EQ(calls.Call(Sci::SCI_GETMARGINWIDTHN, 1), 0);
}

TEST(MacroParamRanges, EveryNumberAStepMaySendHasARange)
{
    BuildSciMessageTables();
    for (const auto& [message, kinds] : SciParamKindTable()) {
        const bool numbers = kinds.first == ParamValue || kinds.second == ParamValue;
        if (!numbers || message >= 4000 || Macros::IsRefusedMessage(message))
            continue;
        const Macros::MessageParamRanges* ranges = Macros::FindParamRanges(message);
        ASSERT_NE(ranges, nullptr) << message;
        EXPECT_EQ(kinds.first == ParamValue, ranges->wParam != Macros::ParamRange::None) << message;
        EXPECT_EQ(kinds.second == ParamValue, ranges->lParam != Macros::ParamRange::None) << message;
    }
    for (const Macros::MessageParamRanges& row : Macros::AllParamRanges())
        EXPECT_TRUE(SciParamKindTable().contains(row.message)) << row.message;
}

// A view of its own for each message of the sweep below, so that what one message leaves behind (a zoom,
// a wrap, a margin) does not hide what the next one does.
struct SweepView {
    SweepView()
    {
        view.Create();
        view.resize(600, 400);
        view.SetDocument(&doc);
        doc.SetTextView(0, &view);
        view.Calls().SetText("hello world\nsecond line\n");
        view.Calls().EmptyUndoBuffer();
    }
    CDocument doc{DocSaved, QString(), true};
    CTextEditView view;
};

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
    const QSize area = view.viewport()->size();
    if (x < 0 || x >= area.width() || y < 0 || y >= area.height())
        return "caret out of view at " + std::to_string(x) + "," + std::to_string(y);
    const sptr_t height = calls.Call(Sci::SCI_TEXTHEIGHT, static_cast<uptr_t>(calls.LineFromPosition(caret)));
    if (height <= 0 || height > area.height())
        return "line height " + std::to_string(height);
    return {};
}

TEST_F(MacroPlayback, HostileNumbersInEveryMessageLeaveTheDocumentUtf8AndDrawn)
{
    const std::string hostile[] = {"-1", "2", "3", "2147483647"};
    for (const auto& [message, kinds] : SciParamKindTable()) {
        if (message >= 4000)
            continue;
        SweepView sweep;
        frame.view = &sweep.view;
        const int charset = static_cast<int>(sweep.view.Calls().Call(Sci::SCI_STYLEGETCHARACTERSET, Sci::STYLE_DEFAULT));
        for (const std::string& value : hostile) {
            const std::string safe = kinds.second == ParamString ? "x" : "0";
            for (const auto& [w, l] : {std::pair(value, value), std::pair(value, safe), std::pair(std::string("0"), value)}) {
                MacroInfo macro;
                macro.AddStep(Step(message, w, l));
                Macros::Run(macro);
                Type(sweep.view, QStringLiteral("\u00e9\u20ac"));
                const std::string damage = Damage(sweep.view, charset);
                ASSERT_TRUE(damage.empty()) << "message " << message << " (" << w << ", " << l << "): " << damage;
            }
        }
        // Painting runs what the steps changed in the view's looks.
        EXPECT_FALSE(sweep.view.grab().isNull()) << message;
        frame.view = &view;
    }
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
    const int eolMode = view.Calls().EOLMode();
    const QByteArray lineEnd = eolMode == Sci::SC_EOL_CRLF ? "\r\n" : eolMode == Sci::SC_EOL_CR ? "\r" : "\n";
    const sptr_t charset = view.Calls().Call(Sci::SCI_STYLEGETCHARACTERSET, Sci::STYLE_DEFAULT);
    const sptr_t mask = view.Calls().Call(Sci::SCI_GETMODEVENTMASK);
    for (const auto& c : cases) {
        SetText("");
        MacroInfo macro;
        macro.AddStep(c.step);
        macro.AddStep(Step(Sci::SCI_NEWLINE));
        Macros::Run(macro);
        Type(view, QStringLiteral("\u00e9\u20ac"));
        EXPECT_EQ(Text(), lineEnd + "\xc3\xa9\xe2\x82\xac") << c.label;
        EXPECT_EQ(view.Calls().CodePage(), Sci::SC_CP_UTF8) << c.label;
        EXPECT_EQ(view.Calls().Call(Sci::SCI_STYLEGETCHARACTERSET, Sci::STYLE_DEFAULT), charset) << c.label;
        EXPECT_EQ(view.Calls().Call(Sci::SCI_GETMODEVENTMASK), mask) << c.label;
    }
    // The debug replay plays its lines through the same door.
    TestSupport::TempAppFolder folder;
    ASSERT_TRUE(TestSupport::WriteFile(folder.FilePath(QStringLiteral("debug.txt")), "SCI_SETCODEPAGE,0\nSCI_REPLACESEL,0,\xc3\xa9\n"));
    SetText("");
    RunDebugScript();
    EXPECT_EQ(view.Calls().CodePage(), Sci::SC_CP_UTF8);
    EXPECT_EQ(Text(), QByteArray("\xc3\xa9"));
}

TEST_F(MacroPlayback, CommandStepsReachTheMainWindowAndAMacroCannotPlayItself)
{
    MacroInfo macro;
    macro.AddStep(Step(4001, "40059"));
    macro.AddStep(Step(40054, "40059"));  // not in the kind table: command 0
    macro.AddStep(Step(4001, "40175"));
    macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "x"));
    int runs = 0;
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
    EXPECT_FALSE(Macros::IsRunning());
}

TEST_F(MacroPlayback, AViewClosedByAStepEndsThePlaybackCleanly)
{
    auto doomed = std::make_unique<CTextEditView>();
    doomed->Create();
    frame.view = doomed.get();
    frame.onCommand = [&](int) {
        doomed.reset();
        frame.view = nullptr;
    };
    MacroInfo macro;
    macro.AddStep(Step(4001, "40060"));
    macro.AddStep(Step(Sci::SCI_REPLACESEL, "", "x"));
    Macros::Run(macro);
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(MacroPlayback, NothingIsPlayedWithoutAView)
{
    frame.view = nullptr;
    MacroInfo macro;
    macro.AddStep(Step(4001, "40059"));
    Macros::Run(macro);
    EXPECT_TRUE(frame.commands.empty());
}

TEST_F(MacroPlayback, DebugLinesBecomeStepsAndPlayAsOneUndo)
{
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
    };
    for (const auto& c : cases) {
        TestSupport::TempAppFolder folder;
        ASSERT_TRUE(TestSupport::WriteFile(folder.FilePath(QStringLiteral("debug.txt")), c.file));
        SetText("ab");
        RunDebugScript();
        EXPECT_EQ(Text(), c.text) << c.file;
        view.Calls().Undo();
        EXPECT_EQ(Text(), QByteArray("ab")) << c.file;
    }
}

TEST_F(MacroPlayback, ALongDebugLineEndsTheList)
{
    const QByteArray file = "SCI_REPLACESEL,0,A\nSCI_REPLACESEL,0," + QByteArray(300, 'x') + "\nSCI_REPLACESEL,0,B\n";
    const MacroInfo macro = Macros::ParseDebugScript(file);
    ASSERT_EQ(macro.steps.size(), 1u);
    EXPECT_EQ(macro.steps[0].name, "SCI_REPLACESEL");
    EXPECT_EQ(macro.steps[0].lParam, "A");
    EXPECT_EQ(Macros::ParseDebugScript("\n").steps.size(), 1u);
}

TEST_F(MacroPlayback, AMissingOrUnreadableDebugFilePlaysNothing)
{
    TestSupport::TempAppFolder folder;
    SetText("ab");
    RunDebugScript();
    ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("debug.txt")));
    RunDebugScript();
    EXPECT_EQ(Text(), QByteArray("ab"));
}

} // namespace
