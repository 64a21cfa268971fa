// List and tree bases: selecting, virtual rows, the single column's width, the tree walks and
// selecting by mouse press.
#include "controls/MyListView.h"
#include "controls/MyTreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {
// Cells "row:column", tips "tip row", and a type-ahead that finds the row named by the text.
class NumberList : public CMyListView {
public:
    using CMyListView::CMyListView;

protected:
    // The first arg() fills the row and the second the column, so row 6, column 1 reads "6:1".
    void OnGetDispInfo(ListDispInfo& info) override { info.text = QString("%1:%2").arg(info.item).arg(info.subItem); }
    void OnGetInfoTip(ListDispInfo& info) override { info.text = QString("tip %1").arg(info.item); }
    // The text is taken as the row number itself, so typing "4" finds row 4. The start row is
    // ignored.
    int OnFindItem(const QString& text, int) override { return text.toInt(); }
};

// Records the items UpdateItem is called on.
class RecordingTree : public CMyTreeView {
public:
    QStringList updated;
    // The base version is not called: the list holds just the order in which the walk reached the
    // items.
    void UpdateItem(QTreeWidgetItem* item) override { updated.append(item->text(0)); }
};

// Asks row by row from the top, so the result is in ascending order and can be compared with a
// plain list.
std::vector<int> SelectedRows(const CMyListView& list)
{
    std::vector<int> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (list.IsItemSelected(i))
            rows.push_back(i);
    }
    return rows;
}

// An item view gets its mouse events on the viewport, so pos is in viewport coordinates. The
// release follows at the same point, which leaves no press pending for the next call.
void PressAt(QWidget* viewport, const QPoint& pos, Qt::MouseButton button)
{
    QMouseEvent press(QEvent::MouseButtonPress, pos, viewport->mapToGlobal(pos), button, button, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, viewport->mapToGlobal(pos), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}
} // namespace

TEST(ListViewBase, SelectItemLeavesExactlyTheOneItemSelectedAndCurrent)
{
    CMyListView list;
    list.InsertColumn(0, "Name");
    for (int i = 0; i < 4; ++i)
        list.InsertItem(i, QString("item %1").arg(i));
    struct Case {
        int index;
        std::vector<int> selected;
        int current;
    };
    // The rows run on one list, so 9 and -1 come while an earlier selection may still stand: 9 has
    // to clear row 3. The result is 4, the number of rows, even when the index names none.
    for (const Case& c : std::vector<Case>{{2, {2}, 2}, {0, {0}, 0}, {3, {3}, 3}, {9, {}, -1}, {-1, {}, -1}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(list.SelectItem(c.index), 4);
        EXPECT_EQ(SelectedRows(list), c.selected);
        EXPECT_EQ(list.currentIndex().row(), c.current);
    }
}

TEST(ListViewBase, VirtualRowsComeFromTheListAndTheSameCountOnlyRepaints)
{
    NumberList list;
    list.InsertColumn(0, "A");
    list.InsertColumn(1, "B");
    // Set before the signal is connected, so this first change is not counted in resets.
    list.SetVirtualItemCount(5);
    int resets = 0;
    QObject::connect(list.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    // A model reset would make the view drop its selection and current row, so an unchanged count
    // must not cause one.
    list.SetVirtualItemCount(5);
    EXPECT_EQ(resets, 0);
    list.SetVirtualItemCount(7);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(list.GetItemCount(), 7);
    // No item was ever inserted: the text of this last row, new since the count grew, comes from
    // OnGetDispInfo.
    EXPECT_EQ(list.GetItemText(6, 1), "6:1");
    EXPECT_EQ(list.model()->index(3, 0).data(Qt::ToolTipRole).toString(), "tip 3");
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), "B");
    list.keyboardSearch("4");
    EXPECT_EQ(SelectedRows(list), std::vector<int>({4}));
}

TEST(ListViewBase, OnlyASingleColumnFollowsTheListWidth)
{
    for (int columns : {1, 2}) {
        SCOPED_TRACE(columns);
        CMyListView list;
        for (int c = 0; c < columns; ++c)
            list.InsertColumn(c, "Col", 50);
        list.resize(300, 200);
        // Shown first, because a hidden widget gets its resize event only when it is shown. The
        // next resize then widens a list already on screen from 300 to 420.
        list.show();
        list.resize(420, 200);
        QApplication::processEvents();
        const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
        // Room for a vertical scroll bar is left free even though the list has no rows. With two
        // columns the first keeps the 50 it was inserted with.
        const int expected = columns == 1 ? list.contentsRect().width() - scrollBar : 50;
        EXPECT_EQ(list.columnWidth(0), expected);
    }
}

namespace {
// a(1) { a1(2) { a1x(3) } a2(4) } b(3) { b1(5) }
struct SmallTree {
    // The tree has to stay the first member: members are initialised in the order they are
    // declared, and each item below is made by the tree, under a parent made before it.
    RecordingTree tree;
    // The last argument is the value FindItemByParam looks for. Both a1x and b carry 3, so a
    // search for 3 shows which one is reached first.
    QTreeWidgetItem* a = tree.InsertItem(nullptr, "a", 1);
    QTreeWidgetItem* a1 = tree.InsertItem(a, "a1", 2);
    QTreeWidgetItem* a1x = tree.InsertItem(a1, "a1x", 3);
    QTreeWidgetItem* a2 = tree.InsertItem(a, "a2", 4);
    QTreeWidgetItem* b = tree.InsertItem(nullptr, "b", 3);
    QTreeWidgetItem* b1 = tree.InsertItem(b, "b1", 5);
};
} // namespace

TEST(TreeViewBase, FindItemByParamSearchesDescendantsDepthFirstNeverTheStart)
{
    SmallTree t;
    struct Case {
        QTreeWidgetItem* start;
        quintptr value;
        QTreeWidgetItem* found;
    };
    // From the top, 3 is found by way of a (1), a1 (2) and a1x (3). A search level by level would
    // have returned b instead.
    const std::vector<Case> cases = {
        {nullptr, 3, t.a1x}, // depth first: a's branch before b
        {nullptr, 5, t.b1},  {t.a, 1, nullptr}, // the start item is not tested
        {t.a1, 3, t.a1x},    {t.a1x, 3, nullptr}, {nullptr, 9, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(t.tree.FindItemByParam(c.start, c.value), c.found);
    }
}

TEST(TreeViewBase, WalksVisitBranchesInOrder)
{
    SmallTree t;
    // A null item stands for the whole tree, and each parent is updated before its children.
    t.tree.UpdateChildren(nullptr);
    EXPECT_EQ(t.tree.updated, QStringList({"a", "a1", "a1x", "a2", "b", "b1"}));

    t.tree.ExpandAll(t.tree.invisibleRootItem(), true);
    for (QTreeWidgetItem* item : {t.a, t.a1, t.b})
        EXPECT_EQ(CMyTreeView::IsItemExpanded(item), 1) << item->text(0).toStdString();
    // Closing from a reaches the items below it but leaves a itself open, and b lies outside the
    // branch. So only a1 is expected closed.
    t.tree.ExpandAll(t.a, false);
    for (QTreeWidgetItem* item : {t.a, t.b})
        EXPECT_EQ(CMyTreeView::IsItemExpanded(item), 1) << item->text(0).toStdString();
    EXPECT_EQ(CMyTreeView::IsItemExpanded(t.a1), 0);
}

TEST(TreeViewBase, AnyButtonSelectsTheRowButOnlyTheLabelCountsUnderTheCursor)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(int(button));
        // A fresh tree for each button, so the selection made by the left button cannot pass for
        // one made by the right.
        SmallTree t;
        t.tree.resize(400, 300);
        t.tree.show();
        QApplication::processEvents();
        const QRect row = t.tree.visualItemRect(t.b);
        // 300 pixels in is far past the one-letter label but still inside the 400 wide tree, on
        // b's row.
        const QPoint beyondLabel(row.left() + 300, row.center().y());
        PressAt(t.tree.viewport(), beyondLabel, button);
        EXPECT_EQ(t.tree.currentItem(), t.b);

        // Moves the current item away from b, so the checks below can tell that a miss leaves it
        // alone and a hit changes it.
        t.tree.setCurrentItem(t.a);
        EXPECT_EQ(t.tree.SelectItemAt(beyondLabel), nullptr);
        EXPECT_EQ(t.tree.currentItem(), t.a);
        EXPECT_EQ(t.tree.SelectItemAt(QPoint(row.left() + 2, row.center().y())), t.b);
        EXPECT_EQ(t.tree.currentItem(), t.b);
    }
}

// A tree with icons, as the file explorer fills it: every pixel drawn for an item's icon and name takes a
// right click, and the empty row after the name does not. The icon size is the style's, never set.
TEST(TreeViewBase, ARightClickOnAnyPixelOfAnIconAndNameSelectsTheItem)
{
    CMyTreeView tree;
    tree.setHeaderHidden(true);
    // Larger than the icons are drawn, since QIcon scales a picture down to the size asked for but
    // not up.
    QPixmap picture(64, 64);
    picture.fill(Qt::darkGreen);
    const QIcon icon(picture);
    const QStringList names = {"src", "lib", "bin", "a folder with a longer name", "x"};
    std::vector<QTreeWidgetItem*> items;
    for (const QString& name : names) {
        // Created without a parent; addTopLevelItem then hands the item to the tree, and the
        // vector only borrows the pointer.
        items.push_back(new QTreeWidgetItem(QStringList(name)));
        items.back()->setIcon(0, icon);
        tree.addTopLevelItem(items.back());
    }
    tree.resize(500, 300);
    tree.show();
    QApplication::processEvents();
    // No row highlighted across its width.
    tree.setCurrentItem(nullptr);
    tree.clearSelection();
    QApplication::processEvents();
    // One picture serves all items. It is taken before the loop selects anything, so later
    // highlights cannot disturb the pixel scan.
    const QImage drawn = tree.viewport()->grab().toImage();
    for (QTreeWidgetItem* item : items) {
        SCOPED_TRACE(item->text(0).toStdString());
        const QRect row = tree.visualItemRect(item);
        const int y = row.center().y();
        // The last column of the row where anything was drawn: the end of the name.
        const QColor background = drawn.pixelColor(tree.viewport()->width() - 2, y);
        // Overwritten as x moves right, so it ends at the rightmost column that differs from the
        // background, or stays -1 if none does.
        int lastDrawn = -1;
        for (int x = row.left(); x < tree.viewport()->width(); ++x) {
            // Stays within the row: for a height of 20, dy runs from -9 to 9, which keeps the
            // neighbouring rows out.
            for (int dy = -row.height() / 2 + 1; dy < row.height() / 2; ++dy) {
                if (drawn.pixelColor(x, y + dy) != background)
                    lastDrawn = x;
            }
        }
        // Stops here if too little was drawn, as the points tested below are measured from
        // lastDrawn.
        ASSERT_GT(lastDrawn, row.left() + 16);
        for (const int x : {row.left() + 2, lastDrawn - 1, lastDrawn}) {
            // Cleared for each point, so a hit at the previous one cannot satisfy the currentItem
            // check.
            tree.setCurrentItem(nullptr);
            EXPECT_EQ(tree.SelectItemAt(QPoint(x, y)), item) << x;
            EXPECT_EQ(tree.currentItem(), item) << x;
        }
        EXPECT_EQ(tree.SelectItemAt(QPoint(lastDrawn + 30, y)), nullptr);
    }
}
