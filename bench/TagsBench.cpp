// Tags: indexing a generated tree through the runner and reader against ctags alone; the Function List's tag
// work on a 20 MB file against ctags alone, its panel filling 100,000 entries against a fill in one go, and its
// caret following; Search Everything over 500,000 tags.
#include "core/document/Document.h"
#include "core/language/LexerInfo.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "panels/FunctionList/FunctionListDlg.h"
#include "panels/FunctionList/FunctionListLayout.h"
#include "panels/Tags/TagKinds.h"
#include "panels/SearchEverything/SearchEverythingRows.h"
#include "panels/Tags/TagsManager.h"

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

#include <algorithm>
#include <chrono>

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
        state.counters["tags"] = snapshot ? static_cast<double>(snapshot->tags.size()) : 0.0;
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
        const std::vector<std::size_t> sorted = SortTagsByLine(snapshot.tags, snapshot.details, QString());
        benchmark::DoNotOptimize(GroupByScope(sorted, snapshot.details));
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
    const std::vector<ScopeGroup> groups = GroupByScope(SortTagsByLine(snapshot.tags, snapshot.details, QString()), snapshot.details);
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
                auto* item = new QTreeWidgetItem({QString::fromUtf8(snapshot.tags[index].name)});
                item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(index)));
                item->setIcon(0, TagKindIcon(TagKindImage(snapshot.details[index].kind)));
                item->setToolTip(0, snapshot.details[index].lineText);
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

} // namespace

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
