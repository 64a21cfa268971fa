// Opening a 100 MB text file the way the command line does, up to an idle window, beside the document's
// load alone.
#include "bench/BenchSupport.h"

#include "core/document/Document.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "frame/MainFrame.h"
#include "frame/documents/DocumentManager.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

constexpr std::size_t kFileSize = 100'000'000;

// The settings and the window live for the whole run; the window is shown once, as after a start.
CMainFrame& Frame()
{
    static CMainFrame* frame = [] {
        static AppSettings settings;
        Bench::UseShippedLanguages(settings);
        // The file is text: the 50 MiB default would send it to the hex view.
        settings.hexFileSize = 200;
        Settings.Install(&settings);
        auto* made = new CMainFrame;
        made->SetRegistryPath(Bench::ScratchFolder() + "/registry.ini");
        made->SetNewUntitledAtStart(false);
        made->OnInitialUpdate();
        return made;
    }();
    return *frame;
}

// The largest growth of the resident set over the measured steps, as in LoadSaveBench.
class PeakGrowth {
public:
    void Start()
    {
        m_before = Bench::CurrentMemory();
        Bench::ResetPeakMemory();
    }
    void Stop()
    {
        const std::size_t peak = Bench::PeakMemory();
        m_worst = std::max(m_worst, peak - std::min(m_before, peak));
    }
    double PerByte(qint64 fileSize) const { return double(m_worst) / double(fileSize); }

private:
    std::size_t m_before = 0;
    std::size_t m_worst = 0;
};

void RunUntilIdle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The command line's road: the hex-or-text decision, the load with its fall-backs, the text view, the
// tab, the panel notifications and the title, then the events it left until the window is idle.
void BM_OpenFromCommandLine(benchmark::State& state, const char* name)
{
    const QString path = Bench::GeneratedFile(QString::fromLatin1(name), kFileSize, "UTF-8", "\n");
    CMainFrame& frame = Frame();
    RunUntilIdle();
    PeakGrowth peak;
    for (auto _ : state) {
        state.PauseTiming();
        peak.Start();
        state.ResumeTiming();
        if (!frame.OpenFile(path, CmdLinePos()))
            state.SkipWithError("open failed");
        RunUntilIdle();
        state.PauseTiming();
        peak.Stop();
        frame.Documents().CloseDocument(frame.GetActiveDocument());
        RunUntilIdle();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * QFile(path).size());
    state.counters["peak_per_byte"] = peak.PerByte(QFile(path).size());
}

// Baseline: CDocument::Load of the same file alone (detected character set), shown in one text view.
void BM_DocumentLoad(benchmark::State& state)
{
    const QString path = Bench::GeneratedFile("utf8-100MB.txt", kFileSize, "UTF-8", "\n");
    Frame();
    auto* view = new CTextEditView;
    view->Create();
    PeakGrowth peak;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CDocument>(DocSaved, path, true);
        peak.Start();
        state.ResumeTiming();
        if (!document->Load(QString(), false))
            state.SkipWithError("load failed");
        view->AttachDocument(*document);
        state.PauseTiming();
        peak.Stop();
        document->SetTextView(0, nullptr);
        Bench::NewEmptyDocument(*view);
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * QFile(path).size());
    state.counters["peak_per_byte"] = peak.PerByte(QFile(path).size());
    delete view;
}

} // namespace

BENCHMARK(BM_DocumentLoad)->Name("Open/baseline-load/utf8-100MB")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// The same text named as plain text and as a C source (its language styles it and its panels read it).
BENCHMARK_CAPTURE(BM_OpenFromCommandLine, txt, "utf8-100MB.txt")->Name("Open/command-line/utf8-100MB")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenFromCommandLine, c, "utf8-100MB.c")->Name("Open/command-line/utf8-100MB.c")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    return Bench::Main(argc, argv);
}
