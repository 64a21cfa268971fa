// The Find In Directory page.
#include "editing/find/TextFindInDirDlg.h"

#include "controls/filedialogs/FileDialog.h"
#include "core/document/Document.h"
#include "core/language/LexerMap.h"
#include "core/search/FindOptions.h"
#include "core/services/IMainFrame.h"
#include "core/services/LoadedProject.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "core/util/FilterMatch.h"
#include "editing/find/FolderSearchRun.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {
constexpr int kFindInDirIcon = 170;
} // namespace

CTextFindInDirDlg::CTextFindInDirDlg(bool docked, QWidget* parent) : CTextFindReplaceDlg(kResourceId, docked, parent) {}

void CTextFindInDirDlg::AddPageRows(QGridLayout& grid, int& row)
{
    // AddComboRow advances row, so the folder, the file type and the check boxes below each get a
    // row of their own.
    m_folderCombo = AddComboRow(grid, row, QStringLiteral("Directory:"), IdFolderCombo, CMyComboBox::FolderCompletion,
                                IdBrowse, QStringLiteral("..."));
    m_filterCombo = AddComboRow(grid, row, QStringLiteral("File Type:"), IdFilterCombo, CMyComboBox::HistoryCompletion,
                                IdFilterMenu, QStringLiteral("=>"));
    m_folderCombo->SetHistory(&Settings->searchHistory.dirs);
    m_filterCombo->SetHistory(&Settings->searchHistory.filters);

    const std::pair<int, const char*> boxes[] = {
        {IdIncludeSubDirs, "Include Sub Directories"}, {IdCurrentFileDir, "Current File Directory"}, {IdProjectDir, "Project Directory"}};
    auto* line = new QVBoxLayout;
    for (const auto& [id, text] : boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        Win32xx::SetDlgCtrlID(box, id);
        line->addWidget(box);
    }
    grid.addLayout(line, row++, 0, 1, 3);
}

// CreateControls has already added Next and Previous when it calls this, which is why they can be
// looked up and hidden here.
void CTextFindInDirDlg::AddPageButtons(QVBoxLayout& column)
{
    // Enter in the page's fields lists, as its List All does.
    AddButton(column, IdListAll, QStringLiteral("List All"), 271)->setDefault(true);
    // A folder search lists; Next and Previous have nothing to move through.
    if (QWidget* next = GetDlgItem(IdNext))
        next->hide();
    if (QWidget* previous = GetDlgItem(IdPrevious))
        previous->hide();
}

bool CTextFindInDirDlg::OnInitDialog()
{
    SetPageBanner(QStringLiteral("Find in Folder"), kFindInDirIcon, QStringLiteral("Find in Folder"),
                  QStringLiteral("Search a word in some specified files of the specified folder."));
    return CTextFindReplaceDlg::OnInitDialog();
}

void CTextFindInDirDlg::UpdateControls()
{
    CTextFindReplaceDlg::UpdateControls();
    const FindOptions& o = GlobalFindOptions;
    SetChecked(IdIncludeSubDirs, o.includeSubFolders);
    // These two boxes are shortcuts that fill in the directory, not stored options, so they start
    // cleared each time the page is refreshed.
    SetChecked(IdCurrentFileDir, false);
    SetChecked(IdProjectDir, false);
    m_folderCombo->ReloadHistory();
    m_filterCombo->ReloadHistory();
    if (!o.folder.isEmpty())
        m_folderCombo->SetPath(o.folder);
    // A stored filter wins. Without one, text already in the box stays, and "*.*" is filled in
    // only when the box is empty too, since StartSearch refuses an empty filter.
    if (!o.fileFilter.isEmpty())
        m_filterCombo->setEditText(o.fileFilter);
    else if (m_filterCombo->currentText().isEmpty())
        m_filterCombo->setEditText(QStringLiteral("*.*"));
    m_findCombo->setFocus();
}

QStringList CTextFindInDirDlg::FilterMenuItems()
{
    // This entry must stay first: ShowFilterMenu puts its separator after index 0 to set it apart
    // from the languages.
    QStringList items{QStringLiteral("All Types(*.*)")};
    QStringList languages;
    GetLexerDisplayNames(languages);
    items += languages;
    return items;
}

void CTextFindInDirDlg::ShowFilterMenu()
{
    QWidget* button = GetDlgItem(IdFilterMenu);
    if (button == nullptr)
        return;
    QMenu menu(this);
    const QStringList items = FilterMenuItems();
    for (qsizetype i = 0; i < items.size(); ++i) {
        menu.addAction(items[i]);
        if (i == 0)
            menu.addSeparator();
    }
    // The menu opens at the button's lower left corner and blocks until it closes. A null result
    // means that it was dismissed, and the filter is left as it was.
    const QAction* chosen = menu.exec(button->mapToGlobal(QPoint(0, button->height())));
    if (chosen == nullptr)
        return;
    // The action belongs to the local menu, so its text has to be read before this method returns.
    m_filterCombo->setEditText(ExtractFilterSpec(chosen->text()));
    m_filterCombo->setFocus();
    if (m_filterCombo->lineEdit() != nullptr)
        m_filterCombo->lineEdit()->selectAll();
}

bool CTextFindInDirDlg::OnCommand(int id, int code)
{
    switch (id) {
    case IdListAll:
        StartSearch();
        return true;
    case IdBrowse: {
        // Browsing starts at the folder in GlobalFindOptions, which StartSearch writes, so a path
        // only typed into the box is not the starting point. An empty result leaves the box
        // unchanged.
        const QString folder = CFileDialog::BrowseForFolder(this, GlobalFindOptions.folder);
        if (!folder.isEmpty())
            m_folderCombo->SetPath(folder);
        return true;
    }
    case IdFilterMenu:
        ShowFilterMenu();
        return true;
    case IdIncludeSubDirs:
        // Stored at once, which is why StartSearch does not read this box.
        GlobalFindOptions.includeSubFolders = IsChecked(id);
        return true;
    case IdCurrentFileDir:
        // Check boxes do not exclude each other by themselves, so each of this pair clears the
        // other. With no active document, or an untitled one, the directory box keeps its path.
        // Unchecking does not bring the earlier path back.
        if (IsChecked(id)) {
            SetChecked(IdProjectDir, false);
            CTextEditView* view = Services::Frame().GetActiveTextView();
            if (view != nullptr && view->GetDocument() != nullptr && !view->GetDocument()->IsUntitled())
                m_folderCombo->SetPath(view->GetDocument()->GetDirectory());
        }
        return true;
    case IdProjectDir:
        if (IsChecked(id)) {
            SetChecked(IdCurrentFileDir, false);
            const QString folder = LoadedProject::Folder();
            if (!folder.isEmpty())
                m_folderCombo->SetPath(folder);
        }
        return true;
    default:
        return CTextFindReplaceDlg::OnCommand(id, code);
    }
}

int CTextFindInDirDlg::StartSearch()
{
    FindOptions& o = GlobalFindOptions;
    // When the page is hidden its fields are not read, and the search runs on GlobalFindOptions as
    // they stand.
    if (isVisible()) {
        ReadFindText();
        o.folder = m_folderCombo->Path();
        o.fileFilter = m_filterCombo->currentText();
        // This check comes before the histories are touched and the page is hidden, so a visible
        // page stays open for the missing field. The find text, folder and filter read above are
        // already stored by then.
        if (o.folder.isEmpty() || o.fileFilter.isEmpty())
            return 0;
        m_folderCombo->AddHistoryItem(o.folder, 0);
        m_filterCombo->AddHistoryItem(o.fileFilter, 0);
        m_folderCombo->SyncHistory();
        m_filterCombo->SyncHistory();
    }
    HideUnlessDocked();
    return RunFolderSearch(o);
}
