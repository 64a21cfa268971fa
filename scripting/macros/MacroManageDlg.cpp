// The saved-macro manager.
#include "scripting/macros/MacroManageDlg.h"
#include "controls/IconButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Lets the user rename and delete macros in a list that mirrors m_macros: row i stands for element
// i, and each change must keep the two in step. CreateControls has to run before OnInitDialog,
// which fills the list it makes. Renames reach the vector through the itemChanged handler, and
// DeleteSelected removes from both sides.
constexpr int kManageBannerIcon = 285;
constexpr int kMaxNameLength = 519;

} // namespace

// The macros are taken by value and moved in, so edits touch the dialog's own vector and not the
// caller's.
CMacroManageDlg::CMacroManageDlg(std::vector<MacroInfo> macros, QWidget* parent)
    : CBannerDialog(kResourceId, parent), m_macros(std::move(macros))
{
}

void CMacroManageDlg::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    Win32xx::SetDlgCtrlID(m_list, kListId);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Macro")});
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->setColumnWidth(0, 300);
    // Several rows may be selected and deleted at once; Ctrl with the arrows moves the focus frame alone.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // These triggers only work on rows that carry the editable flag, which OnInitDialog sets.
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    layout->addWidget(m_list);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* remove = CIconButton::Create(this, kDeleteId, QStringLiteral("Delete"), ButtonIcon::kCancel);
    auto* ok = CIconButton::Create(this, kOkId, QStringLiteral("OK"), ButtonIcon::kOk);
    ok->setDefault(true);
    buttons->addWidget(remove);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    setMinimumSize(456, 320);
    connect(remove, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(ok, &QPushButton::clicked, this, [this] { EndDialog(Win32xx::IDOK); });
    // A renamed row renames its macro.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        const int row = m_list->indexOfTopLevelItem(item);
        // indexOfTopLevelItem gives -1 for an item that is not a top-level row; the cast is only
        // reached for row 0 and up.
        if (row < 0 || static_cast<std::size_t>(row) >= m_macros.size())
            return;
        // Only the stored name is cut; the row goes on showing the full text typed.
        m_macros[static_cast<std::size_t>(row)].name = item->text(0).left(kMaxNameLength);
    });
}

bool CMacroManageDlg::OnInitDialog()
{
    setWindowTitle(QStringLiteral("Manage Macro"));
    // Setting an item's flags emits itemChanged, so without the blocker filling the list would run
    // the rename handler and write names back. It holds until the function returns.
    const QSignalBlocker quiet(m_list);
    for (const MacroInfo& macro : m_macros) {
        auto* item = new QTreeWidgetItem(m_list, {macro.name});
        // Tree items are not editable by default.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    m_list->setFocus();
    m_banner.SetIcon(kManageBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Manage Macros"));
    m_banner.SetCaption(QStringLiteral("You can manage the saved macros here."));
    return CBannerDialog::OnInitDialog();
}

void CMacroManageDlg::DeleteSelected()
{
    // Row numbers are gathered before anything is removed, since deleting an item leaves its
    // pointer in the selection dangling.
    std::vector<int> rows;
    for (QTreeWidgetItem* item : m_list->selectedItems())
        rows.push_back(m_list->indexOfTopLevelItem(item));
    std::erase_if(rows, [this](int row) { return row < 0 || static_cast<std::size_t>(row) >= m_macros.size(); });
    if (rows.empty())
        return;
    // From the last up, so that the rows still to go keep their places.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    // With rows 1 and 3 of five selected, 3 goes first and 1 is still right; the other way round,
    // the second step would remove the old row 4.
    for (const int row : rows) {
        // takeTopLevelItem hands the item over to the caller, hence the delete; the macro at the
        // same index goes with it to keep rows and vector paired.
        delete m_list->takeTopLevelItem(row);
        m_macros.erase(m_macros.begin() + row);
    }
    // The row that moved into the first deleted place is selected, so that Delete goes on from there.
    const int next = std::min(rows.back(), m_list->topLevelItemCount() - 1);
    // After the descending sort the last entry is the smallest row. Deleting 1 and 3 of five
    // selects row 1, the old row 2; deleting only row 4 gives min(4, 3), the new last row; an
    // emptied list gives -1 and selects nothing.
    if (next >= 0)
        m_list->setCurrentItem(m_list->topLevelItem(next));
}
