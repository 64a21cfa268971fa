// The exit confirmation dialog.
#include "frame/dialogs/SaveFileConfirmDlg.h"

#include "core/document/HeldDocument.h"
#include "frame/dialogs/UnsavedFilesList.h"

#include <QGuiApplication>
#include <algorithm>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Asks at exit which modified documents to save, and stays open until the save succeeds or the
// user decides otherwise. The documents are kept in holders, and each use starts from those still
// open, because one can be closed while the dialog is up. OK passes the checked documents to the
// save callback; if that fails, the list is rebuilt with the remaining checks and the dialog goes
// on. The caller reads the outcome from the proceed flag.
constexpr int kSaveNoneIcon = 279;
constexpr int kSelectAllIcon = 280;
constexpr int kSelectNoneIcon = 281;
constexpr int kBannerIcon = 294;
} // namespace

CSaveFileConfirmDlg::CSaveFileConfirmDlg(std::vector<CDocument*> documents, SaveDocuments save, QWidget* parent)
    : CBannerDialog(kResourceId, parent), m_save(std::move(save))
{
    for (CDocument* doc : documents)
        m_documents.push_back(std::make_unique<HeldDocument>(doc));
}

std::vector<CDocument*> CSaveFileConfirmDlg::OpenDocuments() const
{
    std::vector<CDocument*> open;
    for (const auto& held : m_documents) {
        if (held->Get() != nullptr)
            open.push_back(held->Get());
    }
    return open;
}

// Defined here because the header just declares HeldDocument, and destroying the unique_ptrs needs
// the complete type.
CSaveFileConfirmDlg::~CSaveFileConfirmDlg() = default;

void CSaveFileConfirmDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("Exit and Save Unsaved Files"));
    auto* layout = new QVBoxLayout(this);
    m_list = new CUnsavedFilesList(this);
    Win32xx::SetDlgCtrlID(m_list, kListId);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    const auto add = [this, buttons](int id, const char* text) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        Win32xx::SetDlgCtrlID(button, id);
        // An auto-default button would become the default when it gets the focus; turning this off
        // keeps Enter on Save.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    add(kSelectAllId, "Select All");
    add(kSelectNoneId, "Select None");
    buttons->addStretch(1);
    add(Win32xx::IDOK, "Save")->setDefault(true);
    add(kSaveNoneId, "Save None");
    add(Win32xx::IDCANCEL, "Cancel Exit");
    layout->addLayout(buttons);
    resize(520, 320);
}

bool CSaveFileConfirmDlg::OnInitDialog()
{
    // Set before any button can be pressed. Save None ends the dialog without touching the flag,
    // so the exit goes ahead; Cancel is what sets it back to 0.
    m_proceed = 1;
    const std::pair<CIconButton*, std::pair<int, int>> icons[] = {{&m_selectAll, {kSelectAllId, kSelectAllIcon}},
                                                                  {&m_selectNone, {kSelectNoneId, kSelectNoneIcon}},
                                                                  {&m_saveNone, {kSaveNoneId, kSaveNoneIcon}}};
    for (const auto& [button, ids] : icons) {
        if (button->AttachDlgItem(ids.first, this))
            button->SetIcon(ids.second);
    }
    m_banner.SetIcon(kBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Exit Confirmation"));
    m_banner.SetCaption(QStringLiteral("Please select which modified files you want to save."));
    m_list->SetupColumns();
    m_list->FillModifiedDocuments(OpenDocuments());
    // Centres the dialog on the part of the primary screen that panels and taskbars leave free.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    return CBannerDialog::OnInitDialog();
}

bool CSaveFileConfirmDlg::OnCommand(int id, int code)
{
    switch (id) {
    case kSelectNoneId:
        m_list->SetAllChecks(false);
        return true;
    case kSelectAllId:
        m_list->SetAllChecks(true);
        return true;
    case kSaveNoneId:
        // Closes without calling the save callback, whatever is checked.
        EndDialog(kSaveNoneId);
        return true;
    default:
        return CBannerDialog::OnCommand(id, code);
    }
}

void CSaveFileConfirmDlg::ListAgain(const std::vector<CDocument*>& checked)
{
    m_list->FillModifiedDocuments(OpenDocuments());
    // Filling the list makes new rows, so the checks are restored by comparing document pointers.
    // A checked document that has dropped out of the list is simply passed over.
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        m_list->SetCheck(row, std::find(checked.begin(), checked.end(), m_list->DocumentAt(row)) != checked.end());
}

void CSaveFileConfirmDlg::OnOK()
{
    // A row's document is only compared with those still open, never reached through the row.
    const std::vector<CDocument*> open = OpenDocuments();
    std::vector<CDocument*> checked;
    for (CDocument* doc : m_list->CheckedDocuments()) {
        if (std::find(open.begin(), open.end(), doc) != open.end())
            checked.push_back(doc);
    }
    // Save was chosen for the files the list named: one renamed on its site meanwhile is shown as it is
    // now, and Save is asked for again.
    if (!m_list->RowsNameTheirFiles(checked)) {
        ListAgain(checked);
        return;
    }
    // With nothing checked no save is attempted and the exit may go on.
    if (!checked.empty() && m_save && !m_save(checked)) {
        // A document that was not saved would be lost on exit: the dialog stays, listing what is still modified.
        ListAgain(checked);
        return;
    }
    m_proceed = 1;
    EndDialog(Win32xx::IDOK);
}

void CSaveFileConfirmDlg::OnCancel()
{
    // Overrides the 1 from OnInitDialog, which would otherwise let the program exit after a
    // cancel.
    m_proceed = 0;
    EndDialog(Win32xx::IDCANCEL);
}
