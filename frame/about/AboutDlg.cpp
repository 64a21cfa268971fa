// The About box.
#include "frame/about/AboutDlg.h"

#include "controls/Hyperlink.h"
#include "core/util/AppGlobals.h"
#include "platform/Win32xx/Resource.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kAboutBannerIcon = 41;
// This number and the next choose the pictures; the class has equal numbers, kWebIconId and
// kMailIconId, that identify the labels showing them.
constexpr int kAboutWebIcon = 1447;
constexpr int kAboutMailIcon = 1446;

// The parent owns the returned label, so callers only place it in a layout.
QLabel* LinkIcon(int iconId, int controlId, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(Win32xx::LoadIconPixmap(iconId, 16));
    Win32xx::SetDlgCtrlID(label, controlId);
    return label;
}
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CBannerDialog(kResourceId, parent) {}

// Builds the widgets with this dialog as parent, which deletes them with it. The notice stays
// empty until OnInitDialog fills it.
void CAboutDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    auto* links = new QGridLayout;
    m_webLink = new CHyperlink(this);
    m_webLink->setText(QStringLiteral("https://www.quilldex.org/"));
    Win32xx::SetDlgCtrlID(m_webLink, kWebLinkId);
    m_mailLink = new CHyperlink(this);
    m_mailLink->setText(QStringLiteral("support@quilldex.org"));
    // The visible text is a bare address, so the target with its mailto scheme is set separately.
    m_mailLink->SetUrl(QUrl(QStringLiteral("mailto:support@quilldex.org")));
    Win32xx::SetDlgCtrlID(m_mailLink, kMailLinkId);
    links->addWidget(LinkIcon(kAboutWebIcon, kWebIconId, this), 0, 0);
    // Spans two columns because the row below needs one for its caption and one for its link.
    links->addWidget(m_webLink, 0, 1, 1, 2);
    links->addWidget(LinkIcon(kAboutMailIcon, kMailIconId, this), 1, 0);
    links->addWidget(new QLabel(QStringLiteral("Support:"), this), 1, 1);
    links->addWidget(m_mailLink, 1, 2);
    // Spare width goes to the last column, keeping the icons and the caption at their natural
    // size.
    links->setColumnStretch(2, 1);
    layout->addLayout(links);
    m_notice = new QPlainTextEdit(this);
    m_notice->setReadOnly(true);
    Win32xx::SetDlgCtrlID(m_notice, kNoticeId);
    // The stretch of 1 gives the notice the extra height when the dialog grows.
    layout->addWidget(m_notice, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    Win32xx::SetDlgCtrlID(ok, Win32xx::IDOK);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    resize(420, 320);
}

// Needs CreateControls to have run, as m_notice is used without a null check.
bool CAboutDlg::OnInitDialog()
{
    m_banner.SetIcon(kAboutBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Quilldex %1").arg(ProductVersion));
    m_banner.SetCaption(QStringLiteral("A programmer's text editor."));
    // The two-argument arg fills both places in one pass, so a percent sign in the first value is
    // not taken for a marker. qVersion gives the Qt version running, not the one compiled against.
    m_notice->setPlainText(
        QStringLiteral("Quilldex %1, a programmer's text editor for Linux.\n\n"
                       "Built with Qt %2 and QScintilla.\n\n"
                       "This program comes with no warranty, to the extent permitted by law.")
            .arg(ProductVersion, QString::fromLatin1(qVersion())));
    return CBannerDialog::OnInitDialog();
}
