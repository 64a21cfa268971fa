// The code library's statements over SQLite, every value bound.
#include "panels/CodeLibrary/CodeSnippetDB.h"

#include "core/ids/MessageKinds.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Keeps folders, snippets and tags as rows of one SQLite table, told apart by type (0, 1 and 2)
// and linked by pid. The Query methods replace m_rows with their result, changes go through Exec,
// and both report failures through Fail. The two InFile methods instead open their own read-only
// connection by path and use none of the object's fields, so they can run on a worker. They let
// the trigram index pick candidates where it exists and can answer, and otherwise read every row.
CCodeSnippetDB* currentStore = nullptr;
// Made by Current at first need, and replaced when the application folder changes.
std::unique_ptr<CCodeSnippetDB> sharedStore;

// ReadRows takes columns by position from "select *", so their order here must stay. Autoincrement
// never reuses the id of a deleted row, so an old tag mark in a snippet cannot come to mean a
// newer tag.
constexpr const char* kCreateTable =
    "create table if not exists code_snippets (id integer primary key autoincrement, pid integer not null default 0, "
    "type integer not null, language integer not null default 0, reserved, title text, tag text, snippet text)";

// Creates the file alone (mode 0600) so SQLite never makes it readable by others; an existing file stays.
void CreatePrivateFile(const QString& path)
{
    if (path == QStringLiteral(":memory:") || QFileInfo::exists(path))
        return;
    // O_EXCL makes the call fail if the file has appeared since the check, so another program's
    // file is never taken for a new one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

bool Bind(sqlite3_stmt* statement, std::initializer_list<CCodeSnippetDB::Value> values)
{
    // SQLite counts parameters from 1, so the first value fills ?1.
    int index = 1;
    for (const CCodeSnippetDB::Value& value : values) {
        int result = SQLITE_OK;
        if (const qint64* number = std::get_if<qint64>(&value))
            result = sqlite3_bind_int64(statement, index, *number);
        else {
            const QByteArray& text = std::get<QByteArray>(value);
            // SQLITE_TRANSIENT makes SQLite copy the text. The value lists are temporaries that
            // end with the PrepareBound call in the InFile methods, before the statement is
            // stepped.
            result = sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        if (result != SQLITE_OK)
            return false;
        ++index;
    }
    return true;
}

// Prepares the statement with its values bound; SQLite's code.
int PrepareBound(sqlite3* db, const char* sql, std::initializer_list<CCodeSnippetDB::Value> values, sqlite3_stmt** statement)
{
    // When binding fails the statement exists all the same, so callers finalize it whatever the
    // code; finalizing null does nothing.
    int code = sqlite3_prepare_v2(db, sql, -1, statement, nullptr);
    if (code == SQLITE_OK && !Bind(*statement, values))
        code = sqlite3_errcode(db);
    return code;
}

QString TextColumn(sqlite3_stmt* statement, int column)
{
    // The text is fetched before its length, because fetching may convert the value and so change
    // the byte count. An SQL null becomes a null QString.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr ? QString() : QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

// Steps through the result, appending every row; the code of the step that ended it.
int ReadRows(sqlite3_stmt* statement, std::vector<CodeSnippetRow>& rows)
{
    // A complete result ends with SQLITE_DONE. After any other code the rows read so far remain in
    // the vector, and the callers clear them.
    int code = SQLITE_OK;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        CodeSnippetRow row;
        row.id = sqlite3_column_int64(statement, 0);
        row.pid = sqlite3_column_int64(statement, 1);
        row.type = sqlite3_column_int(statement, 2);
        row.language = sqlite3_column_int(statement, 3);
        // Column 4 is the reserved one and is skipped.
        row.title = TextColumn(statement, 5);
        row.tag = TextColumn(statement, 6);
        row.snippet = TextColumn(statement, 7);
        rows.push_back(std::move(row));
    }
    return code;
}

// Has no type condition, so folders and tags with a matching title are returned too, unlike in the
// panel's search below.
constexpr const char* kSearch = "select * from code_snippets where snippet like '%' || ?1 || '%' or title like '%' || ?2 || '%'";

// The search index: titles and texts in trigrams, beside the table and kept in step by triggers; the table
// and its rows stay as they were, so an older file gains the index at its first opening.
constexpr const char* kIndexName = "code_snippets_text";
// The order matters: the triggers write to the virtual table, and the rebuild at the end indexes
// the rows that were there before it. The index keeps no copy of the texts, so its 'delete'
// command must be handed the old values exactly. The update trigger names only title and snippet;
// a change to other columns alone leaves the index untouched.
constexpr const char* kCreateIndex[] = {
    "create virtual table code_snippets_text using fts5(title, snippet, content='code_snippets', content_rowid='id', "
    "tokenize='trigram')",
    "create trigger code_snippets_text_insert after insert on code_snippets begin "
    "insert into code_snippets_text(rowid, title, snippet) values (new.id, new.title, new.snippet); end",
    "create trigger code_snippets_text_delete after delete on code_snippets begin "
    "insert into code_snippets_text(code_snippets_text, rowid, title, snippet) values ('delete', old.id, old.title, old.snippet); end",
    "create trigger code_snippets_text_update after update of title, snippet on code_snippets begin "
    "insert into code_snippets_text(code_snippets_text, rowid, title, snippet) values ('delete', old.id, old.title, old.snippet); "
    "insert into code_snippets_text(rowid, title, snippet) values (new.id, new.title, new.snippet); end",
    "insert into code_snippets_text(code_snippets_text) values ('rebuild')",
};

// The panel's search: snippets only, newest first, at most ?2 of them. LIKE decides; the index, where it
// can answer, only picks the candidates (its matches are a superset: it folds case beyond ASCII).
constexpr const char* kSearchScan = "select * from code_snippets where type = 1 and "
                                    "(snippet like '%' || ?1 || '%' or title like '%' || ?1 || '%') order by id desc limit ?2";
// The cross join keeps the index as the outer loop, which then gives its hits newest first without a sort.
constexpr const char* kSearchIndexed =
    "select c.* from (select rowid as hit from code_snippets_text where code_snippets_text match ?3) "
    "cross join code_snippets c on c.id = hit where c.type = 1 and (c.snippet like '%' || ?1 || '%' or c.title like '%' || ?1 || '%') "
    "order by hit desc limit ?2";
// The conditions must match those of kSearchScan, or the count would disagree with the list.
constexpr const char* kCountScan = "select count(*) from code_snippets where type = 1 and "
                                   "(snippet like '%' || ?1 || '%' or title like '%' || ?1 || '%')";
// The phrase is ?2 here but ?3 in kSearchIndexed, where ?2 is the limit.
constexpr const char* kCountIndexed =
    "select count(*) from code_snippets_text join code_snippets c on c.id = code_snippets_text.rowid "
    "where code_snippets_text match ?2 and c.type = 1 and (c.snippet like '%' || ?1 || '%' or c.title like '%' || ?1 || '%')";

// A failed lookup counts as no index, which sends the caller to the slower scan rather than to an
// error.
bool HasSearchIndex(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    bool found = false;
    if (PrepareBound(db, "select 1 from sqlite_master where name = ?1", {QByteArray(kIndexName)}, &statement) == SQLITE_OK)
        found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

// Builds the index in one transaction where it is missing; a library that cannot take it (read only, an
// SQLite without FTS5) keeps working without it, and the reason goes to the log only.
void EnsureSearchIndex(sqlite3* db)
{
    // Looking for the virtual table alone is enough, since the savepoint below creates it together
    // with its triggers or not at all.
    if (HasSearchIndex(db))
        return;
    char* message = nullptr;
    int code = sqlite3_exec(db, "savepoint search_index", nullptr, nullptr, &message);
    for (const char* sql : kCreateIndex) {
        // After the first failure the rest is skipped, so code and message still belong to the
        // statement that failed.
        if (code == SQLITE_OK)
            code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    }
    if (code == SQLITE_OK)
        code = sqlite3_exec(db, "release search_index", nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        LogA(1, "Code library: no search index (%s); searches read every row.", message != nullptr ? message : "?");
        // Rolling back to a savepoint undoes the work but leaves the savepoint open; the release
        // after it ends the transaction.
        sqlite3_exec(db, "rollback to search_index", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "release search_index", nullptr, nullptr, nullptr);
    }
    sqlite3_free(message);
}

// The search text as an FTS5 phrase; empty where the index cannot answer: fewer than three characters (no
// trigram), or LIKE's wildcards, which it knows nothing of.
QByteArray IndexPhrase(const QByteArray& text)
{
    // Counts code points, not UTF-16 units: a character outside the basic plane is two QChars but
    // only one character of a trigram. "ab" gives 2 and so an empty phrase.
    if (QString::fromUtf8(text).toUcs4().size() < 3 || text.contains('%') || text.contains('_'))
        return {};
    QByteArray phrase = text;
    // Inside an FTS5 string a quote is written twice, so a"bc becomes "a""bc". The outer quotes
    // make words such as AND or OR plain text instead of operators.
    phrase.replace('"', "\"\"");
    return '"' + phrase + '"';
}

// Opens the file read only for a worker's statement; SQLite's code, with its message in error on failure.
int OpenReadOnly(const QString& path, sqlite3** db, QString& error)
{
    // SQLite usually hands out a connection even when opening fails, so the caller closes it in
    // either case.
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), db, SQLITE_OPEN_READONLY, nullptr);
    if (code != SQLITE_OK)
        error = QString::fromUtf8(*db != nullptr ? sqlite3_errmsg(*db) : "out of memory");
    return code;
}

} // namespace

// The comma expression creates the private file before the base class receives the path to open.
// An in-memory library keeps an empty m_path, as it has no file that a second connection could
// open.
CCodeSnippetDB::CCodeSnippetDB(const QString& path)
    : SqliteSnippetStore((CreatePrivateFile(path), path)), m_path(path == QStringLiteral(":memory:") ? QString() : path)
{
    // Exec reports its own failure through Fail, so only a failed opening needs a message here.
    if (!IsOpen() || Exec(kCreateTable) != SQLITE_OK) {
        if (!IsOpen())
            ShowMessageA(MessageInformation, "%s", qPrintable(LastError()));
        Close();
        // From here on Fail stays silent, so a library that could not be opened does not bring up
        // a message for each later call.
        m_broken = true;
        return;
    }
    // Comes after the table is created, because the triggers are attached to it.
    EnsureSearchIndex(Handle());
}

CCodeSnippetDB* CCodeSnippetDB::Current()
{
    // A store given to SetCurrent takes precedence over the shared one.
    if (currentStore != nullptr)
        return currentStore;
    if (AppFolder.isEmpty())
        return nullptr;
    const QString path = QDir(AppFolder).filePath(QStringLiteral("CodeLib.db"));
    // A changed AppFolder destroys the old shared store, so pointers from earlier calls must not
    // be kept across such a change.
    if (!sharedStore || sharedStore->Path() != path)
        sharedStore = std::make_unique<CCodeSnippetDB>(path);
    return sharedStore.get();
}

void CCodeSnippetDB::SetCurrent(CCodeSnippetDB* store)
{
    // Only the pointer is kept, so the caller still owns the store and must pass null before
    // destroying it. Null brings the shared store back.
    currentStore = store;
}

int CCodeSnippetDB::Fail(int code, bool tell)
{
    // Returns the code it was given, so callers can record, report and return in one statement.
    // The connection's message is read at once, since a later SQLite call could replace it.
    m_result = code;
    const QString text = Handle() != nullptr ? QString::fromUtf8(sqlite3_errmsg(Handle())) : QStringLiteral("The code library is not open.");
    SetLastError(text);
    if (tell && !m_broken)
        ShowMessageA(MessageInformation, "%s", text.toUtf8().constData());
    return code;
}

// Runs one statement to its end and drops any rows it yields, leaving m_rows alone. Success is
// returned as SQLITE_OK, not SQLITE_DONE. Text after the first statement in sql would not run.
int CCodeSnippetDB::Exec(const char* sql, std::initializer_list<Value> values)
{
    if (Handle() == nullptr)
        return Fail(SQLITE_MISUSE, true);
    sqlite3_stmt* statement = nullptr;
    int code = PrepareBound(Handle(), sql, values, &statement);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        while (code == SQLITE_ROW)
            code = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE && code != SQLITE_OK)
        return Fail(code, true);
    m_result = SQLITE_OK;
    return SQLITE_OK;
}

// Empties m_rows before anything else, so a failed query never leaves the previous result behind.
// Rows needed beyond the next query must be copied first.
int CCodeSnippetDB::Query(const char* sql, std::initializer_list<Value> values)
{
    m_rows.clear();
    if (Handle() == nullptr)
        return Fail(SQLITE_MISUSE, true);
    sqlite3_stmt* statement = nullptr;
    int code = PrepareBound(Handle(), sql, values, &statement);
    if (code == SQLITE_OK) {
        code = ReadRows(statement, m_rows);
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) {
        m_rows.clear(); // a part of the result is no result
        return Fail(code, true);
    }
    m_result = SQLITE_OK;
    return SQLITE_OK;
}

qint64 CCodeSnippetDB::LastInsertRowId() const
{
    return Handle() != nullptr ? sqlite3_last_insert_rowid(Handle()) : 0;
}

// Replaces m_rows with the tags, so an earlier result is gone afterwards. Names come in the order
// of the tag rows, not of the list: with rows 3 "Qt" and 5 "Sql", the list "[5];[3];" gives
// "Qt;Sql". A failed query gives an empty text.
QString CCodeSnippetDB::GetTagNames(const QString& tagList)
{
    QStringList names;
    QueryTags();
    for (const CodeSnippetRow& row : m_rows) {
        if (tagList.contains(TagMark(row.id)))
            names << row.title;
    }
    return names.join(u';');
}

int CCodeSnippetDB::QueryFolders()
{
    return Query("select * from code_snippets where type = 0");
}

int CCodeSnippetDB::QueryTags()
{
    return Query("select * from code_snippets where type = 2");
}

// Returns the direct children of every type, subfolders as well as snippets.
int CCodeSnippetDB::QueryChildren(qint64 folderId)
{
    return Query("select * from code_snippets where pid = ?1", {folderId});
}

int CCodeSnippetDB::QuerySnippetsWithTag(qint64 tagId)
{
    // SQLite turns the bound number into text when joining it. For tag 5 the pattern is %[5]%,
    // which does not match "[15]".
    return Query("select * from code_snippets where tag like '%[' || ?1 || ']%'", {tagId});
}

int CCodeSnippetDB::QuerySearch(const QByteArray& text)
{
    return Query(kSearch, {text, text});
}

int CCodeSnippetDB::SearchSnippetsInFile(const QString& path, const QByteArray& text, qint64 limit, std::vector<CodeSnippetRow>& rows,
                                         QString& error)
{
    rows.clear();
    sqlite3* db = nullptr;
    int code = OpenReadOnly(path, &db, error);
    sqlite3_stmt* statement = nullptr;
    if (code == SQLITE_OK) {
        const QByteArray phrase = IndexPhrase(text);
        // The index is looked for on this connection each time, since a library that could not
        // take it must still be searchable.
        code = !phrase.isEmpty() && HasSearchIndex(db) ? PrepareBound(db, kSearchIndexed, {text, limit, phrase}, &statement)
                                                       : PrepareBound(db, kSearchScan, {text, limit}, &statement);
    }
    if (code == SQLITE_OK)
        code = ReadRows(statement, rows);
    sqlite3_finalize(statement);
    // Must run before the close, which ends the connection's message. When opening failed, error
    // is already filled and is kept.
    if (code != SQLITE_DONE && error.isEmpty())
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    if (code != SQLITE_DONE) {
        rows.clear();
        return code;
    }
    // The query returns the newest first so that the limit cuts off the oldest; the rows are then
    // put back in ascending order. With ids 1 to 5 and a limit of 3, it yields 5, 4, 3 and the
    // caller gets 3, 4, 5.
    std::sort(rows.begin(), rows.end(), [](const CodeSnippetRow& a, const CodeSnippetRow& b) { return a.id < b.id; });
    return SQLITE_OK;
}

int CCodeSnippetDB::CountSnippetsInFile(const QString& path, const QByteArray& text, const std::function<bool()>& cancelled,
                                        qint64& count, QString& error)
{
    count = 0;
    // The handler takes a plain pointer to non-const data, so it gets this copy, which outlives
    // the connection.
    std::function<bool()> stop = cancelled;
    sqlite3* db = nullptr;
    int code = OpenReadOnly(path, &db, error);
    sqlite3_stmt* statement = nullptr;
    if (code == SQLITE_OK) {
        // SQLite calls this about every 10000 steps of its virtual machine. A result of 1
        // interrupts the statement, and the caller then receives SQLITE_INTERRUPT with a count of
        // 0.
        sqlite3_progress_handler(db, 10000, [](void* flag) { return (*static_cast<std::function<bool()>*>(flag))() ? 1 : 0; }, &stop);
        const QByteArray phrase = IndexPhrase(text);
        code = !phrase.isEmpty() && HasSearchIndex(db) ? PrepareBound(db, kCountIndexed, {text, phrase}, &statement)
                                                       : PrepareBound(db, kCountScan, {text}, &statement);
    }
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            count = sqlite3_column_int64(statement, 0);
            // count(*) yields exactly one row, so one step is enough and its SQLITE_ROW is turned
            // into success.
            code = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_OK && error.isEmpty())
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return code;
}

int CCodeSnippetDB::QuerySnippet(qint64 id)
{
    // The id of a folder or tag gives no rows but still succeeds, so callers must check for an
    // empty result.
    return Query("select * from code_snippets where id = ?1 and type = 1", {id});
}

qint64 CCodeSnippetDB::InsertAndGetId(const char* sql, std::initializer_list<Value> values)
{
    // Autoincrement ids start at 1, which leaves 0 free to mean failure.
    return Exec(sql, values) == SQLITE_OK ? LastInsertRowId() : 0;
}

qint64 CCodeSnippetDB::InsertFolder(qint64 parentId, const QString& title, int language)
{
    return InsertAndGetId("insert into code_snippets (pid, type, title, language) values (?1, 0, ?2, ?3)",
                          {parentId, title.toUtf8(), qint64{language}});
}

qint64 CCodeSnippetDB::InsertTag(qint64 parentId, const QString& title)
{
    // Language 100 marks a tag; CodeLibLanguages::NumberOf never returns it for a language.
    return InsertAndGetId("insert into code_snippets (pid, type, title, language) values (?1, 2, ?2, 100)",
                          {parentId, title.toUtf8()});
}

qint64 CCodeSnippetDB::InsertSnippet(qint64 folderId, const QString& title, int language, const QString& tagList)
{
    return InsertAndGetId("insert into code_snippets (pid, type, title, language, tag, snippet) values (?1, 1, ?2, ?3, ?4, '')",
                          {folderId, title.toUtf8(), qint64{language}, tagList.toUtf8()});
}

int CCodeSnippetDB::Rename(qint64 id, const QString& title)
{
    // Works for folders, tags and snippets alike, and the update trigger carries the new title
    // into the index. An id that no row has changes nothing and still returns SQLITE_OK.
    return Exec("update code_snippets set title = ?1 where id = ?2", {title.toUtf8(), id});
}

int CCodeSnippetDB::SetAttributes(qint64 id, qint64 folderId, int language, const QString& title, const QString& tagList)
{
    // Setting pid is what moves the snippet to another folder; its text is not touched.
    return Exec("update code_snippets set pid = ?1, language = ?2, title = ?3, tag = ?4 where id = ?5",
                {folderId, qint64{language}, title.toUtf8(), tagList.toUtf8(), id});
}

int CCodeSnippetDB::DeleteRow(qint64 id)
{
    // Removes this row alone; rows that have it as their parent stay.
    return Exec("delete from code_snippets where id = ?1", {id});
}

int CCodeSnippetDB::DeleteBranch(qint64 id)
{
    // Rows without a given parent have pid 0, so an id of 0 would delete all of them at once. The
    // refusal is recorded but shows no message.
    if (id <= 0)
        return Fail(SQLITE_MISUSE, false);
    // Takes the row and its direct children in one statement; a deeper level needs its own call.
    return Exec("delete from code_snippets where id = ?1 or pid = ?2", {id, id});
}
