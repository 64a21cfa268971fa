// Go to line.
#include "editing/tools/GoToLineDlg.h"

#include "core/textview/TextEditView.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {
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
    if (m_view != nullptr) {
        // The file's lines: a text broken for reading shows more.
        const sptr_t line = m_view->FileLineOf(m_view->GetCurrentLine()) + 1;
        m_edit->setText(QString::number(line));
        m_label->setText(QStringLiteral("Line number: (1 - %1)").arg(m_view->FileLineCount()));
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
    const uint number = m_edit->text().trimmed().toUInt(&ok);
    if (ok && m_view != nullptr) {
        // Line 0 means the first line; a number past the last line means the last one.
        const sptr_t line = std::min<sptr_t>(number > 0 ? number - 1 : 0, m_view->FileLineCount() - 1);
        m_view->GoToLineWithContext(m_view->ViewLineOfFileLine(line));
    }
    if (m_view != nullptr)
        m_view->setFocus();
    EndDialog(Win32xx::IDOK);
}
