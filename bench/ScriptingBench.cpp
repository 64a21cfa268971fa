// Playing a recorded macro beside sending its messages directly, and a script reading the caret beside the
// same read in C++.
#include "bench/BenchSupport.h"

#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/settings/SettingsMacro.h"
#include "core/textview/TextEditView.h"
#include "scripting/host/ScriptHost.h"
#include "scripting/macros/MacroPlayer.h"
#include "scripting/macros/MacroSteps.h"
#include "scripting/macros/SciMessageTables.h"
#include "scripting/objectmodel/AppObject.h"

#include <Qsci/qsciscintillabase.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// QUILLDEX_MACRO_STEPS gives another step count (to see how playback scales).
int StepCount()
{
    const QByteArray steps = qgetenv("QUILLDEX_MACRO_STEPS");
    // Unset or empty, the variable gives 100,000 steps. Text that is no number makes toInt return
    // 0, which records an empty macro.
    return steps.isEmpty() ? 100'000 : steps.toInt();
}
constexpr int kCalls = 1'000'000;
constexpr std::size_t kDocumentBytes = 1'000'000;

// Macros::Run is handed no view, so a benchmark registers this frame as the IMainFrame service and
// sets its view beforehand. The view is borrowed, not owned.
class ViewFrame : public NullMainFrame {
public:
    CTextEditView* GetActiveTextView() override { return view; }
    CTextEditView* view = nullptr;
};

// One view, made at the first call and shared by the benchmarks here, so each must reset the text
// before relying on it. Being a widget, it needs the QApplication to exist first. It is never
// deleted.
CTextEditView& View()
{
    static CTextEditView* view = [] {
        auto* made = new CTextEditView;
        made->Create();
        made->resize(1000, 800);
        return made;
    }();
    return *view;
}

void ResetDocument(CTextEditView& view)
{
    // Whole lines are added until the size is reached: a line is 69 bytes, as both accented
    // letters take two, so 14,493 lines give 1,000,017 bytes.
    static const std::string text = [] {
        std::string line = "The quick brown fox jumps over the lazy dog, caf\xc3\xa9 and na\xc3\xafve words.\n";
        std::string all;
        while (all.size() < kDocumentBytes)
            all += line;
        return all;
    }();
    const ScintillaCalls calls = view.Calls();
    calls.SetText(QByteArray::fromStdString(text));
    // Setting the text is itself undoable. Dropping it from the history leaves only what a
    // benchmark does afterwards to be counted as undo steps.
    calls.EmptyUndoBuffer();
    calls.GotoPos(0);
}

// Typing and caret moves, as a recording of them holds them.
const MacroInfo& RecordedMacro()
{
    static const MacroInfo macro = [] {
        BuildSciMessageTables();
        MacroInfo made;
        const char* typed = "x";
        const int moves[] = {Sci::SCI_CHARRIGHT, Sci::SCI_WORDRIGHT, Sci::SCI_LINEDOWN, Sci::SCI_CHARLEFT};
        for (int i = 0; i < StepCount(); ++i) {
            // Even steps type, odd ones take the four moves in turn: i = 1, 3, 5, 7 pick moves 0,
            // 1, 2, 3, and i = 9 starts again at 0. With 100,000 steps that is 50,000 insertions
            // and 12,500 of each move.
            if (i % 2 == 0)
                made.AddStep(Macros::RecordedStep(Sci::SCI_REPLACESEL, 0, reinterpret_cast<sptr_t>(typed)));
            else
                made.AddStep(Macros::RecordedStep(moves[(i / 2) % 4], 0, 0));
        }
        return made;
    }();
    return macro;
}

void BM_MacroPlay(benchmark::State& state, bool direct)
{
    CTextEditView& view = View();
    ViewFrame frame;
    frame.view = &view;
    const ServiceScope<IMainFrame> scope(frame);
    // Fetched ahead of the loop, so that building the steps on first use is not timed.
    const MacroInfo& macro = RecordedMacro();
    for (auto _ : state) {
        state.PauseTiming();
        ResetDocument(view);
        state.ResumeTiming();
        if (direct) {
            const ScintillaCalls calls = view.Calls();
            // One undo action around the whole playback makes its edits a single undo step,
            // however many steps the macro has.
            calls.BeginUndoAction();
            for (const MacroStep& step : macro.steps) {
                // A text step passes a pointer into the macro's own string, which outlives the
                // call. The moves take no argument, so 0 does for them.
                const sptr_t l = step.lParamKind == ParamString ? reinterpret_cast<sptr_t>(step.lParam.c_str()) : 0;
                calls.Call(static_cast<unsigned>(step.message), 0, l);
            }
            calls.EndUndoAction();
        } else {
            Macros::Run(macro);
        }
    }
    state.counters["steps"] = StepCount();
    state.counters["undo_steps"] = 0;
    int undos = 0;
    // Each iteration began with an empty history, so undoing until nothing is left counts the undo
    // steps of the last playback alone.
    while (view.Calls().CanUndo()) {
        view.Calls().Undo();
        ++undos;
    }
    state.counters["undo_steps"] = undos;
}

void BM_CaretRead(benchmark::State& state, bool script)
{
    CTextEditView& view = View();
    ResetDocument(view);
    // The position is in bytes: 14 lines make 966, so the caret stands 34 bytes into the
    // fifteenth, ahead of its accented letters. The 28 two-byte letters before it make that 972
    // UTF-16 units.
    view.Calls().GotoPos(1000);
    ScriptHost& host = ScriptHost::GetInstance();
    host.SetTimeBound(std::chrono::minutes(10));
    ScriptAppHost appHost;
    appHost.activeTextView = [&view] { return &view; };
    static AppObject* app = nullptr;
    // The host is shared by the whole process, so the object is made and named once, and a later
    // run of this function finds it there.
    if (app == nullptr) {
        app = new AppObject(host.Engine(), appHost);
        host.AddNamedItem(QStringLiteral("App"), app->Facade(), true);
    }
    // The view is fetched once, outside the loop, so the count is of reads of pos, as the C++ side
    // takes its calls object once.
    const QString loop = QStringLiteral("(function(n) { var v = App.activeEditView, s = 0;"
                                        " for (var i = 0; i < n; i++) s += v.pos; return s; })");
    QJSValue run = host.Engine().evaluate(loop);
    long long sum = 0;
    for (auto _ : state) {
        if (script) {
            sum += run.call({kCalls}).toVariant().toLongLong();
        } else {
            const ScintillaCalls calls = view.Calls();
            for (int i = 0; i < kCalls; ++i)
                sum += calls.CountCodeUnits(0, calls.CurrentPos());
        }
    }
    benchmark::DoNotOptimize(sum);
    // The rate is calls per second and the inversion turns it into seconds per call: a million
    // calls in 0.2 s show as 200 ns.
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(kCalls) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The macros a user may leave running: 100 searches that give up on a 100,000-character line (each at its
// work limit), and 40 doublings of the text (Select All and Duplicate) that run into the growth ceiling.
enum class LongRun { GivingUpSearches, Doublings };

MacroInfo LongRunMacro(LongRun kind)
{
    BuildSciMessageTables();
    MacroInfo made;
    made.name = QStringLiteral("long run");
    const auto add = [&made](int message, std::string w = {}, std::string l = {}) {
        MacroStep step;
        step.message = message;
        // The lookup works from the step's message, so that must be set first. Both parameters are
        // held as text, numbers included.
        Macros::LookupParamKinds(step);
        step.wParam = std::move(w);
        step.lParam = std::move(l);
        made.AddStep(step);
    };
    for (int i = 0; i < (kind == LongRun::GivingUpSearches ? 100 : 40); ++i) {
        if (kind == LongRun::GivingUpSearches) {
            add(Sci::SCI_SEARCHANCHOR);
            // The text holds no b, so the pattern cannot match, while the run of a's can be shared
            // among the eight starred parts in a vast number of ways.
            add(Sci::SCI_SEARCHNEXT, "2097152", "a*a*a*a*a*a*a*a*b");
        } else {
            // Selecting again each round takes in the copy just added, so the length doubles:
            // 1,024 bytes reach 128 MB after 17 rounds, and 40 unchecked rounds would ask for 2^50
            // bytes.
            add(Sci::SCI_SELECTALL);
            add(Sci::SCI_SELECTIONDUPLICATE);
        }
    }
    return made;
}

void StartLongRunText(CTextEditView& view, LongRun kind)
{
    const ScintillaCalls calls = view.Calls();
    calls.SetText(QByteArray(kind == LongRun::GivingUpSearches ? 100'000 : 1'024, 'a'));
    calls.EmptyUndoBuffer();
    calls.GotoPos(0);
}

// The longest spell the window's thread is busy while the run plays to its end (the progress window left to
// come and go), beside the longest single step of the run sent straight to the view: the floor of a spell.
void BM_MacroRunBusySpell(benchmark::State& state, LongRun kind, bool singleStep)
{
    CTextEditView& view = View();
    ViewFrame frame;
    frame.view = &view;
    const ServiceScope<IMainFrame> scope(frame);
    const MacroInfo macro = LongRunMacro(kind);
    qint64 longest = 0;
    qint64 total = 0;
    long long length = 0;
    for (auto _ : state) {
        StartLongRunText(view, kind);
        QElapsedTimer run;
        if (singleStep) {
            const ScintillaCalls calls = view.Calls();
            if (kind == LongRun::GivingUpSearches) {
                // The search starts from the anchor, so it is set first, outside the timed part.
                calls.Call(Sci::SCI_SEARCHANCHOR);
                run.start();
                view.SendEditor(Sci::SCI_SEARCHNEXT, 2097152, reinterpret_cast<sptr_t>("a*a*a*a*a*a*a*a*b"));
            } else {
                // The last doubling a run under the ceiling plays: 128 MB onto itself.
                calls.SetText(QByteArray(qsizetype{1} << 27, 'a'));
                // Filling the view is only preparation: its undo record goes before the clock
                // starts.
                calls.EmptyUndoBuffer();
                calls.SelectAll();
                run.start();
                calls.Call(Sci::SCI_SELECTIONDUPLICATE);
            }
            // A single call blocks the thread from start to end, so its time is both the longest
            // spell and the total.
            longest = run.elapsed();
            total = longest;
        } else {
            Bench::UiPauseWatch pauses;
            run.start();
            Macros::Run(macro);
            // Read before the extra turn of the loop, which belongs to the last spell but not to
            // the playback.
            total = run.elapsed();
            // The turn of the loop that follows the run ends its last spell.
            QCoreApplication::processEvents();
            longest = pauses.LongestMs();
        }
        length = view.Calls().Length();
        // The view is shared and may now hold a huge text. Clearing it alone would keep that text
        // in the undo history, so the history is emptied too.
        view.Calls().SetText(QByteArray());
        view.Calls().EmptyUndoBuffer();
    }
    state.counters["longest_busy_ms"] = static_cast<double>(longest);
    state.counters["total_ms"] = static_cast<double>(total);
    state.counters["text_MB"] = static_cast<double>(length) / (1 << 20);
}

void Register()
{
    for (const auto& [name, kind] : {std::pair{"GivingUpSearches", LongRun::GivingUpSearches},
                                     std::pair{"Doublings", LongRun::Doublings}}) {
        benchmark::RegisterBenchmark((std::string("MacroRunBusySpell/") + name + "/baseline-one-step").c_str(),
                                     BM_MacroRunBusySpell, kind, true)
            ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
        benchmark::RegisterBenchmark((std::string("MacroRunBusySpell/") + name + "/run").c_str(), BM_MacroRunBusySpell,
                                     kind, false)
            ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    }
    benchmark::RegisterBenchmark("MacroPlay/baseline-direct", BM_MacroPlay, true)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("MacroPlay/macro", BM_MacroPlay, false)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    // The flag reads the other way round from MacroPlay's: here false is the baseline and true the
    // script.
    benchmark::RegisterBenchmark("CaretRead/baseline-cpp", BM_CaretRead, false)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("CaretRead/script", BM_CaretRead, true)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    return Bench::Main(argc, argv);
}
