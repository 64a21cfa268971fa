// The one-line input dialog.
#include "controls/InputDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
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
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    Win32xx::SetDlgCtrlID(ok, Win32xx::IDOK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Win32xx::SetDlgCtrlID(cancel, Win32xx::IDCANCEL);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addStretch(1);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setMinimumWidth(351);
    m_edit->setFocus();
}

bool CInputDialog::OnInitDialog()
{
    setWindowTitle(QStringLiteral("Quilldex"));
    m_edit->setText(m_text);
    if (m_password) {
        m_edit->setEchoMode(QLineEdit::Password);
        m_edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    m_banner.SetIcon(kInputBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(m_bannerTitle);
    m_banner.SetCaption(m_bannerCaption);
    return CBannerDialog::OnInitDialog();
}

void CInputDialog::OnOK()
{
    m_text = m_edit->text();
    EndDialog(Win32xx::IDOK);
}
