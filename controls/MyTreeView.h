// Base of every tree: selected items in the highlight colours, any mouse press selects the row
// under it, and the walks the derived trees need.
#pragma once

#include "platform/Win32xx/TreeView.h"

class CSelectionHighlightDelegate;
class QStyleOptionViewItem;

class CMyTreeView : public Win32xx::CTreeView {
    Q_OBJECT
public:
    explicit CMyTreeView(QWidget* parent = nullptr);

    void SetItemHeight(int height);
    static int IsItemExpanded(const QTreeWidgetItem* item);
    // Selects the item whose icon or label lies under the cursor; null (and nothing selected) elsewhere.
    QTreeWidgetItem* SelectItemUnderCursor();
    // The same for a point in viewport coordinates.
    QTreeWidgetItem* SelectItemAt(const QPoint& pos);
    // The item on the row at a viewport position, wherever on the row; null below the last row.
    QTreeWidgetItem* RowItemAt(const QPoint& pos) const;
    // Refreshes one item; derived trees re-read its content.
    virtual void UpdateItem(QTreeWidgetItem* item);
    // UpdateItem on every descendant, depth first, parents before children.
    void UpdateChildren(QTreeWidgetItem* item);
    // For the item and its following siblings: expanding opens whole branches; collapsing keeps
    // the top-level items open and closes everything below them.
    void ExpandAll(QTreeWidgetItem* item, bool expand);
    // A descendant (never the item itself) carrying the value, depth first; null when none.
    QTreeWidgetItem* FindItemByParam(QTreeWidgetItem* item, quintptr value) const;
    void SetCustomDrawOff(bool off);
    bool IsCustomDrawOff() const { return m_customDrawOff; }
    // The texts and tips are file names or paths, shown as they truly read.
    void ShowTextsAsFileNames();

protected:
    virtual void OnCustomDraw(QStyleOptionViewItem& option, const QModelIndex& index);
    void mousePressEvent(QMouseEvent* event) override;

private:
    CSelectionHighlightDelegate* m_delegate;
    bool m_customDrawOff = false;
};
