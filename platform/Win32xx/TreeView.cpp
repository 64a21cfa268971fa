// The window library's tree view.
#include "platform/Win32xx/TreeView.h"

namespace Win32xx {

namespace {
// A one-column tree whose items each carry a number in a data role of their own, set on insertion
// and read back as 0 for a null item.
constexpr int kTreeItemDataRole = Qt::UserRole + 1;
}

CTreeView::CTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
}

void CTreeView::Create(QWidget* parent)
{
    CreateOnce(this, *this, parent, m_created);
}

QTreeWidgetItem* CTreeView::InsertItem(QTreeWidgetItem* parent, const QString& text, quintptr value)
{
    // Constructing the item with its parent or the tree appends it and hands over ownership.
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    SetItemData(item, value);
    return item;
}

void CTreeView::SetItemData(QTreeWidgetItem* item, quintptr value)
{
    item->setData(0, kTreeItemDataRole, QVariant::fromValue(value));
}

quintptr CTreeView::GetItemData(const QTreeWidgetItem* item)
{
    return item != nullptr ? item->data(0, kTreeItemDataRole).value<quintptr>() : 0;
}

QTreeWidgetItem* CTreeView::GetNextSibling(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return nullptr;
    QTreeWidgetItem* parent = item->parent();
    if (parent == nullptr) {
        QTreeWidget* tree = item->treeWidget();
        if (tree == nullptr)
            return nullptr;
        // Top-level items have no parent item; the invisible root lists them.
        parent = tree->invisibleRootItem();
    }
    // After the last of 3 children this asks for index 3, and child() returns null.
    return parent->child(parent->indexOfChild(item) + 1);
}

} // namespace Win32xx
