// The code library's store over a temporary database file: statements, tags, ids, and files it must
// not touch.
#include "panels/CodeLibrary/CodeSnippetDB.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// The titles keep the order of the rows, so comparing them with an expected list checks the order
// of a result as well as its content.
QStringList Titles(const std::vector<CodeSnippetRow>& rows)
{
    QStringList titles;
    for (const CodeSnippetRow& row : rows)
        titles << row.title;
    return titles;
}

TEST(CodeSnippetDB, StatementsBindTheirValuesAndReadRowsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lib.db"));
    // The capture starts before the store opens, so the check for no messages at the end of this
    // test covers the opening too.
    TestSupport::MessageCapture messages;
    CCodeSnippetDB db(path);
    ASSERT_TRUE(db.IsOpen());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permission bits; 0600 is read
    // and write for the owner and nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777u, 0600u);
    const qint64 cpp = db.InsertFolder(0, QStringLiteral("C++"), 7);
    const qint64 sub = db.InsertFolder(cpp, QStringLiteral("it's \"quoted\""), 7);
    const qint64 tagA = db.InsertTag(0, QStringLiteral("alpha"));
    qint64 tagB = 0;
    for (int i = 0; i < 10; ++i) // ids up to two digits, so "[1x]" exists beside "[1]"
        tagB = db.InsertTag(tagA, QStringLiteral("t%1").arg(i));
    // The tag column holds each id as "[id];". The brackets keep ids apart: with tags 3 and 13, a
    // search for "[3];" does not hit "[13];". Only this snippet carries tagA, while both carry
    // tagB.
    const qint64 one = db.InsertSnippet(sub, QStringLiteral("loop"), 7, QStringLiteral("[%1];[%2];").arg(tagA).arg(tagB));
    const qint64 two = db.InsertSnippet(cpp, QStringLiteral("quote's"), 7, QStringLiteral("[%1];").arg(tagB));
    ASSERT_GT(two, one);
    ASSERT_EQ(db.Exec("update code_snippets set snippet = ?1 where id = ?2", {QByteArray("a 'b' \"c\" 100%"), one}), 0);
    ASSERT_EQ(db.Exec("update code_snippets set snippet = null where id = ?1", {two}), 0);

    // A query returns a status and leaves its rows in the store, where the next query replaces
    // them. The cases therefore hold callables, run one at a time in the loop just before their
    // rows are read.
    struct Case {
        const char* name;
        std::function<int()> query;
        QStringList titles;
    };
    // "children" expects direct children only: "loop" lies inside the quoted folder and is not
    // listed under cpp. The last case shows that finding nothing is still a success, with status 0
    // and no rows.
    const Case cases[] = {
        {"folders", [&] { return db.QueryFolders(); }, {"C++", "it's \"quoted\""}},
        {"children", [&] { return db.QueryChildren(cpp); }, {"it's \"quoted\"", "quote's"}},
        {"tag", [&] { return db.QuerySnippetsWithTag(tagA); }, {"loop"}},
        {"search text with quotes", [&] { return db.QuerySearch("'b' \"c"); }, {"loop"}},
        {"search title with apostrophe", [&] { return db.QuerySearch("e's"); }, {"quote's"}},
        {"search matches folders too", [&] { return db.QuerySearch("quot"); }, {"it's \"quoted\"", "quote's"}},
        {"snippet by id", [&] { return db.QuerySnippet(two); }, {"quote's"}},
        {"a folder is no snippet", [&] { return db.QuerySnippet(cpp); }, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.query(), 0) << c.name;
        EXPECT_EQ(Titles(db.GetRows()), c.titles) << c.name;
    }
    // The last case left no rows behind, so the snippet is queried again before front() is used.
    ASSERT_EQ(db.QuerySnippet(two), 0);
    EXPECT_EQ(db.GetRows().front().snippet, QString()); // NULL reads empty

    // The string names tagB first but alpha leads the result, so the order is not taken from the
    // string.
    EXPECT_EQ(db.GetTagNames(QStringLiteral("[%1];[%2];").arg(tagB).arg(tagA)), QStringLiteral("alpha;t9"));
    EXPECT_EQ(db.GetTagNames(QString()), QString());
    // Eleven is alpha plus t0 to t9. GetTagNames() loads the tags into the same rows that
    // GetRows() returns, so a caller must finish with earlier rows before asking for names.
    EXPECT_EQ(Titles(db.GetRows()).size(), 11); // the tags replaced the earlier rows
    // If tagA is 3, this asks for 31. A match on the leading digit alone would wrongly answer
    // "alpha"; an id without a tag gives an empty string.
    EXPECT_EQ(db.GetTagNames(QStringLiteral("[%1];").arg(tagA * 10 + 1)), QString()); // "[11]" is not tag 1
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(CodeSnippetDB, IdsAreNeverReusedAndBranchesStayInside)
{
    QTemporaryDir dir;
    CCodeSnippetDB db(dir.filePath(QStringLiteral("lib.db")));
    const qint64 keep = db.InsertFolder(0, QStringLiteral("keep"), 1);
    const qint64 gone = db.InsertTag(0, QStringLiteral("gone"));
    db.InsertSnippet(keep, QStringLiteral("tagged"), 1, QStringLiteral("[%1];").arg(gone));
    ASSERT_EQ(db.DeleteBranch(gone), 0);
    const qint64 next = db.InsertTag(0, QStringLiteral("new"));
    // Snippets refer to tags by number. If a new tag got the number of a deleted one, a snippet
    // still holding that number would turn up under it.
    EXPECT_GT(next, gone);
    ASSERT_EQ(db.QuerySnippetsWithTag(next), 0);
    EXPECT_TRUE(db.GetRows().empty()); // the new tag inherits nothing
    // Zero is the parent id given to top-level rows, so a branch of 0 would mean the whole
    // library. Both calls must fail, and the folder listed below shows that they removed nothing.
    EXPECT_NE(db.DeleteBranch(0), 0);
    EXPECT_NE(db.DeleteBranch(-1), 0);
    ASSERT_EQ(db.QueryFolders(), 0);
    EXPECT_EQ(Titles(db.GetRows()), QStringList{"keep"});
}

TEST(CodeSnippetDB, AFailingStatementIsAnErrorWithSQLitesText)
{
    QTemporaryDir dir;
    CCodeSnippetDB db(dir.filePath(QStringLiteral("lib.db")));
    db.InsertFolder(0, QStringLiteral("before"), 1);
    // With query_only set, SQLite refuses writes on this connection but still reads, which gives a
    // real SQLITE_READONLY without changing the file's permissions.
    ASSERT_EQ(db.Exec("pragma query_only = 1"), 0);
    TestSupport::MessageCapture messages;
    // An insert returns the new id, so 0 means failure here, whereas Exec() and Query() return 0
    // for success. LastResult() is read before the next statement can replace the code.
    EXPECT_EQ(db.InsertFolder(0, QStringLiteral("after"), 1), 0);
    EXPECT_EQ(db.LastResult(), SQLITE_READONLY);
    EXPECT_NE(db.Query("select * from no_such_table"), 0);
    EXPECT_TRUE(db.GetRows().empty());
    // One message comes from the refused insert and one from the missing table. The insert of
    // "before" ran ahead of the capture and is not part of the count.
    EXPECT_EQ(messages.Texts().size(), 2);
    EXPECT_TRUE(messages.Texts().value(0).contains(QStringLiteral("readonly")));
}

TEST(CodeSnippetDB, AnUnusableFileIsReportedOnceAndLeftAsItIs)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray content;
        bool lock;
        const char* says;
    };
    QByteArray database;
    {
        // The inner block destroys the store before its file is read, so the copied bytes are
        // those of a closed database.
        CCodeSnippetDB good(dir.filePath(QStringLiteral("good.db")));
        good.InsertFolder(0, QStringLiteral("mine"), 1);
    }
    database = TestSupport::ReadFile(dir.filePath(QStringLiteral("good.db")));
    const Case cases[] = {
        {"not a database", QByteArray("this is my diary, not SQLite\n").repeated(200), false, "not a database"},
        {"locked", database, true, "locked"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        TestSupport::WriteFile(path, c.content);
        sqlite3* holder = nullptr;
        // A second connection holds an exclusive transaction for the whole life of the store
        // below, so the store meets a lock that does not go away while it tries to open.
        if (c.lock) {
            sqlite3_open(path.toUtf8().constData(), &holder);
            sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr);
        }
        TestSupport::MessageCapture messages;
        {
            CCodeSnippetDB db(path);
            EXPECT_FALSE(db.IsOpen()) << c.name;
            EXPECT_NE(db.QueryFolders(), 0) << c.name;
            EXPECT_EQ(db.InsertFolder(0, QStringLiteral("x"), 1), 0) << c.name;
            EXPECT_EQ(db.LastInsertRowId(), 0) << c.name;
        }
        // The failed open gives the single message. The three calls after it return their failure
        // values without adding another, and the block has ended, so closing the store is covered
        // too.
        ASSERT_EQ(messages.Texts().size(), 1) << c.name;
        EXPECT_TRUE(messages.Texts().front().contains(QString::fromUtf8(c.says))) << qPrintable(messages.Texts().front());
        if (holder != nullptr) {
            sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        }
        // The bytes are compared once the store and the holder are both closed, so a write made
        // while closing would show up as well.
        EXPECT_EQ(TestSupport::ReadFile(path), c.content) << c.name;
    }
}

// A file as the store wrote it before it had a search index: the table and its rows only.
void WriteOlderLibrary(const QString& path, const std::vector<std::pair<const char*, const char*>>& snippets)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Ids follow the order of insertion: the folder gets 1 and the snippets count up from 2. The
    // index test addresses rows by these numbers, so a row added before them would shift its
    // edits.
    sqlite3_exec(db,
                 "create table code_snippets (id integer primary key autoincrement, pid integer not null default 0, "
                 "type integer not null, language integer not null default 0, reserved, title text, tag text, snippet text);"
                 "insert into code_snippets (pid, type, title) values (0, 0, 'alpha folder');",
                 nullptr, nullptr, nullptr);
    for (const auto& [title, text] : snippets) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "insert into code_snippets (pid, type, title, snippet) values (1, 1, ?1, ?2)", -1, &statement, nullptr);
        // SQLITE_STATIC tells SQLite not to copy the text, so the strings must live until the
        // statement is finalized. The callers pass literals, which do.
        sqlite3_bind_text(statement, 1, title, -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, text, -1, SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
        // Each statement is finalized before the close, because sqlite3_close() refuses to close a
        // connection that still has statements.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

// The search takes a path rather than the open store, so it sees only what the store has already
// committed to the file.
QStringList Found(const QString& path, const char* text, qint64 limit = 200)
{
    std::vector<CodeSnippetRow> rows;
    QString error;
    EXPECT_EQ(CCodeSnippetDB::SearchSnippetsInFile(path, text, limit, rows, error), 0) << qPrintable(error);
    return Titles(rows);
}

TEST(CodeSnippetDB, TheSearchIndexFindsWhatLikeFindsAndFollowsEveryChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("older.db"));
    WriteOlderLibrary(path, {{"Alpha beta", "int x;"}, {"sort", "std::sort(v.begin(), v.end()); // ALPHABET"},
                             {"percent", "printf(\"100%\");"}, {"quote", "say \"hi\" it's"}, {"\xc3\x84rger", "\xc3\xa4rger"}});
    CCodeSnippetDB db(path); // gains its index here
    db.Query("select * from code_snippets order by id");
    EXPECT_EQ(Titles(db.GetRows()), (QStringList{"alpha folder", "Alpha beta", "sort", "percent", "quote", "\u00c4rger"}));
    // An exact name in sqlite_master can match one table at most, so one row means that opening
    // the older file created the index table.
    db.Query("select * from sqlite_master where name = 'code_snippets_text'");
    EXPECT_EQ(db.GetRows().size(), 1u);

    struct Case {
        const char* text;
        QStringList titles;
    };
    const Case cases[] = {
        {"alpha", {"Alpha beta", "sort"}},  // case ignored, snippets only, text or title
        {"al", {"Alpha beta", "sort"}},     // too short for the index
        {"0%\"", {"percent"}},              // LIKE's wildcard and a quote
        {"it's", {"quote"}},
        {"\"hi\"", {"quote"}},
        {"\xc3\xa4rg", {"\u00c4rger"}},      // LIKE folds ASCII only: "\u00e4" is in the text, not the title
        {"\xc3\x84RG", {"\u00c4rger"}},
        {"zzz", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(path, c.text), c.titles) << c.text;

    // Inserts, edits and deletes reach the index.
    const qint64 added = db.InsertSnippet(1, QStringLiteral("new alphanumeric"), 1, QString());
    // Ids 2, 3 and 4 are "Alpha beta", "sort" and "percent". The rename and the edit remove both
    // old matches for "alpha", and the delete removes the only "100", so the searches below would
    // find stale index entries.
    db.Rename(2, QStringLiteral("Gamma"));
    db.Exec("update code_snippets set snippet = 'nothing' where id = 3");
    db.DeleteRow(4);
    EXPECT_EQ(Found(path, "alpha"), QStringList{"new alphanumeric"});
    EXPECT_EQ(Found(path, "gamm"), QStringList{"Gamma"});
    EXPECT_TRUE(Found(path, "100").isEmpty());
    db.Exec("update code_snippets set snippet = 'alphabet' where id = ?1", {added});
    // The title holds "alphanumeric", not "alphabet", so this hit can come only from the edited
    // text. Row 3 once held "ALPHABET" and must stay out.
    EXPECT_EQ(Found(path, "alphabet"), QStringList{"new alphanumeric"});

    // The newest rows within the limit, and the count of all.
    for (int i = 0; i < 5; ++i)
        db.InsertSnippet(1, QStringLiteral("many %1").arg(i), 1, QString());
    // The limit picks the newest two of "many 0" to "many 4", yet they come back oldest first.
    EXPECT_EQ(Found(path, "many", 2), (QStringList{"many 3", "many 4"}));
    // "ny" is as short as "al" above, so the count is checked both with and without the index.
    for (const char* text : {"many", "ny"}) {
        qint64 count = 0;
        QString error;
        EXPECT_EQ(CCodeSnippetDB::CountSnippetsInFile(path, text, [] { return false; }, count, error), 0);
        EXPECT_EQ(count, 5) << text;
    }
}

} // namespace
