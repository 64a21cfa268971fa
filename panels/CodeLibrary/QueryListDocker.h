// The Code Snippets panel: the snippets the Code Library found, newest row on top; a click opens one in
// the editor and the context menu sends the snippet commands to the Code Library.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "panels/CodeLibrary/CodeSnippetDB.h"

#include <QTreeWidget>

#include <optional>

class CQueryListView : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { ColumnTitle, ColumnLanguage, ColumnTag };

    explicit CQueryListView(QWidget* parent = nullptr);

    // Removes every row and sets the columns "Title", "Language" and "Tag".
    void InsertColumns();
    // Shows the snippet rows (type 1) of the result, the last one on top, with their language and tag
    // names, and selects the top row. The rows are taken by value: they may be the store's own.
    void ShowRows(std::vector<CodeSnippetRow> rows);
    // Below the rows, a row (without a snippet) saying how many more rows the result has: counting while
    // the count is negative.
    void ShowMoreRow(qint64 count);
    // The selected row's snippet read again from the store; none when no row is selected or it is gone.
    std::optional<CodeSnippetRow> GetCurrentSnippet();
    // Opens the current snippet (after selecting the row, when one is given) in the editor.
    void OpenSnippet(int row = -1);
    // Selects the row with the snippet id; false when the list has none.
    bool SelectSnippet(qint64 id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class CQueryListDocker : public CMyDocker {
    Q_OBJECT
public:
    CQueryListDocker();
    ~CQueryListDocker() override;

    // The panel while it exists, else null.
    static CQueryListDocker* Current();
    CQueryListView& List() { return m_list; }

private:
    CMyDockContainer m_container;
    CQueryListView m_list;
};
