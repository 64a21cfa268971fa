// Saving a snippet's text into the code library's database with bound parameters.
#include "panels/CodeLibrary/SqliteSnippetStore.h"

#include "platform/RegularFile.h"

#include <sqlite3.h>

SqliteSnippetStore::SqliteSnippetStore(const QString& path, bool create)
{
    // The library writes the file in place: only a regular file (or a new one) is opened, never a FIFO or device.
    if (path != QStringLiteral(":memory:")) {
        m_error = WriteRefusal(path);
        if (!m_error.isEmpty())
            return;
    }
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory");
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

SqliteSnippetStore::~SqliteSnippetStore()
{
    Close();
}

void SqliteSnippetStore::Close()
{
    sqlite3_close(m_db);
    m_db = nullptr;
}

bool SqliteSnippetStore::Execute(const QString& sql)
{
    if (m_db == nullptr)
        return false;
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    m_error = QString::fromUtf8(message != nullptr ? message : sqlite3_errmsg(m_db));
    sqlite3_free(message);
    return false;
}

bool SqliteSnippetStore::UpdateSnippetText(int id, const QByteArray& text, QString& error)
{
    if (m_db == nullptr) {
        error = m_error.isEmpty() ? QStringLiteral("The code library is not open.") : m_error;
        return false;
    }
    // The text and the id are bound, never put into the statement.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, "update code_snippets set snippet = ?1 where id = ?2 and type = 1", -1, &statement, nullptr)
        != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    sqlite3_bind_text(statement, 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 2, id);
    const int step = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE) {
        error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    if (sqlite3_changes(m_db) != 1) {
        error = QStringLiteral("The snippet %1 is no longer in the code library.").arg(id);
        return false;
    }
    return true;
}
