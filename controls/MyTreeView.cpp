// Base of every tree.
#include "controls/MyTreeView.h"

#include "controls/SelectionHighlightDelegate.h"

#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyleOptionViewItem>

// Gives the trees one delegate for drawing, row height and label position, and adds selection by
// position and recursive walks over the items. The delegate calls back into the virtual
// OnCustomDraw, so a derived tree changes the look of its rows by overriding that. SelectItemAt
// asks the same delegate where the label lies, which keeps the clickable area in step with what is
// drawn.
CMyTreeView::CMyTreeView(QWidget* parent)
    : CTreeView(parent), m_delegate(new CSelectionHighlightDelegate(
                             [this](QStyleOptionViewItem& option, const QModelIndex& index) { OnCustomDraw(option, index); }, this))
{
    setItemDelegate(m_delegate);
}

void CMyTreeView::ShowTextsAsFileNames()
{
    m_delegate->SetFileNameTexts(true);
    viewport()->update();
}

void CMyTreeView::SetCustomDrawOff(bool off)
{
    m_customDrawOff = off;
    // The hook's sense is the reverse of the flag: custom drawing off means the hook is disabled.
    m_delegate->SetHookEnabled(!off);
    viewport()->update();
}

void CMyTreeView::OnCustomDraw(QStyleOptionViewItem& option, const QModelIndex&)
{
    CSelectionHighlightDelegate::HighlightSelected(option);
}

void CMyTreeView::SetItemHeight(int height)
{
    // Limited to 0 to 32767: -5 becomes 0 and 40000 becomes 32767.
    m_delegate->SetItemHeight(qBound(0, height, 0x7FFF));
    // Row positions are kept from the last layout, so a repaint alone would not apply the new
    // height.
    doItemsLayout();
}

int CMyTreeView::IsItemExpanded(const QTreeWidgetItem* item)
{
    return item != nullptr && item->isExpanded() ? 1 : 0;
}

QTreeWidgetItem* CMyTreeView::RowItemAt(const QPoint& pos) const
{
    // Only the y of the point counts. The x is taken just inside column 0, which follows
    // horizontal scrolling: scrolled by 30 pixels, it is -29.
    const QModelIndex index = indexAt(QPoint(header()->sectionViewportPosition(0) + 1, pos.y()));
    return itemFromIndex(index);
}

QTreeWidgetItem* CMyTreeView::SelectItemAt(const QPoint& pos)
{
    QTreeWidgetItem* item = RowItemAt(pos);
    if (item == nullptr)
        return nullptr;
    // The icon and the label as the delegate draws them, at the icon size the style gives.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualItemRect(item);
    const QRect label = m_delegate->LabelRect(option, indexFromItem(item));
    // Both edges belong to the label: for 20 to 80, x 20 and 80 select, 19 and 81 do not. A miss
    // leaves the current item as it was.
    if (pos.x() < label.left() || pos.x() > label.right())
        return nullptr;
    setCurrentItem(item);
    return item;
}

QTreeWidgetItem* CMyTreeView::SelectItemUnderCursor()
{
    return SelectItemAt(viewport()->mapFromGlobal(QCursor::pos()));
}

void CMyTreeView::UpdateItem(QTreeWidgetItem* item)
{
    if (item != nullptr)
        viewport()->update(visualItemRect(item));
}

void CMyTreeView::UpdateChildren(QTreeWidgetItem* item)
{
    // Null stands for the whole tree.
    if (item == nullptr)
        item = invisibleRootItem();
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        // A virtual call, so a derived tree's own refresh runs for each descendant.
        UpdateItem(child);
        UpdateChildren(child);
    }
}

void CMyTreeView::ExpandAll(QTreeWidgetItem* item, bool expand)
{
    if (item == invisibleRootItem()) {
        // The root itself: its branches, and nothing beside it.
        if (item->childCount() > 0)
            ExpandAll(item->child(0), expand);
        return;
    }
    for (; item != nullptr; item = GetNextSibling(item)) {
        // Only top-level items have no parent. Collapsing A > B > C therefore leaves A open and
        // closes B and C.
        item->setExpanded(expand || item->parent() == nullptr);
        if (item->childCount() > 0)
            ExpandAll(item->child(0), expand);
    }
}

QTreeWidgetItem* CMyTreeView::FindItemByParam(QTreeWidgetItem* item, quintptr value) const
{
    if (item == nullptr)
        item = invisibleRootItem();
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        // A child is tested before its own branch, and that branch before the next sibling; with
        // duplicate values the first in this order is returned.
        if (GetItemData(child) == value)
            return child;
        if (QTreeWidgetItem* found = FindItemByParam(child, value))
            return found;
    }
    return nullptr;
}

void CMyTreeView::mousePressEvent(QMouseEvent* event)
{
    // Any button selects the row under it before the tree reacts (a context menu then sees it).
    if (QTreeWidgetItem* item = RowItemAt(event->position().toPoint()))
        setCurrentItem(item);
    CTreeView::mousePressEvent(event);
}
