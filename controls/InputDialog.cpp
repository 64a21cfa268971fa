// The one-line input dialog.
#include "controls/InputDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Asks for one line of text under a banner. CreateControls builds the widgets, which must exist
// before OnInitDialog fills them from the constructor's values, and OnOK stores the result in
// m_text.
constexpr int kInputBannerIcon = 257;
} // namespace

CInputDialog::CInputDialog(const QString& bannerTitle, const QString& bannerCaption, const QString& text,
                           bool password, int resourceId, QWidget* parent)
    : CBannerDialog(resourceId, parent), m_bannerTitle(bannerTitle), m_bannerCaption(bannerCaption), m_text(text),
      m_password(password)
{
}

void CInputDialog::CreateControls()
{
    setWindowTitle(QStringLiteral("Input"));
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    Win32xx::SetDlgCtrlID(m_label, kLabelId);
    m_edit = new QLineEdit(this);
    Win32xx::SetDlgCtrlID(m_edit, kEditId);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addStretch(1);
    AddOkCancelRow(layout);
    setMinimumWidth(351);
    m_edit->setFocus();
}

bool CInputDialog::OnInitDialog()
{
    // Replaces the title given in CreateControls.
    setWindowTitle(QStringLiteral("Quilldex"));
    m_edit->setText(m_text);
    if (m_password) {
        m_edit->setEchoMode(QLineEdit::Password);
        // 42 is the character code of the asterisk, shown for each typed character instead of the
        // style's own mask.
        m_edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    m_banner.SetIcon(kInputBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(m_bannerTitle);
    m_banner.SetCaption(m_bannerCaption);
    return CBannerDialog::OnInitDialog();
}

void CInputDialog::OnOK()
{
    // The text is taken over only here, so m_text keeps the initial text when the dialog is
    // cancelled.
    m_text = m_edit->text();
    EndDialog(Win32xx::IDOK);
}
