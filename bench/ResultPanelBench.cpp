// The Find Result panel taking 100,000 result lines, beside appending the same text to a bare Scintilla view;
// and the main window at rest with a folder search's 45,000 result lines in its panel, beside an empty panel.
#include "bench/BenchSupport.h"

#include "app/ProgramExtensions.h"

#include "controls/docking/PanelNotification.h"
#include "core/ids/NotificationCodes.h"
#include "editing/find/FindResultBatch.h"
#include "editing/find/FindResultDocker.h"
#include "editing/find/PanelResultSink.h"
#include "core/ids/PanelIds.h"
#include "core/services/ServiceScope.h"
#include "core/services/Services.h"
#include "frame/MainFrame.h"
#include "frame/panels/PanelManager.h"
#include "tests/support/LibrarySearchResults.h"
#include "tests/support/RestWatch.h"

#include <Qsci/qsciscintillabase.h>
#include <QEventLoop>
#include <QTimer>

#include <ctime>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

constexpr int kFiles = 1000;
constexpr int kLinesPerFile = 100;

// The batches a folder search delivers: whole files, about PanelResultSink::kBatchLines lines each.
const std::vector<FindResultBatch>& Batches()
{
    static const std::vector<FindResultBatch> batches = [] {
        std::vector<FindResultBatch> made(1);
        int lines = 0;
        for (int f = 0; f < kFiles; ++f) {
            FileMatches file;
            file.path = QStringLiteral("/src/project/module%1/source_file_%2.cpp").arg(f / 50).arg(f);
            for (int l = 0; l < kLinesPerFile; ++l) {
                file.lines.push_back({l * 7 + 3, QByteArray("    if (gamma > delta) return alpha + gamma * beta; // line ")
                                                     + QByteArray::number(l) + "\r\n"});
            }
            file.matchCount = kLinesPerFile;
            lines += kLinesPerFile;
            made.back().files.push_back(std::move(file));
            if (lines >= PanelResultSink::kBatchLines) {
                made.emplace_back();
                lines = 0;
            }
        }
        return made;
    }();
    return batches;
}

// The text the panel shows for the batches: a header line per file, then its lines.
const std::vector<QByteArray>& BatchTexts()
{
    static const std::vector<QByteArray> texts = [] {
        std::vector<QByteArray> made;
        for (const FindResultBatch& batch : Batches()) {
            QByteArray text;
            for (const FileMatches& file : batch.files) {
                text += file.path.toUtf8() + "\r\n";
                for (const MatchedLine& line : file.lines)
                    text += line.text;
            }
            made.push_back(text);
        }
        return made;
    }();
    return texts;
}

void BM_ResultPanel(benchmark::State& state, bool baseline)
{
    long long lines = 0;
    for (auto _ : state) {
        if (baseline) {
            Sci view;
            Bench::NewEmptyDocument(view);
            for (const QByteArray& text : BatchTexts())
                view.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.constData());
            lines = view.SendScintilla(Sci::SCI_GETLINECOUNT);
        } else {
            CFindResultDocker docker(QStringLiteral("Find Result"), QStringLiteral("Find Result"), 130);
            docker.OnPanelNotify({NotifyClearResults, 0, 1});
            for (const FindResultBatch& batch : Batches())
                docker.OnPanelNotify({NotifyAddMatch, reinterpret_cast<sptr_t>(&batch), 0});
            docker.OnPanelNotify({NotifySearchEnded, 0, 0});
            lines = docker.GetView().GetLineCount();
        }
    }
    state.counters["lines"] = static_cast<double>(lines);
}

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void RunEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The main window after a folder search: the CPU of the whole process from the search's end through the
// first 2 s (settle_cpu_ms: what is left for display, which must be bounded), then over 5 s at rest
// (idle_cpu_ms), with the results in the panel or none. The real time is the 7 s of the loop. Beside the CPU,
// the work itself over each stretch: the timers that fired (the loop's own quit timer not counted) and the
// paints of the result's rows (settle_/idle_timers, settle_/idle_row_paints).
void BM_ResultPanelIdle(benchmark::State& state, bool withResults)
{
    // The panels, as the program has them: without them the results would reach no panel.
    static const ProgramExtensions extensions;
    CMainFrame& frame = Bench::ShownMainFrame();
    static const ServiceScope<IMainFrame> frameScope(frame);
    if (frame.GetActiveDocument() == nullptr)
        frame.NewFile();
    CFindResultView& view = dynamic_cast<CFindResultDocker&>(*frame.Panels().GetDockerByID(PanelFindResult)).GetView();
    RestWatch watch(&view, static_cast<int>(view.SendEditor(Sci::SCI_TEXTHEIGHT, 0UL)));
    double settle = 0;
    double idle = 0;
    double settleTimers = 0;
    double settlePaints = 0;
    double idleTimers = 0;
    double idlePaints = 0;
    for (auto _ : state) {
        DeliverLibrarySearch(frame, QStringLiteral("/usr/lib/python3"), withResults);
        watch.Reset();
        double before = ProcessCpuMs();
        RunEventLoopFor(2000);
        settle += ProcessCpuMs() - before;
        settleTimers += double(watch.timers.size()) - 1;
        settlePaints += watch.rowPaints;
        watch.Reset();
        before = ProcessCpuMs();
        RunEventLoopFor(5000);
        idle += ProcessCpuMs() - before;
        idleTimers += double(watch.timers.size()) - 1;
        idlePaints += watch.rowPaints;
    }
    const double runs = double(state.iterations());
    state.counters["settle_cpu_ms"] = settle / runs;
    state.counters["idle_cpu_ms"] = idle / runs;
    state.counters["settle_timers"] = settleTimers / runs;
    state.counters["settle_row_paints"] = settlePaints / runs;
    state.counters["idle_timers"] = idleTimers / runs;
    state.counters["idle_row_paints"] = idlePaints / runs;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ResultPanel/baseline-append/100k-lines", BM_ResultPanel, true)
        ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    benchmark::RegisterBenchmark("ResultPanel/panel/100k-lines", BM_ResultPanel, false)
        ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    for (const bool withResults : {false, true})
        benchmark::RegisterBenchmark(withResults ? "ResultPanelIdle/panel/45k-lines" : "ResultPanelIdle/baseline/no-results",
                                     BM_ResultPanelIdle, withResults)
            ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    return Bench::Main(argc, argv);
}
