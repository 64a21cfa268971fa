// Insert Numbers.
#include "editing/tools/InsertNumberDlg.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"
#include "core/util/Log.h"
#include "editing/tools/NumberSeries.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Writes a series of numbers into a rectangular selection from a start, a step and two format
// choices. RunInsertNumbers checks the selection and runs the dialog; OnInitDialog then takes hold
// of the active view. OnCommand keeps the two format flags up to date while the dialog is open,
// but the start and step are read from their boxes in OnOK, which hands all four to
// InsertNumberSeries.
constexpr int kInsertNumbersBannerIcon = 148;
const char kNoRectangle[] = "Please select a rectangle block at first!";
} // namespace

CInsertNumberDlg::CInsertNumberDlg(int resourceId, QWidget* parent) : CBannerDialog(resourceId, parent)
{
}

void CInsertNumberDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("Insert Number"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_initial = new QLineEdit(QStringLiteral("1"), this);
    Win32xx::SetDlgCtrlID(m_initial, kInitialId);
    m_step = new QLineEdit(QStringLiteral("1"), this);
    Win32xx::SetDlgCtrlID(m_step, kStepId);
    grid->addWidget(new QLabel(QStringLiteral("Initial number :"), this), 0, 0);
    grid->addWidget(m_initial, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Increase by :"), this), 1, 0);
    grid->addWidget(m_step, 1, 1);
    m_hexBox = new QCheckBox(QStringLiteral("Hex Format"), this);
    Win32xx::SetDlgCtrlID(m_hexBox, kHexId);
    m_zeroBox = new QCheckBox(QStringLiteral("Leading with Zero"), this);
    Win32xx::SetDlgCtrlID(m_zeroBox, kLeadingZeroId);
    grid->addWidget(m_hexBox, 2, 0);
    grid->addWidget(m_zeroBox, 2, 1);
    layout->addLayout(grid);
    AddOkCancelRow(layout);
}

bool CInsertNumberDlg::OnInitDialog()
{
    m_banner.SetIcon(kInsertNumbersBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Insert Numbers"));
    m_banner.SetCaption(QStringLiteral("Please enter the number range and format."));
    // PresentView answers null until this is set. From here on the dialog keeps to this view, even
    // if another becomes the active one.
    m_view = std::make_unique<HeldTextView>(Services::Frame().GetActiveTextView());
    m_initial->selectAll();
    m_initial->setFocus();
    return CBannerDialog::OnInitDialog();
}

// Each flag is read from its box rather than toggled, so a repeated notification does no harm.
bool CInsertNumberDlg::OnCommand(int id, int code)
{
    if (id == kHexId)
        m_hex = m_hexBox->isChecked();
    else if (id == kLeadingZeroId)
        m_leadingZeros = m_zeroBox->isChecked();
    else
        return false;
    return true;
}

CTextEditView* CInsertNumberDlg::PresentView() const
{
    return m_view != nullptr ? m_view->Present() : nullptr;
}

void CInsertNumberDlg::OnOK()
{
    // A view closed while the dialog was open leaves nothing to number.
    CTextEditView* view = PresentView();
    // The rectangle is tested again because this is the view that was active when the dialog
    // opened, which need not be the one RunInsertNumbers tested.
    if (view != nullptr && HasRectangularPieces(*view)) {
        // An entry that is not a number counts as 0.
        const long long initial = m_initial->text().trimmed().toInt();
        const long long step = m_step->text().trimmed().toInt();
        // Grouped as one undo action, so that a single Undo takes the whole series out again.
        view->BeginUndoAction();
        InsertNumberSeries(*view, initial, step, m_hex, m_leadingZeros);
        view->EndUndoAction();
    } else if (view != nullptr) {
        ShowMessageA(MessageInformation, "%s", kNoRectangle);
        // The view may have closed while the box was open.
        view = PresentView();
    }
    if (view != nullptr)
        view->setFocus();
    EndDialog(Win32xx::IDOK);
}

void CInsertNumberDlg::OnCancel()
{
    if (CTextEditView* view = PresentView())
        view->setFocus();
    EndDialog(Win32xx::IDCANCEL);
}

// The view passed in decides whether the dialog opens and is not handed on to it. A null view gets
// the same message as a missing rectangle.
int RunInsertNumbers(CTextEditView* view, QWidget* parent)
{
    if (view == nullptr || !HasRectangularPieces(*view)) {
        ShowMessageA(MessageInformation, "%s", kNoRectangle);
        return 1;
    }
    CInsertNumberDlg dialog(CInsertNumberDlg::kResourceId, parent);
    return dialog.DoModal(parent) == Win32xx::IDOK ? 1 : 0;
}
