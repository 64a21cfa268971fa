// The window library's list view.
#include "platform/Win32xx/ListView.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace Win32xx {

namespace {
// A role of its own, so the number stored with a row does not disturb the text shown in its first
// column.
constexpr int kListItemDataRole = Qt::UserRole + 1;
}

CListView::CListView(QWidget* parent) : QTreeView(parent), m_items(new QStandardItemModel(this))
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setModel(m_items);
    header()->setStretchLastSection(false);
}

void CListView::Create(QWidget* parent)
{
    CreateOnce(this, *this, parent, m_created);
}

int CListView::InsertColumn(int column, const QString& heading, int width)
{
    // Out of range positions are clamped, not refused: with 3 columns, 10 becomes 3 and -1 becomes
    // 0. Callers should go on with the returned position.
    const int at = qBound(0, column, m_items->columnCount());
    m_items->insertColumn(at);
    m_items->setHeaderData(at, Qt::Horizontal, heading);
    // Set after the insertion, because the header has no section to size before the model has the
    // column.
    setColumnWidth(at, width);
    return at;
}

int CListView::InsertItem(int item, const QString& text)
{
    const int at = qBound(0, item, m_items->rowCount());
    m_items->insertRow(at, new QStandardItem(text));
    return at;
}

void CListView::SetItemText(int item, int subItem, const QString& text)
{
    // A subItem beyond the last column is let through, and the model grows to hold it; a row must
    // already exist.
    if (item >= 0 && item < m_items->rowCount() && subItem >= 0)
        m_items->setItem(item, subItem, new QStandardItem(text));
}

QString CListView::GetItemText(int item, int subItem) const
{
    // Goes through the view's current model, so it also reads a model set by a derived list. A
    // position outside it gives an empty string.
    return model()->index(item, subItem).data().toString();
}

void CListView::SetItemData(int item, quintptr value)
{
    // The value belongs to the row but is kept on its first cell, where GetItemData looks for it.
    m_items->setData(m_items->index(item, 0), QVariant::fromValue(value), kListItemDataRole);
}

quintptr CListView::GetItemData(int item) const
{
    return m_items->index(item, 0).data(kListItemDataRole).value<quintptr>();
}

int CListView::GetItemCount() const
{
    return model()->rowCount();
}

int CListView::GetColumnCount() const
{
    return header()->count();
}

bool CListView::IsItemSelected(int item) const
{
    return selectionModel() != nullptr && selectionModel()->isRowSelected(item, QModelIndex());
}

} // namespace Win32xx
