// A search-as-you-type step in a code library of 100,000 snippets: the panel's query (search index,
// newest 200 rows), and the whole step of the panel (query and the Code Snippets list), beside the
// LIKE query through the sqlite3 C API alone.
#include "bench/BenchSupport.h"

#include "panels/CodeLibrary/CodeLibDocker.h"
#include "panels/CodeLibrary/CodeSnippetDB.h"
#include "panels/CodeLibrary/QueryListDocker.h"

#include <QCoreApplication>
#include <QDir>
#include <sqlite3.h>

namespace {

constexpr int kSnippets = 100000;
constexpr int kFolders = 100;

const char* const kWords[] = {"alpha", "beta", "gamma", "delta", "value", "index", "buffer", "count", "loop", "result"};

// The library file, made once: 100 folders, 100,000 snippets of about 300 bytes each.
QString LibraryPath()
{
    static const QString path = [] {
        const QString file = QDir(Bench::ScratchFolder()).filePath(QStringLiteral("library.db"));
        CCodeSnippetDB db(file);
        db.Exec("begin");
        for (int f = 1; f <= kFolders; ++f)
            db.InsertFolder(0, QStringLiteral("folder %1").arg(f), 7);
        for (int i = 0; i < kSnippets; ++i) {
            QByteArray text;
            for (int w = 0; w < 40; ++w)
                text += QByteArray(kWords[(i * 7 + w * 3) % 10]) + QByteArray::number((i + w) % 997) + ' ';
            const qint64 id = db.InsertSnippet(1 + i % kFolders, QStringLiteral("snippet %1 %2").arg(kWords[i % 10]).arg(i), 7, QString());
            db.Exec("update code_snippets set snippet = ?1 where id = ?2", {text, id});
        }
        db.Exec("commit");
        return file;
    }();
    return path;
}

// The search through the C API alone: prepare, bind, step every row reading the same columns.
long long BaselineSearch(sqlite3* db, const QByteArray& text)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select * from code_snippets where snippet like '%' || ?1 || '%' or title like '%' || ?2 || '%'", -1,
                       &statement, nullptr);
    sqlite3_bind_text(statement, 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    long long rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column : {0, 1, 2, 3})
            benchmark::DoNotOptimize(sqlite3_column_int64(statement, column));
        for (int column : {5, 6, 7})
            benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

enum class Way { Baseline, Store, Panel };

void BM_Search(benchmark::State& state, Way way, const char* typed)
{
    const QString path = LibraryPath();
    const QByteArray text(typed);
    long long rows = 0;
    if (way == Way::Baseline) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        for (auto _ : state)
            rows = BaselineSearch(db, text);
        sqlite3_close(db);
    } else {
        CCodeSnippetDB db(path);
        CCodeSnippetDB::SetCurrent(&db);
        if (way == Way::Store) {
            // The panel's query as its worker runs it: the newest 201 rows (200 listed, one to learn of more).
            std::vector<CodeSnippetRow> found;
            QString error;
            for (auto _ : state) {
                CCodeSnippetDB::SearchSnippetsInFile(path, text, 201, found, error);
                rows = static_cast<long long>(found.size());
            }
        } else {
            CQueryListDocker snippets;
            CCodeLibDocker library;
            for (auto _ : state) {
                // The typed text's search on its worker, then its rows in the Code Snippets list.
                library.SetSearchText(QString::fromUtf8(text));
                while (library.IsSearching())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                rows = snippets.List().topLevelItemCount();
            }
        }
        CCodeSnippetDB::SetCurrent(nullptr);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

} // namespace

int main(int argc, char** argv)
{
    // A rare word (a few hits), a title (hundreds), a common word (every snippet) and one letter.
    for (const char* typed : {"gamma123 ", "snippet beta 99", "alpha", "a"}) {
        const std::string name = std::string("/") + typed;
        benchmark::RegisterBenchmark(("CodeLibSearch/baseline-capi" + name).c_str(), BM_Search, Way::Baseline, typed)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("CodeLibSearch/store" + name).c_str(), BM_Search, Way::Store, typed)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("CodeLibSearch/panel-step" + name).c_str(), BM_Search, Way::Panel, typed)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    return Bench::Main(argc, argv);
}
