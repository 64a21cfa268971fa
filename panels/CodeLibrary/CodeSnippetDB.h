// The code library's store: the table "code_snippets" of folders (type 0), snippets (1) and tags (2),
// every statement with its values bound. One store serves the process (Current).
#pragma once

#include "panels/CodeLibrary/SqliteSnippetStore.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <initializer_list>
#include <variant>
#include <vector>

// One row as read; the tag list is "[id];" per tag.
struct CodeSnippetRow {
    qint64 id = -1;
    qint64 pid = -1;
    int type = -1;
    int language = -1;
    QString title;
    QString tag;
    QString snippet;
};

class CCodeSnippetDB : public SqliteSnippetStore {
public:
    enum RowType { TypeFolder = 0, TypeSnippet = 1, TypeTag = 2 };
    static constexpr int kTagLanguage = 100;

    using Value = std::variant<qint64, QByteArray>;

    // Opens the database file, creating it (mode 0600) with its table when missing, and adds the search
    // index where it is missing (a library that cannot take it is searched without). A file that cannot
    // be used (not a database, locked, unreadable) is reported once with SQLite's text, left as it is,
    // and the store stays closed: every statement then fails without a further message.
    explicit CCodeSnippetDB(const QString& path);

    // The process-wide store: the one installed, else the program folder's "CodeLib.db" (opened at the
    // first use); null without a program folder.
    static CCodeSnippetDB* Current();
    static void SetCurrent(CCodeSnippetDB* store);
    // The database file; empty for a store in memory.
    const QString& Path() const { return m_path; }

    // The panel's search on a connection of its own, read only, for a worker: at most limit of the newest
    // snippets whose text or title holds the text, in id order. It uses the search index where the text has
    // three characters or more. 0 or SQLite's code, with its message in error.
    static int SearchSnippetsInFile(const QString& path, const QByteArray& text, qint64 limit, std::vector<CodeSnippetRow>& rows,
                                    QString& error);
    // How many snippets that search would find without its limit; SQLITE_INTERRUPT once cancelled says true.
    static int CountSnippetsInFile(const QString& path, const QByteArray& text, const std::function<bool()>& cancelled,
                                   qint64& count, QString& error);

    // Runs a statement that returns no rows; 0 (SQLITE_OK) when it ran to its end, else SQLite's code
    // after showing SQLite's message.
    int Exec(const char* sql, std::initializer_list<Value> values = {});
    // Runs a query and keeps its rows; any end but the last row (a busy or broken step) gives SQLite's
    // code with no rows.
    int Query(const char* sql, std::initializer_list<Value> values = {});
    const std::vector<CodeSnippetRow>& GetRows() const { return m_rows; }
    int LastResult() const { return m_result; }
    // The id of the row inserted last through this store; 0 when none.
    qint64 LastInsertRowId() const;
    // The titles of the tags the list names, in the order of the tag rows, joined by ";". Replaces the rows.
    QString GetTagNames(const QString& tagList);
    static QString TagMark(qint64 id) { return QStringLiteral("[%1]").arg(id); }

    // The statements of the code library; the inserts return the new id, 0 on failure.
    int QueryFolders();
    int QueryTags();
    int QueryChildren(qint64 folderId);
    int QuerySnippetsWithTag(qint64 tagId);
    int QuerySearch(const QByteArray& text);
    int QuerySnippet(qint64 id);
    qint64 InsertFolder(qint64 parentId, const QString& title, int language);
    qint64 InsertTag(qint64 parentId, const QString& title);
    qint64 InsertSnippet(qint64 folderId, const QString& title, int language, const QString& tagList);
    int Rename(qint64 id, const QString& title);
    int SetAttributes(qint64 id, qint64 folderId, int language, const QString& title, const QString& tagList);
    int DeleteRow(qint64 id);
    // Deletes the row and the rows whose parent it is; refuses ids of 0 or less (the top level).
    int DeleteBranch(qint64 id);

private:
    int Fail(int code, bool tell);
    qint64 InsertAndGetId(const char* sql, std::initializer_list<Value> values);

    QString m_path;
    int m_result = 0;
    bool m_broken = false; // the file was reported unusable: statements fail quietly
    std::vector<CodeSnippetRow> m_rows;
};
