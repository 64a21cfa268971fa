// The Find Result panel taking 100,000 result lines, beside appending the same text to a bare Scintilla view.
#include "bench/BenchSupport.h"

#include "controls/docking/PanelNotification.h"
#include "core/ids/NotificationCodes.h"
#include "editing/find/FindResultBatch.h"
#include "editing/find/FindResultDocker.h"
#include "editing/find/PanelResultSink.h"

#include <Qsci/qsciscintillabase.h>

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

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ResultPanel/baseline-append/100k-lines", BM_ResultPanel, true)
        ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    benchmark::RegisterBenchmark("ResultPanel/panel/100k-lines", BM_ResultPanel, false)
        ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    return Bench::Main(argc, argv);
}
