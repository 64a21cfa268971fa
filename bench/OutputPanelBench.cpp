// A tool writing 100 MB of 80-byte lines ("yes LINE | head -c 100M") shown in the Output panel, beside reading the same output
// and appending it to a bare Scintilla view; the longest pause of the UI thread is counted too.
#include "bench/BenchSupport.h"

#include "core/services/Registries.h"
#include "panels/ExternalTools/ToolRuns.h"
#include "panels/Output/OutputDocker.h"
#include "panels/Output/OutputSink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

// Lines of a compiler's length; "yes" alone gives 52 million two-byte lines, whose line index costs
// Scintilla minutes in the baseline as much as in the panel.
// QUILLDEX_OUTPUT_MB sets a smaller size for a quick look.
const QStringList kToolArguments{QStringLiteral("-c"),
                                 QStringLiteral("yes 'src/module/file.cpp:123:45: warning: unused variable value [-Wunused]' | head -c %1M")
                                     .arg(qEnvironmentVariableIntValue("QUILLDEX_OUTPUT_MB") > 0 ? qEnvironmentVariableIntValue("QUILLDEX_OUTPUT_MB") : 100)};

// Measures the longest gap between ticks of a 5 ms timer on the UI thread.
class StallMeter {
public:
    StallMeter()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Counted from the first tick: the set-up before the event loop runs is no pause.
            const qint64 now = m_clock.elapsed();
            if (m_last >= 0)
                m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start(5);
    }
    qint64 Longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    qint64 m_longest = 0;
};

void BM_Output(benchmark::State& state, bool baseline)
{
    qint64 stall = 0;
    long long shown = 0;
    for (auto _ : state) {
        StallMeter meter;
        if (baseline) {
            // The same output read as it comes and appended chunk by chunk, nothing else running.
            Sci view;
            Bench::NewEmptyDocument(view);
            QProcess process;
            process.start(QStringLiteral("/bin/sh"), kToolArguments);
            while (process.waitForReadyRead(-1) || process.bytesAvailable() > 0) {
                const QByteArray bytes = process.readAllStandardOutput();
                view.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
            }
            process.waitForFinished(-1);
            shown = view.SendScintilla(Sci::SCI_GETLENGTH);
        } else {
            COutputDocker docker;
            ToolRuns::Instance().Start(QStringLiteral("/bin/sh"), kToolArguments, QString());
            // The view keeps only the newest lines, so the run ends when the tool has ended and nothing waits.
            while (ToolRuns::Instance().RunningCount() > 0 || OutputSink::Instance().QueuedBytes() > 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            shown = docker.View().Calls().Length();
        }
        stall = std::max(stall, meter.Longest());
    }
    state.counters["bytes_shown"] = static_cast<double>(shown);
    state.counters["max_ui_stall_ms"] = static_cast<double>(stall);
}

} // namespace

int main(int argc, char** argv)
{
    const Registration<IOutputSink> sink(Registries::OutputSinks(), OutputSink::Instance());
    benchmark::RegisterBenchmark("Output/baseline-append/100MB", BM_Output, true)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("Output/panel/100MB", BM_Output, false)
        ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    return Bench::Main(argc, argv);
}
