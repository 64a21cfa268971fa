// The character-set list of the table, in table order.
#include "frame/dialogs/CharSetSelectionDlg.h"

#include "core/encoding/CharsetTable.h"
#include "frame/dialogs/SelectionDialogLayout.h"

#include <QComboBox>

namespace {
// Offers the rows of the charset table in a combo box and keeps the choice for the caller to read
// after OK. The controls are built first, the combo is then filled and preselected, and OK copies
// the selection out. Each entry shows the display name but carries the converter name as its data.
constexpr int kCharsetBannerIcon = 186;
} // namespace

CCharSetSelectionDlg::CCharSetSelectionDlg(const QString& current, QWidget* parent)
    : CBannerDialog(kResourceId, parent), m_current(current)
{
}

void CCharSetSelectionDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("Select Charset"));
    m_combo = BuildSelectionDialogBody(this, QStringLiteral("Available Character Sets:"), kComboId);
}

bool CCharSetSelectionDlg::OnInitDialog()
{
    const CharsetTable& table = CharsetTable::Instance();
    for (unsigned row = 0; row < table.GetRowCount(); ++row)
        m_combo->addItem(table.GetDisplayName(row), QString::fromLatin1(table.GetName(row)));
    // findData gives -1 for a charset the table lacks, which leaves nothing selected; OK then
    // yields an empty string.
    m_combo->setCurrentIndex(m_combo->findData(m_current));
    m_banner.SetIcon(kCharsetBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Encoding Selection"));
    m_banner.SetCaption(QStringLiteral("Select a new encode/charset to display the file."));
    return CBannerDialog::OnInitDialog();
}

void CCharSetSelectionDlg::OnOK()
{
    m_selected = m_combo->currentIndex() >= 0 ? m_combo->currentData().toString() : QString();
    CBannerDialog::OnOK();
}
