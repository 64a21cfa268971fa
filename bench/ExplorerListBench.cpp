// The File Explorer's listings beside their baselines: a folder of 100,000 files in the file list against a
// bare QDirIterator walk, and the recursive listing of a tree of 200,000 files against find, with the
// longest pause of the UI thread's event loop while the worker fills.
#include "bench/BenchSupport.h"
#include "core/util/BackgroundWork.h"
#include "core/util/DirectoryWalk.h"
#include "panels/FileExplorer/ExplorerFileListModel.h"
#include "panels/FileExplorer/ExplorerFileListView.h"
#include "panels/FileExplorer/FolderScan.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <atomic>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Times the File Explorer's list view on generated folders and sets each listing beside a plain
// baseline. FlatFolder and TreeFolder create their files on first call, which the benchmarks make
// before their timed loops. The two panel benchmarks keep the event loop turning while the listing
// is loaded, with a UiPauseWatch noting how long the UI thread was held. Results leave through
// state.counters, mostly as the values of the last iteration.
constexpr int kFlatFiles = 100000;
constexpr int kTreeFolders = 200;
constexpr int kTreeFilesPerFolder = 1000;

// The file is created empty, and an existing one keeps its contents. A failed open is passed over,
// so a shortfall shows in the row or file counters.
void Touch(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
}

QString FlatFolder()
{
    static const QString folder = [] {
        const QString path = Bench::ScratchFolder() + QStringLiteral("/flat");
        QDir().mkpath(path);
        // Index 0 gives file_000000.cpp and index 1 file_000001.txt. Each third file is a .cpp,
        // 33,334 of the 100,000, so the listing holds two file types.
        for (int index = 0; index < kFlatFiles; ++index)
            Touch(QStringLiteral("%1/file_%2.%3").arg(path).arg(index, 6, 10, QChar(u'0')).arg(index % 3 ? "txt" : "cpp"));
        return path;
    }();
    return folder;
}

QString TreeFolder()
{
    static const QString folder = [] {
        // A tree named by this variable is used as it stands and nothing is generated, so the file
        // count is then that tree's own.
        const char* given = std::getenv("QUILLDEX_BENCH_TREE");
        if (given != nullptr)
            return QString::fromUtf8(given);
        const QString path = Bench::ScratchFolder() + QStringLiteral("/tree");
        for (int sub = 0; sub < kTreeFolders; ++sub) {
            // The 200 folders are spread over 20 parents, ten in each: sub 25 becomes d5/e25. File
            // names repeat from folder to folder, so sorting by name meets many equal names.
            const QString dir = QStringLiteral("%1/d%2/e%3").arg(path).arg(sub % 20).arg(sub);
            QDir().mkpath(dir);
            for (int index = 0; index < kTreeFilesPerFolder; ++index)
                Touch(QStringLiteral("%1/f%2.c").arg(dir).arg(index));
        }
        return path;
    }();
    return folder;
}

void BM_FileListFolder(benchmark::State& state)
{
    const QString folder = FlatFolder();
    double firstMs = 0;
    double completeMs = 0;
    double bytesPerEntry = 0;
    qint64 longestPauseMs = 0;
    int rows = 0;
    for (auto _ : state) {
        CExplorerFileListView list(nullptr);
        list.resize(300, 600);
        list.show();
        QApplication::processEvents();
        // Memory is read after the empty view has been shown, which keeps the cost of the widget
        // itself out of the bytes per entry.
        const std::size_t before = Bench::CurrentMemory();
        QElapsedTimer timer;
        timer.start();
        // The watch starts before ListFolder, so whatever that call does on the UI thread counts
        // as a pause too.
        Bench::UiPauseWatch pauses;
        list.ListFolder(folder);
        firstMs = 0;
        // The first screen is painted from the first rows that arrive, partial or complete.
        const auto paintFirstScreen = [&] {
            if (firstMs == 0 && list.Model().Count() > 0) {
                list.viewport()->repaint();
                firstMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            }
        };
        // Turning the loop here lets the 5 ms watch timer fire while the list loads, and gives the
        // first rows a chance to be painted early.
        while (list.IsLoading()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            paintFirstScreen();
        }
        completeMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        // If loading ended inside ListFolder, the loop above did not run and the first screen is
        // still unpainted; this call then times it. Otherwise firstMs is set and nothing happens.
        paintFirstScreen();
        // The complete list painted, as the event loop would after the hand-over.
        list.viewport()->repaint();
        // Read after the last repaint, because LongestMs also counts the time since the last tick
        // and so includes that paint.
        longestPauseMs = pauses.LongestMs();
        rows = list.Model().Count();
        // Both readings are unsigned, so the difference is taken only when memory grew. Growth of
        // 20,000,000 bytes over 100,000 rows gives 200 per entry, and the largest figure of the
        // iterations is kept.
        const std::size_t after = Bench::CurrentMemory();
        // The first listing grows the heap; later ones reuse what the previous one freed.
        if (after > before)
            bytesPerEntry = std::max(bytesPerEntry, static_cast<double>(after - before) / rows);
    }
    state.counters["rows"] = rows;
    state.counters["complete_ms"] = completeMs;
    state.counters["first_screen_ms"] = firstMs;
    state.counters["bytes_per_entry"] = bytesPerEntry;
    state.counters["longest_ui_pause_ms"] = static_cast<double>(longestPauseMs);
}

// Without the Subdirectories flag the iterator stays in the one folder. It counts names and
// neither sorts nor shows them.
void BM_FileListFolderBaseline(benchmark::State& state)
{
    const QString folder = FlatFolder();
    int entries = 0;
    for (auto _ : state) {
        entries = 0;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            ++entries;
        }
    }
    state.counters["rows"] = entries;
}

void BM_RecursiveList(benchmark::State& state)
{
    const QString folder = TreeFolder();
    constexpr WorkLane lane{"bench recursive", 1};
    qint64 longestPauseMs = 0;
    std::size_t files = 0;
    for (auto _ : state) {
        CExplorerFileListView list(nullptr);
        list.show();
        auto found = std::make_shared<std::vector<QString>>();
        std::atomic<bool> done{false};
        // The same work as the panel's worker: walk, then sort, on a worker; the UI thread keeps turning.
        BackgroundWork::Instance().Start(lane, QStringLiteral("bench walk"), [&, found](const CancelToken&) {
            QStringList paths;
            ReadDirectoryTree(folder, QStringLiteral("*.*"), true, false, &paths);
            found->assign(std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
            SortByFileName(*found, 0, found->size());
            done = true;
        });
        Bench::UiPauseWatch pauses;
        // The UI thread leaves found alone until done reads true. The atomic store comes after the
        // sort, which makes the finished vector visible to this thread.
        while (!done)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // Setting done is the job's last statement, yet the job may not have returned; the lane is
        // waited for before the locals it refers to go away.
        BackgroundWork::Instance().WaitForLane(lane, 60000);
        // Filling the list and painting it hold the UI thread with no loop turn between, so they
        // count as one pause: 30 ms and 15 ms make 45.
        QElapsedTimer handOver;
        handOver.start();
        list.SetRecursiveList(std::move(*found));
        list.viewport()->repaint();
        pauses.Include(handOver.elapsed());
        longestPauseMs = pauses.LongestMs();
        files = static_cast<std::size_t>(list.Model().Count());
    }
    state.counters["files"] = static_cast<double>(files);
    state.counters["longest_ui_pause_ms"] = static_cast<double>(longestPauseMs);
}

void BM_RecursiveListBaseline(benchmark::State& state)
{
    const QString folder = TreeFolder();
    qsizetype files = 0;
    for (auto _ : state) {
        QProcess find;
        find.start(QStringLiteral("find"), {folder, QStringLiteral("-type"), QStringLiteral("f")});
        // A limit of -1 waits as long as find needs. It prints one path per line, so counting line
        // ends counts the regular files; starting the process is part of the time.
        find.waitForFinished(-1);
        files = find.readAllStandardOutput().count('\n');
    }
    state.counters["files"] = static_cast<double>(files);
}

} // namespace

// Fixed iteration counts replace the library's own choice, which would repeat a listing until it
// had run long enough.
BENCHMARK(BM_FileListFolderBaseline)->Name("FileList/baseline/qdiriterator")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FileListFolder)->Name("FileList/panel/100k")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RecursiveListBaseline)->Name("Recursive/baseline/find")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecursiveList)->Name("Recursive/panel/tree")->Unit(benchmark::kMillisecond)->Iterations(3);

// The views are widgets and need the QApplication that Bench::Main creates before it runs the
// benchmarks registered above.
int main(int argc, char** argv)
{
    return Bench::Main(argc, argv);
}
