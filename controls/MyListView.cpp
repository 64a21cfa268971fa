// Base of every list.
#include "controls/MyListView.h"

#include "controls/SelectionHighlightDelegate.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

// Rows computed on demand: the cells come from the list's display-info operation.
class CMyListView::VirtualModel : public QAbstractTableModel {
public:
    // The list is both the model's parent, which deletes it, and the source of its cells.
    VirtualModel(CMyListView* list, const QStringList& headings) : QAbstractTableModel(list), m_list(list), m_headings(headings) {}

    void SetRowCount(int rows)
    {
        // The reset makes the view drop its selection and current row along with the old rows.
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // At least one column, so that rows still have a cell to show when there are no headings.
        return parent.isValid() ? 0 : qMax(1, int(m_headings.size()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headings.size())
            return m_headings.at(section);
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        // Nothing is cached: the operation runs again each time the view asks. Row 3, column 1
        // arrives as item 3, subItem 1, and an override that leaves the text alone yields an empty
        // cell or no tip.
        ListDispInfo info{index.row(), index.column(), QString()};
        if (role == Qt::DisplayRole)
            m_list->OnGetDispInfo(info);
        else
            m_list->OnGetInfoTip(info);
        return info.text;
    }

private:
    CMyListView* m_list;
    QStringList m_headings;
    int m_rows = 0;
};

CMyListView::CMyListView(QWidget* parent)
    : CListView(parent), m_delegate(new CSelectionHighlightDelegate(
                             [this](QStyleOptionViewItem& option, const QModelIndex& index) { OnCustomDraw(option, index); }, this))
{
    setItemDelegate(m_delegate);
    // The lambdas call the virtual operations at the time of the click, so a derived list only
    // overrides OnClick or OnDoubleClick and connects nothing.
    connect(this, &QAbstractItemView::clicked, this, [this] { OnClick(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { OnDoubleClick(); });
}

void CMyListView::ShowTextsAsFileNames()
{
    m_delegate->SetFileNameTexts(true);
    viewport()->update();
}

void CMyListView::SetCustomDrawOff(bool off)
{
    m_customDrawOff = off;
    m_delegate->SetHookEnabled(!off);
    viewport()->update();
}

void CMyListView::OnCustomDraw(QStyleOptionViewItem& option, const QModelIndex&)
{
    CSelectionHighlightDelegate::HighlightSelected(option);
}

void CMyListView::SetVirtualItemCount(int count)
{
    // The rows behind an unchanged count may hold new data, so the cells are read again, while the
    // selection survives because no reset takes place. The null test lets a first call with 0
    // through to install the model, although the stored count is 0 already.
    if (m_virtualModel != nullptr && count == m_virtualCount) {
        viewport()->update();
        return;
    }
    if (m_virtualModel == nullptr) {
        // The heading stays with the list's own model; the virtual rows take their place.
        const int columns = header()->count();
        QStringList headings;
        // Read before setModel below, which replaces the model that holds the headings. Later
        // changes to that model's headings do not reach the virtual one.
        for (int c = 0; c < columns; ++c)
            headings.append(model()->headerData(c, Qt::Horizontal).toString());
        m_virtualModel = new VirtualModel(this, headings);
        setModel(m_virtualModel);
    }
    m_virtualModel->SetRowCount(count);
    m_virtualCount = count;
}

int CMyListView::SelectItem(int index)
{
    const int count = GetItemCount();
    QItemSelectionModel* selection = selectionModel();
    // Visits every row, so the cost grows with the list. With three rows and index 1, rows 0 and 2
    // are deselected and row 1 becomes selected and current.
    for (int row = 0; row < count; ++row) {
        const QModelIndex item = model()->index(row, 0);
        if (row == index) {
            selection->setCurrentIndex(item, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            scrollTo(item);
        } else {
            selection->select(item, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
    }
    // The loop has deselected everything for such an index; only the current row is left to clear,
    // and NoUpdate keeps the selection out of it.
    if (index < 0 || index >= count)
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    return count;
}

void CMyListView::AutoSizeColumns()
{
    for (int c = 0; c < header()->count(); ++c)
        setColumnWidth(c, qMax(sizeHintForColumn(c), header()->sectionSizeHint(c)));
}

void CMyListView::AutoSizeSingleColumn()
{
    if (header()->count() != 1)
        return;
    // Less a scroll bar's width whether one shows or not, so rows never jump when it appears.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Contents 300 pixels wide and a 16-pixel scroll bar give a column of 284.
    setColumnWidth(0, contentsRect().width() - scrollBar);
}

void CMyListView::keyboardSearch(const QString& search)
{
    if (m_virtualModel == nullptr) {
        CListView::keyboardSearch(search);
        return;
    }
    // The search starts at the current row itself, or at row 0 when there is none.
    const int start = qMax(0, currentIndex().row());
    // A row outside the list is dropped here, because SelectItem would answer it by clearing the
    // selection.
    if (const int found = OnFindItem(search, start); found >= 0 && found < m_virtualCount)
        SelectItem(found);
}

void CMyListView::resizeEvent(QResizeEvent* event)
{
    AutoSizeSingleColumn();
    CListView::resizeEvent(event);
}

void CMyListView::mousePressEvent(QMouseEvent* event)
{
    // The base goes first, so OnRightClick finds the selection already updated by this press.
    CListView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        OnRightClick();
}
