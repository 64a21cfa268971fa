// The project dialogs: checks of a new project, rename and remove.
#include "panels/Project/ProjectDialogs.h"

#include "controls/InputDialog.h"
#include "controls/filedialogs/FileDialog.h"
#include "core/language/LexerMap.h"
#include "platform/FileNameBytes.h"
#include "platform/MessageBox.h"
#include "platform/Win32xx/Resource.h"
#include "platform/Win32xx/WndBase.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kProjectIcon = 161;
constexpr int kManageIcon = 198;
constexpr int kRenameIcon = 165;
constexpr int kRemoveIcon = 266;
constexpr int kBannerIconPosition = CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter;

// Shows a notice over the owner and reports no answer back; the refusals in OnOK go through it.
void Tell(QWidget* owner, const QString& text)
{
    Platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = QStringLiteral("Quilldex");
    request.icon = Platform::MessageIcon::Information;
    Platform::ShowMessageBox(request);
}

} // namespace

// Builds the form and one checkable row per usable language. The controls have the dialog as
// parent, so Qt deletes them with it. The name starts filled in while no folder is set here, so a
// folder is still needed before OnOK accepts.
CProjectCreateDialog::CProjectCreateDialog(const std::vector<ProjectInfo>& existing, QWidget* parent)
    : CBannerDialog(kResourceId, parent), m_existing(existing), m_name(new QLineEdit(QStringLiteral("New Project"), this)),
      m_folder(new CPathLineEdit(this)), m_languages(new QTreeWidget(this))
{
    setWindowTitle(QStringLiteral("New Project"));
    Win32xx::SetDlgCtrlID(m_name, kNameId);
    Win32xx::SetDlgCtrlID(m_folder, kFolderId);
    Win32xx::SetDlgCtrlID(m_languages, kLanguagesId);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    Win32xx::SetDlgCtrlID(browse, kBrowseId);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = CFileDialog::BrowseForFolder(this, m_folder->Path());
        // An empty result leaves both the folder and the name as they were.
        if (!folder.isEmpty())
            SetFolder(folder);
    });
    m_languages->setHeaderLabels({QStringLiteral("Language"), QStringLiteral("Extension")});
    m_languages->setRootIsDecorated(false);
    // Entries without a positive lexer id or without a lexer name get no row, so they cannot be
    // chosen for a project.
    for (const auto& [name, lexer] : LexerMap) {
        if (lexer.lexerId <= 0 || lexer.name.isEmpty())
            continue;
        auto* row = new QTreeWidgetItem(m_languages, {lexer.description.isEmpty() ? name : lexer.description,
                                                      lexer.GetExtensions()});
        // The visible text may be the description, so the map's key is kept beside it; OnOK stores
        // this key and not what the row shows.
        row->setData(0, Qt::UserRole, name);
        row->setCheckState(0, Qt::Unchecked);
    }
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    folderRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Project Name:"), m_name);
    form->addRow(QStringLiteral("Code Directory:"), folderRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_languages);
    AddOkCancelRow(layout);
}

bool CProjectCreateDialog::OnInitDialog()
{
    m_banner.SetIcon(kProjectIcon, kBannerIconPosition, true);
    m_banner.SetTitle(QStringLiteral("New Project"));
    m_banner.SetCaption(QStringLiteral("Create a new project from an existing folder."));
    return CBannerDialog::OnInitDialog();
}

// Choosing a folder also replaces the project name, even one already typed: /home/me/app gives
// app. The root folder has no name of its own, so the field becomes empty and OnOK refuses until
// one is entered.
void CProjectCreateDialog::SetFolder(const QString& folder)
{
    m_folder->SetPath(folder);
    // The name is text to read: a folder name's bytes that are not UTF-8 show as escapes in it.
    m_name->setText(ShownFileName(QDir(folder).dirName()));
}

// Each refusal returns without ending the dialog, so the input stays for correction, and m_result
// is not touched until all checks have passed.
void CProjectCreateDialog::OnOK()
{
    const QString name = m_name->text();
    const QString folder = m_folder->Path();
    if (name.isEmpty() || folder.isEmpty()) {
        Tell(this, QStringLiteral("Project name or path cannot be empty!"));
        return;
    }
    // Both comparisons are exact, case included. The first project that matches in either way
    // decides the message: with A at /x and B at /y saved, a new B at /x is refused for its
    // directory, because A is met first.
    for (const ProjectInfo& project : m_existing) {
        if (project.name == name) {
            Tell(this, QStringLiteral("The project name has been existed!"));
            return;
        }
        if (project.path == folder) {
            Tell(this, QStringLiteral("The project of this directory has been existed with name \"") + project.name +
                           QStringLiteral("\" !"));
            return;
        }
    }
    // Starting from a fresh value leaves the list of lexers empty before the loop appends to it.
    // With no language ticked it stays empty, and the project is still accepted.
    m_result = ProjectInfo();
    m_result.name = name;
    m_result.path = folder;
    for (int i = 0; i < m_languages->topLevelItemCount(); ++i)
        if (m_languages->topLevelItem(i)->checkState(0) == Qt::Checked)
            m_result.lexers << m_languages->topLevelItem(i)->data(0, Qt::UserRole).toString();
    // Comes last, so the result is complete by the time the dialog ends with IDOK.
    EndDialog(Win32xx::IDOK);
}

// Row i of the list stands for m_projects[i], and the other methods index both with the same
// number. Anything that sorts, filters or inserts must change the two together. Renames and
// removals are applied to m_projects at once; there is no step here that takes them back.
CProjectManageDialog::CProjectManageDialog(std::vector<ProjectInfo>& projects, QWidget* parent)
    : CBannerDialog(kResourceId, parent), m_projects(projects), m_list(new QListWidget(this)), m_folderLine(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Manage Projects"));
    Win32xx::SetDlgCtrlID(m_list, kListId);
    Win32xx::SetDlgCtrlID(m_folderLine, kFolderId);
    m_folderLine->setReadOnly(true);
    for (const ProjectInfo& project : m_projects)
        m_list->addItem(project.name);
    m_list->setCurrentRow(m_projects.empty() ? -1 : 0);
    auto* rename = new QPushButton(QStringLiteral("Rename..."), this);
    auto* remove = new QPushButton(QStringLiteral("Remove"), this);
    rename->setIcon(Win32xx::LoadIconResource(kRenameIcon));
    remove->setIcon(Win32xx::LoadIconResource(kRemoveIcon));
    Win32xx::SetDlgCtrlID(rename, kRenameId);
    Win32xx::SetDlgCtrlID(remove, kRemoveId);
    connect(rename, &QPushButton::clicked, this, &CProjectManageDialog::Rename);
    connect(remove, &QPushButton::clicked, this, &CProjectManageDialog::Remove);
    connect(m_list, &QListWidget::currentRowChanged, this, &CProjectManageDialog::ShowFolder);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    Win32xx::SetDlgCtrlID(ok, Win32xx::IDOK);
    ok->setDefault(true);
    auto* side = new QVBoxLayout;
    side->addWidget(rename);
    side->addWidget(remove);
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(m_list);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Project List:"), this));
    layout->addLayout(row);
    layout->addWidget(m_folderLine);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // The first row was selected before the signal was connected, so the folder line has to be
    // filled by hand once.
    ShowFolder();
}

bool CProjectManageDialog::OnInitDialog()
{
    m_banner.SetIcon(kManageIcon, kBannerIconPosition, true);
    m_banner.SetTitle(QStringLiteral("Manage Projects"));
    m_banner.SetCaption(QStringLiteral("You can manage the saved projects here"));
    return CBannerDialog::OnInitDialog();
}

// Asks the list for its row instead of taking the signal's argument, so it can also be called
// directly. The range check clears the line when nothing is selected, and covers the moment in
// Remove when the list still has one row more than m_projects.
void CProjectManageDialog::ShowFolder()
{
    const int row = m_list->currentRow();
    m_folderLine->setText(row >= 0 && row < static_cast<int>(m_projects.size())
                              ? ShownFileName(m_projects[static_cast<std::size_t>(row)].path) : QString());
}

void CProjectManageDialog::Remove()
{
    // The button stays enabled with an empty list, where the current row is -1, so the row is
    // checked before it is used as an index.
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_projects.size()))
        return;
    Platform::MessageBoxRequest request;
    request.owner = this;
    request.text = QStringLiteral("Do you want to delete this project?");
    request.caption = QStringLiteral("Quilldex");
    request.icon = Platform::MessageIcon::Information;
    request.buttons = Platform::MessageButtons::YesNo;
    // Any answer other than Yes leaves the project in place.
    if (Platform::ShowMessageBox(request) != Platform::IdYes)
        return;
    m_projects.erase(m_projects.begin() + row);
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete m_list->takeItem(row);
    // The project that moves up into the gap is selected, or else the first one. Of three rows,
    // removing row 1 selects row 1 again, removing row 2 selects row 0, and removing a sole row
    // gives -1.
    m_list->setCurrentRow(row < m_list->count() ? row : (m_list->count() > 0 ? 0 : -1));
    // The selection may have moved while the two lists were out of step, and setting the same row
    // again sends no signal, so the line is refreshed explicitly.
    ShowFolder();
}

void CProjectManageDialog::Rename()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_projects.size()))
        return;
    // This reference and the row are used again after the input dialog closes, so m_projects must
    // not grow, shrink or be reordered while it is open.
    ProjectInfo& project = m_projects[static_cast<std::size_t>(row)];
    CInputDialog dialog(QStringLiteral("Rename Project"), QStringLiteral("Please enter a new project name:"),
                        project.name, false, CInputDialog::kResourceId, this);
    if (dialog.DoModal(this) != Win32xx::IDOK)
        return;
    const QString name = dialog.GetInputText();
    // The stored name and the visible row are changed together; the folder and the position stay
    // the same, so the folder line needs no refresh.
    project.name = name;
    m_list->item(row)->setText(name);
}
