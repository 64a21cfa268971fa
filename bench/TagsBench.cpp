// Tags: indexing a generated tree through the runner and reader against ctags alone; the Function List's tag
// work on a 20 MB file against ctags alone, its panel filling 100,000 entries against a fill in one go, and its
// caret following; Search Everything over 500,000 tags; a project's tags in memory and the completion, call
// tips and Go to Definition over them, against every tag held whole as the program held them before.
#include "core/document/Document.h"
#include "core/language/LexerInfo.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "panels/FunctionList/FunctionListDlg.h"
#include "panels/FunctionList/FunctionListLayout.h"
#include "panels/Tags/TagKinds.h"
#include "panels/SearchEverything/SearchEverythingRows.h"
#include "panels/Tags/TagsManager.h"
#include "panels/Tags/TagsReader.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <set>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// 10,000 C files of 10 functions each, in 100 folders.
QString Tree()
{
    static const QString root = [] {
        const QString path = Folder().filePath(QStringLiteral("tree"));
        for (int d = 0; d < 100; ++d) {
            QDir().mkpath(path + QStringLiteral("/d%1").arg(d));
            for (int f = 0; f < 100; ++f) {
                QFile file(path + QStringLiteral("/d%1/f%2.c").arg(d).arg(f));
                file.open(QIODevice::WriteOnly);
                for (int n = 0; n < 10; ++n)
                    file.write(QStringLiteral("int fn_%1_%2_%3(int a) { return a + %3; }\n").arg(d).arg(f).arg(n).toUtf8());
            }
        }
        return path;
    }();
    return root;
}

// One C file of about 20 MB with 100,000 functions.
QString BigFile()
{
    static const QString path = [] {
        const QString file = Folder().filePath(QStringLiteral("big.c"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        for (int n = 0; n < 100000; ++n)
            out.write(QStringLiteral("int function_number_%1(int first, int second)\n{\n    int sum = first + second;\n"
                                     "    /* padding padding padding padding padding padding padding padding */\n"
                                     "    return sum * %1;\n}\n\n").arg(n).toUtf8());
        return file;
    }();
    return path;
}

void CtagsAlone(const QStringList& extra, const QString& source, const QString& out)
{
    QProcess ctags;
    ctags.setWorkingDirectory(CTagsManager::PrivateTagsFolder());
    ctags.start(QStandardPaths::findExecutable(QStringLiteral("ctags-universal")),
                QStringList{"--options=NONE", "--fields=+nK", "--pattern-length-limit=0", "-f", out} + extra + QStringList{source});
    ctags.waitForFinished(-1);
}

void Index_runner(benchmark::State& state)
{
    const QString tree = Tree();
    for (auto _ : state) {
        CTagsManager manager(false);
        manager.sourcePath = tree;
        manager.tagsFilePath = Folder().filePath(QStringLiteral("tree.tags"));
        manager.extraOptions = {QStringLiteral("-R")};
        const std::optional<TagSnapshot> snapshot = manager.RunAndReadTags();
        state.counters["tags"] = snapshot ? static_cast<double>(snapshot->index->Size()) : 0.0;
    }
}

void Index_baseline(benchmark::State& state)
{
    const QString tree = Tree();
    for (auto _ : state)
        CtagsAlone({QStringLiteral("-R")}, tree, Folder().filePath(QStringLiteral("tree-alone.tags")));
}

void FunctionList_tags(benchmark::State& state)
{
    const QString file = BigFile();
    for (auto _ : state) {
        CTagsManager manager(true);
        manager.sourcePath = file;
        manager.tagsFilePath = Folder().filePath(QStringLiteral("big.tags"));
        manager.RunCtags();
        const TagSnapshot snapshot = manager.ReadTags();
        const std::vector<TagInfo>& details = snapshot.index->HeldDetails();
        const std::vector<std::size_t> sorted = SortTagsByLine(*snapshot.index, details, QString());
        benchmark::DoNotOptimize(GroupByScope(sorted, details));
        state.counters["tags"] = static_cast<double>(sorted.size());
    }
}

void FunctionList_baseline(benchmark::State& state)
{
    const QString file = BigFile();
    for (auto _ : state)
        CtagsAlone({}, file, Folder().filePath(QStringLiteral("big-alone.tags")));
}

// The 20 MB file open as the active document, in C.
class BigFileFrame : public NullMainFrame {
public:
    BigFileFrame() : m_doc(DocSaved, BigFile(), true)
    {
        m_lexer.name = QStringLiteral("C");
        m_doc.SetLexer(&m_lexer);
    }
    CDocument* GetActiveDocument() const override { return const_cast<CDocument*>(&m_doc); }

private:
    CDocument m_doc;
    LexerInfo m_lexer;
};

// The panel's refresh of the 20 MB file on a shown panel: ctags on its worker while the UI thread waits in its
// event loop, the tags taken over and sorted, then the tree filled in slices until it holds 100,000 entries.
// `fill_longest_pause_ms` is the longest gap between 5 ms ticks of the UI thread from the end of the ctags run
// to the last entry, painted; `longest_ui_pause_ms` the same over the whole refresh (the tags taken over and
// sorted included).
void FunctionList_panelFill(benchmark::State& state)
{
    BigFileFrame frame;
    ServiceScope<IMainFrame> scope{frame};
    CFunctionListDlg list;
    list.resize(300, 700);
    list.show();
    QApplication::processEvents();
    double completeMs = 0;
    double firstScreenMs = 0;
    qint64 fillPauseMs = 0;
    qint64 refreshPauseMs = 0;
    int entries = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Bench::UiPauseWatch refreshPauses;
        list.Refresh();
        // The refresh returns with the first slice in the tree.
        list.Tree()->viewport()->repaint();
        firstScreenMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        Bench::UiPauseWatch fillPauses;
        while (list.IsFilling())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        completeMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        list.Tree()->viewport()->repaint();
        fillPauseMs = fillPauses.LongestMs();
        refreshPauseMs = refreshPauses.LongestMs();
        entries = 0;
        for (int top = 0; top < list.Tree()->topLevelItemCount(); ++top)
            entries += list.Tree()->topLevelItem(top)->childCount();
    }
    state.counters["entries"] = entries;
    state.counters["complete_ms"] = completeMs;
    state.counters["first_screen_ms"] = firstScreenMs;
    state.counters["fill_longest_pause_ms"] = static_cast<double>(fillPauseMs);
    state.counters["longest_ui_pause_ms"] = static_cast<double>(refreshPauseMs);
}

// The same 100,000 entries (read from the same tags) put in a shown tree in one go, as the panel did before: the
// items made, added under their scope node and expanded with the tree's updates off. The whole fill is one pause.
void FunctionList_oneGoFill(benchmark::State& state)
{
    CTagsManager manager(true);
    manager.sourcePath = BigFile();
    manager.tagsFilePath = Folder().filePath(QStringLiteral("big-one-go.tags"));
    manager.RunCtags();
    const TagSnapshot snapshot = manager.ReadTags();
    const TagIndex& tags = *snapshot.index;
    const std::vector<TagInfo>& details = tags.HeldDetails();
    const std::vector<ScopeGroup> groups = GroupByScope(SortTagsByLine(tags, details, QString()), details);
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.setUniformRowHeights(true);
    tree.resize(300, 700);
    tree.show();
    QApplication::processEvents();
    int entries = 0;
    for (auto _ : state) {
        tree.setUpdatesEnabled(false);
        tree.clear();
        for (const ScopeGroup& group : groups) {
            auto* node = new QTreeWidgetItem(&tree, {QString::fromUtf8(group.scope)});
            node->setIcon(0, TagKindIcon(TagKindImage(group.scopeKind)));
            QList<QTreeWidgetItem*> children;
            children.reserve(static_cast<qsizetype>(group.tags.size()));
            for (std::size_t index : group.tags) {
                auto* item = new QTreeWidgetItem({QString::fromUtf8(tags.Name(index))});
                item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(index)));
                item->setIcon(0, TagKindIcon(TagKindImage(details[index].kind)));
                item->setToolTip(0, details[index].lineText);
                children << item;
            }
            node->addChildren(children);
        }
        tree.expandAll();
        tree.setUpdatesEnabled(true);
        tree.viewport()->repaint();
        entries = 0;
        for (int top = 0; top < tree.topLevelItemCount(); ++top)
            entries += tree.topLevelItem(top)->childCount();
    }
    state.counters["entries"] = entries;
}

void FunctionList_followCaret(benchmark::State& state)
{
    std::vector<int> lines(100000);
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = static_cast<int>(i * 7 + 1);
    int line = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FollowLine(lines, line));
        line = (line + 7919) % 700000;
    }
}

void SearchEverything_keystroke(benchmark::State& state)
{
    static const QString tagsPath = [] {
        const QString path = Folder().filePath(QStringLiteral("search.tags"));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        for (int n = 0; n < 500000; ++n)
            out.write(QStringLiteral("symbol_%1_name\tsrc/file%2.c\t/^int symbol_%1_name(void)$/;\"\tfunction\tline:%3\n")
                          .arg(n).arg(n % 100000).arg(n % 5000 + 1).toUtf8());
        return path;
    }();
    static CTagsManager tags(false);
    static bool loaded = false;
    if (!loaded) {
        tags.tagsFilePath = tagsPath;
        tags.Apply(tags.ReadTags());
        loaded = true;
    }
    SearchSources sources;
    for (int n = 0; n < 100000; ++n)
        sources.projectFiles << QStringLiteral("/project/src/module%1/file%2.c").arg(n % 300).arg(n);
    sources.tagManagers = {&tags};
    const QStringList typed = {"s", "sy", "sym", "symb", "symbo", "symbol_1", "symbol_12", "symbol_123"};
    // Each iteration types the texts into a fresh pop-up; every character is timed on its own.
    double totalMs = 0;
    double longestMs = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        SearchRowCollector collector;
        for (const QString& text : typed) {
            const auto start = std::chrono::steady_clock::now();
            rows = collector.Collect(text, sources).size();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            totalMs += ms;
            longestMs = std::max(longestMs, ms);
        }
    }
    const double chars = static_cast<double>(state.iterations()) * static_cast<double>(typed.size());
    state.counters["ms_per_char"] = totalMs / chars;
    state.counters["ms_longest_char"] = longestMs;
    state.counters["rows_last"] = static_cast<double>(rows);
}

// A project's tags file shaped like one of a system header tree (/usr/include gives 592,675 tags in 102 MB, 172
// bytes a line): 300,000 entries of prototypes, macros, members with their struct, typedefs with their typeref,
// in 3,000 header files; or the tags file QUILLDEX_BENCH_TAGS names.
QString ProjectTagsFile()
{
    static const QString path = [] {
        if (const QString given = qEnvironmentVariable("QUILLDEX_BENCH_TAGS"); !given.isEmpty())
            return given;
        const QString file = Folder().filePath(QStringLiteral("project.tags"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(kProjectTagsMarker);
        const char* const stems[] = {"__pthread_", "get", "set", "str", "mem", "__x86_", "sigaction_", "inet_", "_IO_", "htab_"};
        const char* const kinds[] = {"prototype", "macro", "member", "typedef", "struct", "function", "variable", "enumerator"};
        QByteArray line;
        for (int n = 0; n < 300000; ++n) {
            const QByteArray name = stems[n % 10] + QByteArray::number(n / 10 % 7919) + (n % 3 == 0 ? "_r" : "");
            const char* kind = kinds[n % 8];
            line = name + "	/usr/include/x86_64-linux-gnu/bits/types/header_" + QByteArray::number(n % 3000) + ".h	/^extern int " +
                   name + " (int __fd, const struct sockaddr *__restrict __addr, socklen_t __len) __THROW;$/;\"\t" + kind +
                   "\tline:" + QByteArray::number(n % 2000 + 1);
            if (n % 8 == 2)
                line += "\tstruct:record_" + QByteArray::number(n % 500);
            if (n % 8 == 3)
                line += "\ttyperef:struct:__anon" + QByteArray::number(n);
            out.write(line + '\n');
        }
        return file;
    }();
    return path;
}

// The bytes the program's heap holds (mallinfo2 counts the main arena, where the benchmark allocates).
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The tags as the program held them before the index: a name and offset per tag, every tag's details, the
// completion words and a copy of each tag for the typing aids, as its load made them.
struct WholeTags {
    std::vector<std::pair<QByteArray, qint64>> tags;
    std::vector<TagInfo> details;
    std::map<QByteArray, QByteArray> typeRefs;
    std::shared_ptr<TagEntryList> typingAids; // the words and tags the completion and the call tips read

    explicit WholeTags(const QString& tagsFile)
    {
        QHash<QByteArray, QString> files;
        std::vector<QString> words;
        std::vector<TagEntry> entries;
        TagsReader::ForEach(tagsFile, [&](const TagsEntry& entry, qint64 offset) {
            for (const auto& [key, value] : entry.fields)
                if (key == "typeref")
                    typeRefs[value] = entry.name;
            tags.emplace_back(entry.name, offset);
            QString& file = files[entry.file];
            if (file.isNull())
                file = QFile::decodeName(entry.file);
            details.push_back(MakeTagInfo(entry, offset, file));
            words.push_back(QString::fromUtf8(entry.name) + u'?' +
                            QString::number(entry.kind.isEmpty() ? kFileScopeImage : TagKindImage(entry.kind)));
            return true;
        });
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        entries.reserve(tags.size());
        for (std::size_t i = 0; i < tags.size(); ++i)
            entries.push_back({QString::fromUtf8(tags[i].first), details[i].file, QString::fromUtf8(details[i].kind),
                               details[i].lineText, details[i].line});
        typingAids = std::make_shared<TagEntryList>(std::move(entries), std::set<QString>(words.begin(), words.end()));
    }
};

// What a project's tags hold once loaded, beside the tags file's size; the time is the load's.
void ProjectTags_load(benchmark::State& state, bool whole)
{
    const QString path = ProjectTagsFile();
    double tags = 0;
    double held = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        if (whole) {
            const WholeTags loaded(path);
            held = static_cast<double>(HeapInUse() - before);
            tags = static_cast<double>(loaded.tags.size());
        } else {
            CTagsManager manager(false);
            manager.tagsFilePath = path;
            manager.Apply(manager.ReadTags());
            held = static_cast<double>(HeapInUse() - before);
            tags = static_cast<double>(manager.Tags().Size());
            CurrentTags::Instance().Set(CurrentTags::ProjectTags, {});
        }
    }
    const double fileBytes = static_cast<double>(QFileInfo(path).size());
    state.counters["tags"] = tags;
    state.counters["file_bytes_per_tag"] = fileBytes / tags;
    state.counters["bytes_per_tag"] = held / tags;
    state.counters["held_to_file"] = held / fileBytes;
}

// The project's tags loaded once for the queries: the index and the whole tags.
struct LoadedProjectTags {
    CTagsManager manager{false};
    std::unique_ptr<WholeTags> whole;

    LoadedProjectTags()
    {
        manager.tagsFilePath = ProjectTagsFile();
        manager.Apply(manager.ReadTags());
        whole = std::make_unique<WholeTags>(manager.tagsFilePath);
    }
};

LoadedProjectTags& ProjectTags()
{
    static LoadedProjectTags tags;
    return tags;
}

// The completion list for each typed prefix, as typing a word asks for it: the index's words against the whole
// word list, by prefix with case (the default) or by the quick-search filter.
void ProjectTags_complete(benchmark::State& state, bool whole, bool fuzzy)
{
    const LoadedProjectTags& loaded = ProjectTags();
    const TagLookup& tags = whole ? static_cast<const TagLookup&>(*loaded.whole->typingAids) : loaded.manager.Tags();
    const QStringList typed = {"s", "st", "str", "str12", "__", "__x86_", "get7", "inet_3_r", "zz"};
    const CompletionMatch match{false, fuzzy};
    qsizetype items = 0;
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        items = 0;
        for (const QString& text : typed) {
            CompletionCandidates list;
            tags.AddCompletions(list, text, match);
            items += list.Items().size();
        }
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["ms_per_char"] = totalMs / (static_cast<double>(state.iterations()) * static_cast<double>(typed.size()));
}

// The names looked up: 200 spread over the file.
std::vector<QByteArray> LookedUpNames()
{
    const TagIndex& tags = ProjectTags().manager.Tags();
    std::vector<QByteArray> names;
    for (std::size_t i = 0; i < tags.Size(); i += tags.Size() / 200 + 1)
        names.push_back(tags.Name(i).toByteArray());
    return names;
}

// Go to Definition's lookup: every tag of the name with its details (file, line, line text).
void ProjectTags_goToDefinition(benchmark::State& state, bool whole)
{
    const LoadedProjectTags& loaded = ProjectTags();
    const std::vector<QByteArray> names = LookedUpNames();
    std::size_t found = 0;
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        found = 0;
        for (const QByteArray& name : names) {
            std::vector<TagInfo> matches;
            if (whole) {
                for (std::size_t i = 0; i < loaded.whole->tags.size(); ++i)
                    if (loaded.whole->tags[i].first == name)
                        matches.push_back(loaded.whole->details[i]);
            } else {
                for (const std::uint32_t tag : loaded.manager.Tags().TagsNamed(name))
                    if (TagInfo info; loaded.manager.Tags().Details(tag, info))
                        matches.push_back(std::move(info));
            }
            found += matches.size();
        }
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["ms_per_lookup"] = totalMs / (static_cast<double>(state.iterations()) * static_cast<double>(names.size()));
}

// A call tip's lookup: the first ten tags of the name with their kinds and line texts.
void ProjectTags_callTip(benchmark::State& state, bool whole)
{
    const LoadedProjectTags& loaded = ProjectTags();
    const TagLookup& tags = whole ? static_cast<const TagLookup&>(*loaded.whole->typingAids) : loaded.manager.Tags();
    std::vector<QString> names;
    for (const QByteArray& name : LookedUpNames())
        names.push_back(QString::fromUtf8(name));
    std::size_t found = 0;
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        found = 0;
        for (const QString& name : names)
            found += tags.Named(name, 10).size();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["ms_per_lookup"] = totalMs / (static_cast<double>(state.iterations()) * static_cast<double>(names.size()));
}

} // namespace

BENCHMARK_CAPTURE(ProjectTags_load, index, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ProjectTags_load, baseline, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ProjectTags_complete, index, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProjectTags_complete, baseline, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProjectTags_complete, index_fuzzy, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProjectTags_complete, baseline_fuzzy, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProjectTags_goToDefinition, index, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProjectTags_goToDefinition, baseline, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProjectTags_callTip, index, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProjectTags_callTip, baseline, true)->Unit(benchmark::kMillisecond);
BENCHMARK(Index_runner)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Index_baseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FunctionList_tags)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FunctionList_baseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FunctionList_oneGoFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FunctionList_panelFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FunctionList_followCaret);
BENCHMARK(SearchEverything_keystroke)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return Bench::Main(argc, argv);
}
