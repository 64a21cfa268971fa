// Folder search over a large source tree beside grep on the same tree, with the per-file counts compared.
// The tree is QUILLDEX_BENCH_TREE, else /usr/include.
#include "bench/BenchSupport.h"
#include "core/search/FindOptions.h"
#include "editing/find/FindResultBatch.h"
#include "editing/find/FolderSearch.h"

#include <QProcess>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>

namespace {

QString Tree()
{
    // The fallback covers only an unset variable. One that is set but empty is used as it stands
    // and gives an empty path.
    const char* tree = std::getenv("QUILLDEX_BENCH_TREE");
    return QString::fromUtf8(tree != nullptr ? tree : "/usr/include");
}

// Matched lines per file, as grep -c counts them.
class CountingSink : public FileResultSink {
public:
    // Files are keyed by path as the search reports it. BM_FolderSearch can pair a file with
    // grep's count only if both spell the path alike. A second report of the same path would
    // replace the first count, not add to it.
    void AddFile(FileMatches&& file) override { lines[file.path] = static_cast<int>(file.lines.size()); }
    std::map<QString, int> lines;
};

// The sink lives on this stack frame and its counts are read as soon as Run() returns. Whole-word
// matching is off and case matching on, to ask the same question as the plain grep call in
// GrepCounts.
std::map<QString, int> SearchCounts(const QString& text, bool regex, int& files)
{
    FindOptions options;
    options.findText = text;
    options.regex = regex;
    options.wholeWord = false;
    options.matchCase = true;
    options.folder = Tree();
    options.fileFilter = QStringLiteral("*.*");
    CountingSink sink;
    FolderSearch search(options, sink);
    search.SetMaxFileSize(0);
    search.Run();
    files = search.FilesSearched();
    return sink.lines;
}

// With -r and -c, grep prints path:count for each file, zeros included. The zeros are dropped
// here, so the map holds only files with a match, as the other side's does. If grep cannot start,
// its output is empty and so is the map.
std::map<QString, int> GrepCounts(const QString& text, bool regex)
{
    QProcess grep;
    QStringList arguments{QStringLiteral("-r"), QStringLiteral("-c")};
    if (regex)
        arguments << QStringLiteral("-E");
    // After -e the text is taken as the pattern even if it begins with a dash.
    arguments << QStringLiteral("-e") << text << Tree();
    grep.start(QStringLiteral("grep"), arguments);
    grep.waitForFinished(-1);
    std::map<QString, int> counts;
    for (const QByteArray& line : grep.readAllStandardOutput().split('\n')) {
        // The last colon is the separator, since a path may hold colons itself:
        // "/usr/include/a:b.h:3" gives the path "/usr/include/a:b.h" and the count 3. The empty
        // piece after the final newline has no colon, so it counts as 0 and is skipped.
        const qsizetype colon = line.lastIndexOf(':');
        const int count = colon > 0 ? line.mid(colon + 1).toInt() : 0;
        if (count > 0)
            counts[QString::fromUtf8(line.left(colon))] = count;
    }
    return counts;
}

void BM_FolderSearch(benchmark::State& state, const char* text, bool regex, bool baseline)
{
    std::map<QString, int> counts;
    int files = 0;
    for (auto _ : state)
        counts = baseline ? GrepCounts(QString::fromUtf8(text), regex) : SearchCounts(QString::fromUtf8(text), regex, files);
    long long lines = 0;
    for (const auto& [path, count] : counts)
        lines += count;
    state.counters["matched_lines"] = static_cast<double>(lines);
    state.counters["files_with_matches"] = static_cast<double>(counts.size());
    // This extra grep runs after the timed loop, so it costs the measured row nothing. A file
    // found by one side only is left out of the difference count.
    if (!baseline) {
        // Files both list with different counts (grep skips linked files; non-UTF-8 files are converted here).
        const std::map<QString, int> grep = GrepCounts(QString::fromUtf8(text), regex);
        int differ = 0;
        for (const auto& [path, count] : counts) {
            const auto other = grep.find(path);
            if (other != grep.end() && other->second != count)
                ++differ;
        }
        state.counters["files_searched"] = files;
        state.counters["files_differing_from_grep"] = differ;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The regex wants a lower-case letter right before _t, and the word to end there: size_t
    // matches, while size_type and uint8_t do not.
    const std::pair<const char*, std::pair<const char*, bool>> searches[] = {
        {"word", {"unsigned", false}},
        {"regex", {"[a-z]+_t\\>", true}},
    };
    for (const auto& [name, search] : searches) {
        benchmark::RegisterBenchmark((std::string("FolderSearch/grep/") + name).c_str(), BM_FolderSearch, search.first, search.second, true)
            ->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark((std::string("FolderSearch/quilldex/") + name).c_str(), BM_FolderSearch, search.first, search.second, false)
            ->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    return Bench::Main(argc, argv);
}
