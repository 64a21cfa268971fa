// The "New Language" dialog.
#include "panels/CodeLibrary/NewLangFolderDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Offers the given language descriptions in a drop-down list and, on OK, keeps the chosen text and
// its index for the caller to read once the dialog has closed.
constexpr qsizetype kMaxChosenChars = 31;
} // namespace

CNewLangFolderDlg::CNewLangFolderDlg(QStringList descriptions, QWidget* parent)
    : CMyDialog(kResourceId, parent), m_descriptions(std::move(descriptions))
{
}

void CNewLangFolderDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("New Language"));
    auto* layout = new QVBoxLayout(this);
    m_languages = new QComboBox(this);
    Win32xx::SetDlgCtrlID(m_languages, kLanguagesId);
    auto* label = new QLabel(QStringLiteral("Available Languages:"), this);
    label->setBuddy(m_languages);
    layout->addWidget(label);
    layout->addWidget(m_languages);
    layout->addStretch(1);
    AddOkCancelRow(layout);
    setMinimumWidth(300);
}

bool CNewLangFolderDlg::OnInitDialog()
{
    m_languages->addItems(m_descriptions);
    // Index -1 leaves nothing selected, so OK on an empty list keeps an empty text and -1, the
    // same values as a cancelled dialog.
    m_languages->setCurrentIndex(m_descriptions.isEmpty() ? -1 : 0);
    m_languages->setFocus();
    return CMyDialog::OnInitDialog();
}

void CNewLangFolderDlg::OnOK()
{
    m_chosenIndex = m_languages->currentIndex();
    // Only the text is cut; the index still points at the full description.
    m_chosen = m_languages->currentText().left(kMaxChosenChars);
    EndDialog(Win32xx::IDOK);
}
