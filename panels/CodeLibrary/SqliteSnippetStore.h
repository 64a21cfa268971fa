// The code library's snippet table in an SQLite database: the snippet save path of the document road.
#pragma once

#include "core/services/ISnippetStore.h"

#include <QString>

struct sqlite3;

class SqliteSnippetStore : public ISnippetStore {
public:
    // Opens the database file (":memory:" for a private one in memory); IsOpen tells whether it worked.
    // With create false a missing file is an error.
    explicit SqliteSnippetStore(const QString& path, bool create = true);
    ~SqliteSnippetStore() override;
    SqliteSnippetStore(const SqliteSnippetStore&) = delete;
    SqliteSnippetStore& operator=(const SqliteSnippetStore&) = delete;

    bool IsOpen() const { return m_db != nullptr; }
    QString LastError() const { return m_error; }
    // Runs statements without parameters (the table's creation); false with LastError on failure.
    bool Execute(const QString& sql);

    bool UpdateSnippetText(int id, const QByteArray& text, QString& error) override;

protected:
    sqlite3* Handle() const { return m_db; }
    void SetLastError(const QString& error) { m_error = error; }
    // Closes the connection; every later statement fails.
    void Close();

private:
    sqlite3* m_db = nullptr;
    QString m_error;
};
