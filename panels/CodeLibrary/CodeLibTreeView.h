// The code library's tree: the roots "All Languages", "All Tags" and "Search Result" with the folders and
// tags below them, each item keeping its row's id, parent, type and language. In picker mode (the
// Snippet Attribute dialog) items are checkable tags or selectable folders and there are no roots.
#pragma once

#include "panels/CodeLibrary/CodeSnippetDB.h"

#include <QTreeWidget>

class CCodeLibTreeView : public QTreeWidget {
    Q_OBJECT
public:
    enum Role { RoleId = Qt::UserRole, RolePid, RoleType, RoleLanguage, RoleHasRecord };

    explicit CCodeLibTreeView(bool picker, QWidget* parent = nullptr);

    void AddRoots();
    QTreeWidgetItem* LanguagesRoot() const { return m_languages; }
    QTreeWidgetItem* TagsRoot() const { return m_tags; }
    QTreeWidgetItem* SearchRoot() const { return m_search; }

    // Adds below the parent item, in row order, every row whose parent is the id, and their rows below
    // them. A picker checks the tags the list names and selects the item with the id to select.
    void FillBranch(const std::vector<CodeSnippetRow>& rows, qint64 parentId, QTreeWidgetItem* parentItem,
                    const QString& tagList = {}, qint64 selectId = -1);
    // Adds one item for a row below the parent item.
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parentItem, const CodeSnippetRow& row);
    // Expands or collapses the item and everything below it (a top-level item stays open).
    void ExpandAll(QTreeWidgetItem* item, bool expand);

    static bool HasRecord(const QTreeWidgetItem* item) { return item != nullptr && item->data(0, RoleHasRecord).toBool(); }
    static qint64 IdOf(const QTreeWidgetItem* item) { return item->data(0, RoleId).toLongLong(); }
    static int TypeOf(const QTreeWidgetItem* item) { return item->data(0, RoleType).toInt(); }
    static int LanguageOf(const QTreeWidgetItem* item) { return item->data(0, RoleLanguage).toInt(); }
    QTreeWidgetItem* SelectedItem() const;
    // The first item below "All Languages" (depth first) with the id, or null.
    QTreeWidgetItem* FindFolder(qint64 id) const;
    // The tag list of the checked items, depth first: "[id];" each.
    QString CheckedTagList() const;

private:
    bool m_picker;
    QTreeWidgetItem* m_languages = nullptr;
    QTreeWidgetItem* m_tags = nullptr;
    QTreeWidgetItem* m_search = nullptr;
};
