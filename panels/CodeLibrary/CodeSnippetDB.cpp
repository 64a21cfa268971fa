// The code library's statements over SQLite, every value bound.
#include "panels/CodeLibrary/CodeSnippetDB.h"

#include "core/ids/MessageKinds.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

CCodeSnippetDB* currentStore = nullptr;
std::unique_ptr<CCodeSnippetDB> sharedStore;

constexpr const char* kCreateTable =
    "create table if not exists code_snippets (id integer primary key autoincrement, pid integer not null default 0, "
    "type integer not null, language integer not null default 0, reserved, title text, tag text, snippet text)";

// Creates the file alone (mode 0600) so SQLite never makes it readable by others; an existing file stays.
void CreatePrivateFile(const QString& path)
{
    if (path == QStringLiteral(":memory:") || QFileInfo::exists(path))
        return;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

bool Bind(sqlite3_stmt* statement, std::initializer_list<CCodeSnippetDB::Value> values)
{
    int index = 1;
    for (const CCodeSnippetDB::Value& value : values) {
        int result = SQLITE_OK;
        if (const qint64* number = std::get_if<qint64>(&value))
            result = sqlite3_bind_int64(statement, index, *number);
        else {
            const QByteArray& text = std::get<QByteArray>(value);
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
    int code = sqlite3_prepare_v2(db, sql, -1, statement, nullptr);
    if (code == SQLITE_OK && !Bind(*statement, values))
        code = sqlite3_errcode(db);
    return code;
}

QString TextColumn(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr ? QString() : QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

// Steps through the result, appending every row; the code of the step that ended it.
int ReadRows(sqlite3_stmt* statement, std::vector<CodeSnippetRow>& rows)
{
    int code = SQLITE_OK;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        CodeSnippetRow row;
        row.id = sqlite3_column_int64(statement, 0);
        row.pid = sqlite3_column_int64(statement, 1);
        row.type = sqlite3_column_int(statement, 2);
        row.language = sqlite3_column_int(statement, 3);
        row.title = TextColumn(statement, 5);
        row.tag = TextColumn(statement, 6);
        row.snippet = TextColumn(statement, 7);
        rows.push_back(std::move(row));
    }
    return code;
}

constexpr const char* kSearch = "select * from code_snippets where snippet like '%' || ?1 || '%' or title like '%' || ?2 || '%'";

} // namespace

CCodeSnippetDB::CCodeSnippetDB(const QString& path)
    : SqliteSnippetStore((CreatePrivateFile(path), path)), m_path(path == QStringLiteral(":memory:") ? QString() : path)
{
    if (!IsOpen() || Exec(kCreateTable) != SQLITE_OK) {
        if (!IsOpen())
            ShowMessageA(MessageInformation, "%s", qPrintable(LastError()));
        Close();
        m_broken = true;
    }
}

CCodeSnippetDB* CCodeSnippetDB::Current()
{
    if (currentStore != nullptr)
        return currentStore;
    if (AppFolder.isEmpty())
        return nullptr;
    const QString path = QDir(AppFolder).filePath(QStringLiteral("CodeLib.db"));
    if (!sharedStore || sharedStore->Path() != path)
        sharedStore = std::make_unique<CCodeSnippetDB>(path);
    return sharedStore.get();
}

void CCodeSnippetDB::SetCurrent(CCodeSnippetDB* store)
{
    currentStore = store;
}

int CCodeSnippetDB::Fail(int code, bool tell)
{
    m_result = code;
    const QString text = Handle() != nullptr ? QString::fromUtf8(sqlite3_errmsg(Handle())) : QStringLiteral("The code library is not open.");
    SetLastError(text);
    if (tell && !m_broken)
        ShowMessageA(MessageInformation, "%s", text.toUtf8().constData());
    return code;
}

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

int CCodeSnippetDB::QueryChildren(qint64 folderId)
{
    return Query("select * from code_snippets where pid = ?1", {folderId});
}

int CCodeSnippetDB::QuerySnippetsWithTag(qint64 tagId)
{
    return Query("select * from code_snippets where tag like '%[' || ?1 || ']%'", {tagId});
}

int CCodeSnippetDB::QuerySearch(const QByteArray& text)
{
    return Query(kSearch, {text, text});
}

int CCodeSnippetDB::SearchFile(const QString& path, const QByteArray& text, std::vector<CodeSnippetRow>& rows, QString& error)
{
    rows.clear();
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (code == SQLITE_OK)
        code = PrepareBound(db, kSearch, {text, text}, &statement);
    if (code == SQLITE_OK)
        code = ReadRows(statement, rows);
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) {
        error = QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        rows.clear();
    }
    sqlite3_close(db);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int CCodeSnippetDB::QuerySnippet(qint64 id)
{
    return Query("select * from code_snippets where id = ?1 and type = 1", {id});
}

qint64 CCodeSnippetDB::InsertAndGetId(const char* sql, std::initializer_list<Value> values)
{
    return Exec(sql, values) == SQLITE_OK ? LastInsertRowId() : 0;
}

qint64 CCodeSnippetDB::InsertFolder(qint64 parentId, const QString& title, int language)
{
    return InsertAndGetId("insert into code_snippets (pid, type, title, language) values (?1, 0, ?2, ?3)",
                          {parentId, title.toUtf8(), qint64{language}});
}

qint64 CCodeSnippetDB::InsertTag(qint64 parentId, const QString& title)
{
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
    return Exec("update code_snippets set title = ?1 where id = ?2", {title.toUtf8(), id});
}

int CCodeSnippetDB::SetAttributes(qint64 id, qint64 folderId, int language, const QString& title, const QString& tagList)
{
    return Exec("update code_snippets set pid = ?1, language = ?2, title = ?3, tag = ?4 where id = ?5",
                {folderId, qint64{language}, title.toUtf8(), tagList.toUtf8(), id});
}

int CCodeSnippetDB::DeleteRow(qint64 id)
{
    return Exec("delete from code_snippets where id = ?1", {id});
}

int CCodeSnippetDB::DeleteBranch(qint64 id)
{
    if (id <= 0)
        return Fail(SQLITE_MISUSE, false);
    return Exec("delete from code_snippets where id = ?1 or pid = ?2", {id, id});
}
