// The saved-macro manager.
#include "scripting/macros/MacroManageDlg.h"
#include "controls/IconButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kManageBannerIcon = 285;
constexpr int kMaxNameLength = 519;

} // namespace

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
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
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
    connect(remove, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
    connect(ok, &QPushButton::clicked, this, [this] { EndDialog(Win32xx::IDOK); });
    // A renamed row renames its macro.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        const int row = m_list->indexOfTopLevelItem(item);
        if (row < 0 || static_cast<std::size_t>(row) >= m_macros.size())
            return;
        m_macros[static_cast<std::size_t>(row)].name = item->text(0).left(kMaxNameLength);
    });
}

bool CMacroManageDlg::OnInitDialog()
{
    setWindowTitle(QStringLiteral("Manage Macro"));
    const QSignalBlocker quiet(m_list);
    for (const MacroInfo& macro : m_macros) {
        auto* item = new QTreeWidgetItem(m_list, {macro.name});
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

void CMacroManageDlg::DeleteCurrent()
{
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0 || static_cast<std::size_t>(row) >= m_macros.size())
        return;
    delete m_list->takeTopLevelItem(row);
    m_macros.erase(m_macros.begin() + row);
}
