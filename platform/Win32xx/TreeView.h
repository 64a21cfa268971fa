// The window library's tree view; an item handle is the item, and the item data a number on it.
#pragma once

#include "platform/Win32xx/WndBase.h"

#include <QTreeWidget>

namespace Win32xx {

class CTreeView : public QTreeWidget, public CWndBase {
    Q_OBJECT
public:
    explicit CTreeView(QWidget* parent = nullptr);

    // Puts the control into a parent (null keeps the current one) and runs OnAttach the first time.
    void Create(QWidget* parent = nullptr);
    bool IsWindow() const { return m_created; }

    // A new item under the parent (null: at the top level), last among its siblings.
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, const QString& text, quintptr value = 0);
    static void SetItemData(QTreeWidgetItem* item, quintptr value);
    static quintptr GetItemData(const QTreeWidgetItem* item);
    // The next sibling of an item, or null.
    static QTreeWidgetItem* GetNextSibling(QTreeWidgetItem* item);

private:
    bool m_created = false;
};

} // namespace Win32xx
