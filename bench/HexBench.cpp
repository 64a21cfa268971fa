// The hex view over large files: opening a 6 GiB sparse file to its first page and jumping to its end,
// and finding a byte string through 1 GiB, each beside a bare baseline.
#include "bench/BenchSupport.h"

#include "platform/hexview/HexControl.h"
#include "platform/hexview/HexDocument.h"

#include <QFile>
#include <QKeyEvent>
#include <QApplication>
#include <cstring>

namespace {

// The cast comes before the shift because 6 << 30 is 6,442,450,944, which does not fit a 32-bit
// int.
constexpr qint64 kSparseSize = qint64(6) << 30;
constexpr qint64 kFindSize = qint64(1) << 30;
const QByteArray kNeedle("quilldex-needle!");

// Growing an empty file with resize() writes no data, so on a file system with sparse files the 6
// GiB take almost no disk space. The static makes the file once per process, and both the open and
// the scroll rows share it.
QString SparseFile()
{
    static const QString path = [] {
        const QString made = Bench::ScratchFolder() + QStringLiteral("/sparse-6GiB.bin");
        QFile file(made);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(kSparseSize))
            qFatal("cannot make %s", qPrintable(made));
        return made;
    }();
    return path;
}

// Pseudo-random bytes with the needle only at the very end.
QString FindFile()
{
    static const QString path = [] {
        const QString made = Bench::ScratchFolder() + QStringLiteral("/find-1GiB.bin");
        QFile file(made);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot make %s", qPrintable(made));
        QByteArray block(1 << 20, Qt::Uninitialized);
        // The fixed seed gives the same bytes in each run, so results can be compared between
        // runs.
        quint32 seed = 2026;
        for (qint64 written = 0; written < kFindSize; written += block.size()) {
            for (char& c : block) {
                // The unsigned arithmetic wraps modulo 2^32, as this kind of generator needs. The
                // top byte is taken because the low bits repeat after short periods.
                seed = seed * 1103515245u + 12345u;
                c = char(seed >> 24);
            }
            // This is true for the last block only, when written is 1,072,693,248, and it relies
            // on kFindSize being a whole number of 1 MiB blocks. With another size the needle
            // would never be placed. The replacement has the length of what it replaces, so the
            // block keeps its size.
            if (written + block.size() == kFindSize)
                block.replace(block.size() - kNeedle.size(), kNeedle.size(), kNeedle);
            if (file.write(block) != block.size())
                qFatal("cannot write %s", qPrintable(made));
        }
        return made;
    }();
    return path;
}

// The sizes are unsigned, so a peak below the starting value would wrap to a huge number. Taking
// the smaller of the two stops that: with 300 before and a peak of 280 the growth is 280 - 280 =
// 0, with a peak of 340 it is 340 - 300 = 40.
void SetMemoryCounters(benchmark::State& state, std::size_t before)
{
    state.counters["rss_MiB"] = double(Bench::CurrentMemory()) / double(1 << 20);
    state.counters["peak_growth_MiB"] = double(Bench::PeakMemory() - std::min(before, Bench::PeakMemory()))
        / double(1 << 20);
}

// Each round opens the file anew and builds a new control, whose destruction is timed too. The
// baseline opens the file and reads its first 4096 bytes.
void BM_OpenFirstPage(benchmark::State& state, bool baseline)
{
    const QString path = SparseFile();
    const std::size_t before = Bench::CurrentMemory();
    Bench::ResetPeakMemory();
    for (auto _ : state) {
        if (baseline) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                state.SkipWithError("open failed");
            benchmark::DoNotOptimize(file.read(4096));
            continue;
        }
        Platform::HexControl control;
        control.resize(900, 700);
        if (!control.OpenFile(path, true))
            state.SkipWithError("open failed");
        // grab() renders the widget into a pixmap without showing it, which makes the control
        // fetch and draw its page within the round.
        benchmark::DoNotOptimize(control.grab());
    }
    SetMemoryCounters(state, before);
}

// The control and the baseline's file are opened before the loop and before the memory reading, so
// time and growth belong to the jumps alone.
void BM_ScrollToEnd(benchmark::State& state, bool baseline)
{
    const QString path = SparseFile();
    Platform::HexControl control;
    control.resize(900, 700);
    if (!control.OpenFile(path, true))
        state.SkipWithError("open failed");
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const std::size_t before = Bench::CurrentMemory();
    Bench::ResetPeakMemory();
    bool atEnd = false;
    for (auto _ : state) {
        if (baseline) {
            file.seek(kSparseSize - 4096);
            benchmark::DoNotOptimize(file.read(4096));
            continue;
        }
        // Rounds alternate between Ctrl+End and Ctrl+Home, starting with End. Pressing End again
        // at the end would leave nothing to jump to. sendEvent() returns only after the key is
        // handled, so grab() draws the new position.
        QKeyEvent key(QEvent::KeyPress, atEnd ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(&control, &key);
        atEnd = !atEnd;
        benchmark::DoNotOptimize(control.grab());
    }
    SetMemoryCounters(state, before);
}

// Both rows map the file and open the document before the loop, so neither cost is timed. The
// baseline runs memmem over the mapping; the other row asks the document's own search.
void BM_Find(benchmark::State& state, bool baseline)
{
    const QString path = FindFile();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const uchar* map = file.map(0, kFindSize);
    Platform::HexDocument doc;
    if (!map || !doc.Open(path, false))
        state.SkipWithError("open failed");
    // The needle's 16 bytes end the file, so a correct search reports 1,073,741,824 - 16 =
    // 1,073,741,808 and has read through everything before it.
    quint64 expected = quint64(kFindSize - kNeedle.size());
    for (auto _ : state) {
        quint64 found = 0;
        if (baseline) {
            const void* hit = memmem(map, std::size_t(kFindSize), kNeedle.constData(), std::size_t(kNeedle.size()));
            // A miss becomes 0, which can't be mistaken for the expected offset, so the check
            // below catches it.
            found = hit ? quint64(static_cast<const uchar*>(hit) - map) : 0;
        } else {
            doc.Find(kNeedle, 0, doc.Length(), false, true, found);
        }
        if (found != expected)
            state.SkipWithError("needle not found where it is");
    }
    // The value is the work of one round, and the library multiplies it by the rounds before
    // dividing by the time: five rounds of 1073.7 MB in 2 seconds give about 2684 MB/s.
    state.counters["MB_per_s"] = benchmark::Counter(double(kFindSize) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// The open and scroll rows leave the number of rounds to the library, while the much longer
// searches are held to five.
void Register()
{
    for (bool baseline : {true, false}) {
        const std::string kind = baseline ? "baseline" : "control";
        benchmark::RegisterBenchmark(("HexOpen/" + kind + "/6GiB-sparse").c_str(), BM_OpenFirstPage, baseline)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("HexScrollToEnd/" + kind + "/6GiB-sparse").c_str(), BM_ScrollToEnd, baseline)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::RegisterBenchmark("HexFind/baseline-memmem/1GiB", BM_Find, true)
        ->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
    benchmark::RegisterBenchmark("HexFind/model/1GiB", BM_Find, false)
        ->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    return Bench::Main(argc, argv);
}
