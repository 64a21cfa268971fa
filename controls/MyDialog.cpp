// The base of the program's dialogs.
#include "controls/MyDialog.h"

#include "platform/Win32xx/Resource.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPushButton>

namespace {
constexpr int kProgramIcon = 41;
constexpr int kOkIcon = 265;
constexpr int kCancelIcon = 266;
} // namespace

CMyDialog::CMyDialog(int resourceId, QWidget* parent) : CDialog(resourceId, parent)
{
    // The three buttons are members of every dialog, whether or not it has a matching control, so
    // they start hidden.
    m_okButton.hide();
    m_cancelButton.hide();
    m_thirdButton.hide();
}

// Looks up each control by its id and skips a missing one before trying to attach, so a dialog
// without a third button is fine. The controls must exist by now. The base's initialisation runs
// last and finds the buttons attached.
bool CMyDialog::OnInitDialog()
{
    setWindowIcon(Win32xx::LoadIconResource(kProgramIcon));
    if (GetDlgItem(Win32xx::IDOK) != nullptr && m_okButton.AttachDlgItem(Win32xx::IDOK, this))
        m_okButton.SetIcon(kOkIcon);
    if (GetDlgItem(Win32xx::IDCANCEL) != nullptr && m_cancelButton.AttachDlgItem(Win32xx::IDCANCEL, this))
        m_cancelButton.SetIcon(kCancelIcon);
    if (GetDlgItem(kThirdButtonId) != nullptr && m_thirdButton.AttachDlgItem(kThirdButtonId, this))
        m_thirdButton.SetIcon(kOkIcon);
    return CDialog::OnInitDialog();
}

// OnInitDialog finds these buttons by the ids set here, so the row has to be built before it runs
// for them to get their icons.
void CMyDialog::AddOkCancelRow(QWidget* dialog, QBoxLayout* layout)
{
    auto* line = new QFrame(dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    Win32xx::SetDlgCtrlID(ok, Win32xx::IDOK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    Win32xx::SetDlgCtrlID(cancel, Win32xx::IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}
