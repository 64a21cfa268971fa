// Sort Lines.
#include "editing/tools/LineSortDlg.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Collects the sort choices in m_options and sorts the selected lines of the view that was active
// when the dialog opened. CreateControls gives each button an id, and OnInitDialog and OnCommand
// find the buttons again by those ids. OnCommand copies each change into m_options, so OnOK has no
// need to read the controls before it calls SortSelectedLines.
constexpr int kSortLinesBannerIcon = 178;
} // namespace

CLineSortDlg::CLineSortDlg(int resourceId, QWidget* parent) : CBannerDialog(resourceId, parent)
{
}

void CLineSortDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("Sort Lines"));
    auto* layout = new QVBoxLayout(this);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto* directionLayout = new QVBoxLayout(direction);
    auto* radios = new QButtonGroup(direction);
    for (const auto& [id, text] : {std::pair{kAscendingId, "Ascending"}, std::pair{kDescendingId, "Descending"}}) {
        auto* radio = new QRadioButton(QString::fromLatin1(text), direction);
        Win32xx::SetDlgCtrlID(radio, id);
        radios->addButton(radio);
        directionLayout->addWidget(radio);
    }
    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    for (const auto& [id, text] : {std::pair{kCaseId, "Case Sensitive"}, std::pair{kLogicalId, "Sort by Logic Number"},
                                   std::pair{kMergeId, "Merge Duplicate Lines"}, std::pair{kByColumnId, "Sort by Column"}}) {
        auto* box = new QCheckBox(QString::fromLatin1(text), options);
        Win32xx::SetDlgCtrlID(box, id);
        optionsLayout->addWidget(box);
    }
    auto* groups = new QHBoxLayout;
    groups->addWidget(direction);
    groups->addWidget(options);
    layout->addLayout(groups);
    AddOkCancelRow(layout);
}

bool CLineSortDlg::OnInitDialog()
{
    CTextEditView* view = Services::Frame().GetActiveTextView();
    m_view = std::make_unique<HeldTextView>(view);
    // A rectangular selection starts the dialog with sorting by column on. The option and its box
    // are set together, so that what is shown agrees with what the sort will use.
    if (view != nullptr && view->Calls().SelectionMode() == QsciScintillaBase::SC_SEL_RECTANGLE) {
        m_options.byColumn = true;
        qobject_cast<QAbstractButton*>(GetDlgItem(kByColumnId))->setChecked(true);
    }
    qobject_cast<QAbstractButton*>(GetDlgItem(kAscendingId))->setChecked(true);
    m_banner.SetIcon(kSortLinesBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Sort Lines"));
    m_banner.SetCaption(QStringLiteral("Please select the way to sort the selected lines."));
    return CBannerDialog::OnInitDialog();
}

bool CLineSortDlg::OnCommand(int id, int code)
{
    // An id that belongs to no button ends here, and a button that is not one of the six options
    // falls to the default; both return false.
    const auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    if (button == nullptr)
        return false;
    // The state is read from the button as it now stands, so the same notification coming twice
    // gives the same option.
    const bool checked = button->isChecked();
    switch (id) {
    case kByColumnId: m_options.byColumn = checked; return true;
    case kLogicalId: m_options.logical = checked; return true;
    case kMergeId: m_options.mergeDuplicates = checked; return true;
    case kCaseId: m_options.caseSensitive = checked; return true;
    // Both radio buttons write the one flag. On a switch to Descending, the cleared Ascending
    // gives false and the checked Descending gives !true, also false, so the order in which the
    // two notifications arrive does not matter.
    case kAscendingId: m_options.ascending = checked; return true;
    case kDescendingId: m_options.ascending = !checked; return true;
    default: return false;
    }
}

// The sort uses m_view and m_options after EndDialog, so the dialog object has to outlive that
// call. The view is looked up at this point rather than kept from OnInitDialog as a bare pointer,
// and without one the dialog just closes.
void CLineSortDlg::OnOK()
{
    // The dialog goes first: left open, it would keep the Cancel of a long sort's progress dialog from the user.
    EndDialog(Win32xx::IDOK);
    // A view closed while the dialog was open leaves nothing to sort.
    if (CTextEditView* view = m_view != nullptr ? m_view->Present() : nullptr)
        SortSelectedLines(*view, m_options);
}
