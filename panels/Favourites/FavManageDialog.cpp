// The favourites manager and its list.
#include "panels/Favourites/FavManageDialog.h"

#include "controls/EventFilter.h"
#include "core/fileaccess/DocumentLocation.h"
#include "controls/IconButton.h"
#include "platform/FileNameBytes.h"
#include "platform/Win32xx/Resource.h"
#include "platform/Win32xx/WndBase.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Edits favourites on a working copy: OnInitDialog passes the caller's vector to the list, which
// copies it, shows one table row per element and applies caption edits and deletions to the copy.
// OnOK writes the copy back over the caller's vector before the dialog ends. Row n of the table
// and element n of the copy must stay the same favourite, since edits and deletions find the
// element by its row number.
constexpr int kRowFileIcon = 156;
constexpr int kRowFolderIcon = 133;
constexpr int kManageBannerIcon = 286;

} // namespace

CFavList::CFavList(QWidget* parent) : QTableWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    setWordWrap(false);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        const int row = item->row();
        // The stored label is cut, not the cell: a caption of 300 characters is kept as its first
        // 259 while the table still shows all 300.
        if (item->column() == 0 && row >= 0 && row < static_cast<int>(m_favourites.size()))
            m_favourites[static_cast<std::size_t>(row)].label = item->text().left(259);
    });
}

bool CFavList::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // False means no editor was opened, as for the read-only path cells, so there is no Escape key
    // to catch.
    if (!QTableWidget::edit(index, trigger, event))
        return false;
    // A caption edit keeps its text however it ends, Escape included: this sees the key before the delegate,
    // which would drop the text.
    if (QWidget* editor = indexWidget(index)) {
        FilterEvents(*editor, [this, editor](QEvent* key) {
            if (key->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(key)->key() != Qt::Key_Escape)
                return false;
            // Commit comes first, while the editor still holds the text: it sets the cell, and the
            // itemChanged handler then stores the caption in the working copy.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        });
    }
    return true;
}

void CFavList::SetSource(std::vector<FavoriteItem>* source)
{
    m_source = source;
    m_favourites = source != nullptr ? *source : std::vector<FavoriteItem>();
}

void CFavList::InsertColumns()
{
    setColumnCount(2);
    setHorizontalHeaderLabels({QStringLiteral("Caption"), QStringLiteral("Path")});
    setColumnWidth(0, 130);
    setColumnWidth(1, 300);
}

void CFavList::FillItems()
{
    // Keeps the itemChanged handler out of the fill; otherwise merely showing a long label could
    // shorten it in the working copy.
    const QSignalBlocker block(this);
    setRowCount(static_cast<int>(m_favourites.size()));
    for (std::size_t index = 0; index < m_favourites.size(); ++index) {
        const FavoriteItem& favourite = m_favourites[index];
        const int row = static_cast<int>(index);
        auto* caption = new QTableWidgetItem(Win32xx::LoadIconResource(favourite.type == 1 ? kRowFolderIcon : kRowFileIcon),
                                             favourite.label);
        setItem(row, 0, caption);
        auto* path = new QTableWidgetItem(ShownFileName(DocumentLocation::FromReference(favourite.path).Describe()));
        // The handler stores column 0 only, so an edited path would show in the table and never
        // reach the working copy.
        path->setFlags(path->flags() & ~Qt::ItemIsEditable);
        setItem(row, 1, path);
    }
}

void CFavList::DeleteSelected()
{
    const int row = currentRow();
    if (row < 0 || row >= static_cast<int>(m_favourites.size()))
        return;
    // The element and its table row go together, so what lies below moves up alike in both: after
    // deleting row 1 of 3, the old row 2 is row 1 in each.
    m_favourites.erase(m_favourites.begin() + row);
    removeRow(row);
}

void CFavList::Commit()
{
    if (m_source != nullptr)
        *m_source = m_favourites;
}

CFavManageDialog::CFavManageDialog(int resourceId, QWidget* parent) : CBannerDialog(resourceId, parent) {}

void CFavManageDialog::SetFavorites(std::vector<FavoriteItem>& source)
{
    // Keeps the address, not a copy, so the vector must outlive the dialog and be set before
    // OnInitDialog passes it on.
    m_source = &source;
}

void CFavManageDialog::CreateControls()
{
    setWindowTitle(QStringLiteral("Manage Favorites"));
    auto* layout = new QVBoxLayout(this);
    m_list = new CFavList(this);
    Win32xx::SetDlgCtrlID(m_list, kListId);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    m_delete = CIconButton::Create(this, kDeleteId, QStringLiteral("Delete"), ButtonIcon::kCancel);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    AddOkCancelRow(layout);
    resize(480, 360);
    connect(m_delete, &QPushButton::clicked, m_list, &CFavList::DeleteSelected);
}

bool CFavManageDialog::OnInitDialog()
{
    m_list->SetSource(m_source);
    // The columns must exist before the fill, because the table ignores an item set outside its
    // columns.
    m_list->InsertColumns();
    m_list->FillItems();
    if (m_list->rowCount() > 0)
        m_list->setCurrentCell(0, 0);
    m_banner.SetIcon(kManageBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Manage Favorites"));
    m_banner.SetCaption(QStringLiteral("You can manage the saved favorite items here."));
    return CBannerDialog::OnInitDialog();
}

void CFavManageDialog::OnOK()
{
    m_list->Commit();
    EndDialog(Win32xx::IDOK);
}
