// Go to line.
#include "editing/tools/GoToLineDlg.h"

#include "core/textview/TextEditView.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Asks for a line number and takes a text view there. The user sees file lines counted from 1,
// while the code counts from 0 and keeps file lines apart from the lines the view shows.
// OnInitDialog turns the caret's view line into a file line to fill the box, and OnOK converts the
// entry back. Both fetch the view through m_view.Present(), as it can be gone by then.
constexpr int kGoToLineBannerIcon = 147;
} // namespace

CGoToLineDlg::CGoToLineDlg(int resourceId, CTextEditView* view, QWidget* parent)
    : CBannerDialog(resourceId, parent), m_view(view)
{
}

void CGoToLineDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("Go To Line"));
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(QStringLiteral("Line number:"), this);
    Win32xx::SetDlgCtrlID(m_label, kLabelId);
    m_edit = new QLineEdit(this);
    Win32xx::SetDlgCtrlID(m_edit, kEditId);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addStretch(1);
    AddOkCancelRow(layout);
    setMinimumWidth(300);
}

bool CGoToLineDlg::OnInitDialog()
{
    if (CTextEditView* view = m_view.Present()) {
        // The file's lines: a text broken for reading shows more.
        const sptr_t line = view->FileLineOf(view->GetCurrentLine()) + 1;
        m_edit->setText(QString::number(line));
        m_label->setText(QStringLiteral("Line number: (1 - %1)").arg(view->FileLineCount()));
    }
    m_edit->selectAll();
    m_edit->setFocus();
    m_banner.SetIcon(kGoToLineBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Go to Line"));
    m_banner.SetCaption(QStringLiteral("Please enter the line number to go."));
    return CBannerDialog::OnInitDialog();
}

void CGoToLineDlg::OnOK()
{
    bool ok = false;
    // An empty, negative or non-numeric entry fails the conversion: the caret stays put, yet the
    // dialog still closes.
    const uint number = m_edit->text().trimmed().toUInt(&ok);
    CTextEditView* view = m_view.Present();
    if (ok && view != nullptr) {
        // Line 0 means the first line; a number past the last line means the last one.
        const sptr_t line = std::min<sptr_t>(number > 0 ? number - 1 : 0, view->FileLineCount() - 1);
        view->GoToLineWithContext(view->ViewLineOfFileLine(line));
    }
    if (view != nullptr)
        view->setFocus();
    EndDialog(Win32xx::IDOK);
}
