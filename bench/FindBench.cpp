// Counting and marking every match of a word and of a regular expression in a 100 MB document, beside a
// bare Scintilla search loop.
#include "bench/BenchSupport.h"

#include "core/document/Document.h"
#include "core/textview/HiddenTextView.h"
#include "core/textview/InvisibleTextView.h"
#include "core/textview/TextEditView.h"
#include "core/search/FindOptions.h"
#include "editing/find/DocumentScanner.h"
#include "editing/find/MarkScanParts.h"
#include "editing/find/TextFinder.h"

#include <Qsci/qsciscintillabase.h>
#include <QFile>
#include <malloc.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

struct Pattern {
    const char* name;
    const char* text;
    bool regex;
};

const Pattern kPatterns[] = {
    {"word", "gamma", false},
    {"regex", "\\<d[a-z]*a\\>", true},
};

CTextEditView& LoadedView()
{
    static CTextEditView* view = [] {
        CreateHiddenTextView();
        const QString path = Bench::GeneratedFile("find-100MB.txt", 100'000'000, "UTF-8", "\n");
        auto* made = new CTextEditView;
        made->Create();
        auto* document = new CDocument(DocSaved, path, true);
        if (!document->Load(QStringLiteral("UTF-8"), false))
            qFatal("load failed");
        made->AttachDocument(*document);
        return made;
    }();
    return *view;
}

constexpr int kBenchMarker = 2;

// Every row searches with case and whole words matched.
FindOptions OptionsFor(const Pattern& pattern)
{
    FindOptions options;
    options.findText = QString::fromUtf8(pattern.text);
    options.regex = pattern.regex;
    options.matchCase = true;
    options.wholeWord = true;
    return options;
}

// Baseline: the same search straight through Scintilla's target search, one message per match; marking
// adds the match's line to the marker and goes on at the next line. It goes past the view's door, which
// runs a regular expression through the program's matcher: the baseline is Scintilla's own engine.
int CountBare(CTextEditView& textView, const Pattern& pattern, bool mark)
{
    QsciScintillaBase& view = textView;
    const int flags = Sci::SCFIND_MATCHCASE | Sci::SCFIND_WHOLEWORD
        | (pattern.regex ? Sci::SCFIND_REGEXP | Sci::SCFIND_POSIX : 0);
    view.SendScintilla(Sci::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    const long length = view.SendScintilla(Sci::SCI_GETLENGTH);
    const std::string text = pattern.text;
    int count = 0;
    long pos = 0;
    for (;;) {
        view.SendScintilla(Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(pos));
        view.SendScintilla(Sci::SCI_SETTARGETEND, static_cast<unsigned long>(length));
        const long found = view.SendScintilla(Sci::SCI_SEARCHINTARGET, text.size(), text.c_str());
        if (found < 0)
            break;
        const long end = view.SendScintilla(Sci::SCI_GETTARGETEND);
        if (end == found)
            break;
        ++count;
        pos = end;
        if (mark) {
            const long line = view.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(found));
            view.SendScintilla(Sci::SCI_MARKERADD, static_cast<unsigned long>(line), kBenchMarker);
            pos = view.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
            if (pos <= found)
                break;
        }
    }
    return count;
}

enum class Engine { Baseline, ViewSearch, Bytes };

// Every run starts without markers. Scintilla frees a line's marker set when it loses its last marker; the
// freed blocks are reused by the next run's markers unless they are handed back to the system first, as
// they are by the time a user's next Mark All comes (and there are none to reuse at the first one).
enum class Heap { Reused, Fresh };

void ClearMarkers(CTextEditView& view, Heap heap)
{
    view.SendEditor(Sci::SCI_MARKERDELETEALL, static_cast<uptr_t>(-1));
    if (heap == Heap::Fresh)
        malloc_trim(0);
}

void BM_Find(benchmark::State& state, const Pattern& pattern, Engine engine, bool mark, Heap heap)
{
    CTextEditView& view = LoadedView();
    const double megabytes = double(view.SendEditor(Sci::SCI_GETLENGTH)) / 1e6;
    FindOptions options = OptionsFor(pattern);
    int matches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearMarkers(view, heap);
        state.ResumeTiming();
        if (engine == Engine::Baseline) {
            matches = CountBare(view, pattern, mark);
        } else {
            CTextFinder finder(&options, &view);
            finder.SetByteScan(engine == Engine::Bytes);
            matches = finder.FindAll(false, mark ? CTextFinder::OpMark : CTextFinder::OpCount, kBenchMarker);
        }
    }
    state.counters["matches"] = matches;
    state.counters["MB_per_s"] = benchmark::Counter(megabytes * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The floor under every Mark row: the same lines given the markers in the view's bulk call, with no search.
void BM_MarkersAlone(benchmark::State& state, const Pattern& pattern, Heap heap)
{
    CTextEditView& view = LoadedView();
    FindOptions options = OptionsFor(pattern);
    view.SendEditor(Sci::SCI_MARKERDELETEALL, static_cast<uptr_t>(-1));
    CTextFinder(&options, &view).FindAll(false, CTextFinder::OpMark, kBenchMarker);
    std::vector<sptr_t> lines;
    for (sptr_t line = view.Calls().MarkerNext(0, 1 << kBenchMarker); line >= 0;
         line = view.Calls().MarkerNext(line + 1, 1 << kBenchMarker))
        lines.push_back(line);
    for (auto _ : state) {
        state.PauseTiming();
        ClearMarkers(view, heap);
        state.ResumeTiming();
        view.setUpdatesEnabled(false);
        view.AddMarkers(lines, kBenchMarker);
        view.setUpdatesEnabled(true);
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}

// The other part of every Mark row: the scan that finds the lines to mark, with no marker added.
void BM_LinesAlone(benchmark::State& state, const Pattern& pattern)
{
    CTextEditView& view = LoadedView();
    FindOptions options = OptionsFor(pattern);
    const DocumentScanner::ByteClasses classes
        = DocumentScanner::ClassesFrom(view.Calls().WordChars(), view.Calls().WhitespaceChars());
    const char* data = view.Calls().CharacterPointer();
    const auto length = view.Calls().Length();
    std::vector<std::ptrdiff_t> lines;
    for (auto _ : state) {
        lines.clear();
        const std::vector<std::ptrdiff_t> cuts = MarkScanParts::Cuts(data, 0, length, MarkScanParts::MaxParts());
        MarkScanParts parts;
        std::ptrdiff_t line = 0;
        if (!parts.Prepare(options, classes, static_cast<int>(cuts.size())) || !parts.Scan(data, length, 0, cuts, line, lines))
            state.SkipWithError("the scan handed the search over");
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}

// Each row runs a fixed number of times, timed in real milliseconds.
template <typename... Args>
void Add(const std::string& name, int iterations, Args&&... args)
{
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
        ->Unit(benchmark::kMillisecond)->Iterations(iterations)->UseRealTime();
}

void Register()
{
    const std::pair<const char*, Engine> engines[] = {
        {"baseline", Engine::Baseline}, {"finder-view", Engine::ViewSearch}, {"finder", Engine::Bytes}};
    for (const bool mark : {false, true}) {
        for (const Pattern& pattern : kPatterns) {
            for (const auto& [engineName, engine] : engines)
                Add(std::string(mark ? "Mark/" : "Count/") + engineName + "/" + pattern.name, 2, BM_Find, pattern,
                    engine, mark, Heap::Reused);
            if (mark) {
                Add(std::string("Mark/markers-alone/") + pattern.name, 2, BM_MarkersAlone, pattern, Heap::Reused);
                Add(std::string("Mark/lines-alone/") + pattern.name, 4, BM_LinesAlone, pattern);
            }
        }
    }
    // Mark again with the markers' memory handed back to the system before each run.
    for (const Pattern& pattern : kPatterns) {
        for (const auto& [engineName, engine] : {engines[0], engines[2]})
            Add(std::string("Mark-fresh-heap/") + engineName + "/" + pattern.name, 2, BM_Find, pattern, engine, true,
                Heap::Fresh);
        Add(std::string("Mark-fresh-heap/markers-alone/") + pattern.name, 2, BM_MarkersAlone, pattern, Heap::Fresh);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    return Bench::Main(argc, argv);
}
