// The update dialog.
#include "frame/about/UpdateDlg.h"

#include "controls/IconButton.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Shows the modal box for a new build, opened by CUpdateCheck::Present. The constructor only
// stores the message; CreateControls builds the label and the buttons, and OnInitDialog fills the
// banner and the label, so it needs CreateControls to have run first. Button clicks reach
// OnCommand as control ids, and it either opens a web page through the main frame or leaves the id
// to the base class.
constexpr int kUpdateBannerIcon = 314;
constexpr int kWhatsNewIcon = 315;
constexpr int kDownloadIcon = 316;
} // namespace

CUpdateDlg::CUpdateDlg(const QString& message, QWidget* parent) : CBannerDialog(kResourceId, parent), m_message(message)
{
}

QUrl CUpdateDlg::HomePage()
{
    return QUrl(QStringLiteral("https://www.quilldex.org/"));
}

QUrl CUpdateDlg::HistoryPage()
{
    return QUrl(QStringLiteral("https://www.quilldex.org/history.html"));
}

void CUpdateDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("Check for updates"));
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    // The published text is shown as it is, never as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    Win32xx::SetDlgCtrlID(m_text, kMessageId);
    layout->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    auto* whatsNew = new CIconButton(this);
    whatsNew->setText(QStringLiteral("What's New..."));
    whatsNew->SetIcon(kWhatsNewIcon);
    // OnCommand tells the buttons apart by these ids alone; a button without its id would match no
    // branch there.
    Win32xx::SetDlgCtrlID(whatsNew, kWhatsNewId);
    auto* download = new CIconButton(this);
    download->setText(QStringLiteral("Download..."));
    download->SetIcon(kDownloadIcon);
    download->setDefault(true);
    Win32xx::SetDlgCtrlID(download, kDownloadId);
    auto* cancel = new CIconButton(this);
    cancel->setText(QStringLiteral("Cancel"));
    Win32xx::SetDlgCtrlID(cancel, Win32xx::IDCANCEL);
    buttons->addWidget(whatsNew);
    buttons->addStretch(1);
    buttons->addWidget(download);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setMinimumWidth(380);
}

bool CUpdateDlg::OnInitDialog()
{
    m_banner.SetIcon(kUpdateBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Check for Updates"));
    m_banner.SetCaption(QStringLiteral("Found a new version of Quilldex."));
    m_text->setText(m_message);
    return CBannerDialog::OnInitDialog();
}

// Neither page button closes the dialog here, so both pages can be opened from it. Cancel's id has
// no branch and goes to the base class.
bool CUpdateDlg::OnCommand(int id, int code)
{
    if (id == kWhatsNewId) {
        Services::Frame().OpenUrl(HistoryPage());
        return true;
    }
    if (id == kDownloadId) {
        Services::Frame().OpenUrl(HomePage());
        return true;
    }
    return CBannerDialog::OnCommand(id, code);
}
