// The Project panel: loading a project, its explorer, file list and symbols.
#include "panels/Project/ProjectDocker.h"

#include "controls/ContextMenu.h"
#include "controls/ProgressDlg.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/document/Document.h"
#include "core/util/DirectoryWalk.h"
#include "core/util/FilterMatch.h"
#include "panels/FileExplorer/ExplorerFileListView.h"
#include "panels/Project/ProjectDialogs.h"
#include "panels/Project/ProjectExplorerDlg.h"
#include "panels/Tags/TagKinds.h"
#include "panels/Tags/TagsManager.h"
#include "platform/Win32xx/ToolBar.h"
#include "platform/Win32xx/WndBase.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Drives the Project panel: a toolbar over a stack of two pages, the explorer and the symbols
// list. A load gathers tags and the folder's files into a ProjectLoad, and only after the progress
// dialog ends uncancelled do they replace the current project, the shared tag manager's snapshot
// and the file list. A pick from the menu loads at once, while a tag run asks for its load by a
// posted notification that arrives in OnPanelNotify. The symbols model keeps its own reference to
// a tag index, so Reload has to follow a swap of the tags.
enum ProjectViewIndex { ViewExplorer = 0, ViewSymbols = 1 };

struct ProjectButton {
    int id;
    const char* tip;
    bool enabled;
};

// Rows with id 0 carry no text and stand between groups of buttons. The buttons that start
// disabled need a loaded project, and LoadProject enables them by id, so a new button of that sort
// must be added to its list too.
const ProjectButton kProjectButtons[] = {
    {CommandId::ProjectLoadOrCreate, "Load/Create a Project", true},
    {0, "", true},
    {CommandId::ProjectFileExplorer, "File Explorer", false},
    {CommandId::ProjectFileList, "File List", false},
    {CommandId::ProjectSymbols, "Project Symbols", false},
    {0, "", true},
    {CommandId::ProjectLocateFile, "Locate File", false},
    {CommandId::ProjectExplorerLayout, "Explorer Layout", true},
    {CommandId::ProjectUpdate, "Update Current Project", false},
};

// What a load produces on its worker, swapped in on the UI thread when it was not cancelled.
struct ProjectLoad {
    TagSnapshot tags;
    QStringList files;
};

} // namespace

int ProjectTagsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_visible.size());
}

QVariant ProjectTagsModel::data(const QModelIndex& index, int role) const
{
    // Before the first SetFilter there are no visible rows, so this also keeps the still null
    // m_tags from being used.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // A row is a position in m_visible, not a tag number: when tags 2, 5 and 9 pass the filter,
    // row 1 shows tag 5.
    const std::size_t tag = m_visible[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(m_tags->Name(tag));
    if (role == Qt::ToolTipRole)
        return m_tags->File(tag) + u':' + QString::number(m_tags->Line(tag));
    if (role == Qt::DecorationRole)
        return TagKindIcon(m_tags->KindImage(tag));
    return {};
}

void ProjectTagsModel::SetFilter(const QString& filter)
{
    beginResetModel();
    // The numbers in m_visible fit only the index they were made from, so both are replaced inside
    // one reset. The shared pointer keeps that index alive when the manager takes newer tags.
    m_tags = ProjectTagsManager().SharedTags();
    m_visible.clear();
    for (std::size_t i = 0; i < m_tags->Size(); ++i)
        if (filter.isEmpty() || MatchFilter(QString::fromUtf8(m_tags->Name(i)), filter))
            m_visible.push_back(i);
    endResetModel();
}

bool ProjectTagsModel::TagAt(int row, TagInfo& info) const
{
    // A view without a current row passes -1, which ends here.
    if (row < 0 || row >= rowCount())
        return false;
    // What the index holds: the tags file is not read for a jump.
    const std::size_t tag = m_visible[static_cast<std::size_t>(row)];
    // Clears what the caller's record held before; only file, line and offset are filled in.
    info = TagInfo();
    info.file = m_tags->File(tag);
    info.line = m_tags->Line(tag);
    info.offset = m_tags->Offset(tag);
    return true;
}

CProjectTagsDlg::CProjectTagsDlg(QWidget* parent)
    : QWidget(parent), m_filter(new QLineEdit(this)), m_list(new QListView(this)), m_model(new ProjectTagsModel(this))
{
    Win32xx::SetDlgCtrlID(m_filter, kFilterId);
    Win32xx::SetDlgCtrlID(m_list, kListId);
    m_filter->setClearButtonEnabled(true);
    // The same limit as the cut in OnFilterChanged.
    m_filter->setMaxLength(127);
    m_list->setModel(m_model);
    // Lets the view measure one row for all, which matters with the long lists a project's tags
    // can give.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    connect(m_filter, &QLineEdit::textChanged, this, &CProjectTagsDlg::OnFilterChanged);
    // The jump comes before the clearing: clear() fires textChanged, which rebuilds the rows and
    // makes row 0 current, so the chosen row would be lost.
    connect(m_filter, &QLineEdit::returnPressed, this, [this] {
        GoToRow(m_list->currentIndex().row());
        m_filter->clear();
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { GoToRow(index.row()); });
}

void CProjectTagsDlg::Reload()
{
    // Filters by the remembered text even though it is unchanged, because the tags behind it may
    // be new; OnFilterChanged would return early here.
    m_model->SetFilter(m_filterText);
}

void CProjectTagsDlg::OnFilterChanged()
{
    const QString text = m_filter->text().left(127);
    if (text == m_filterText)
        return;
    m_filterText = text;
    m_model->SetFilter(text);
    // The reset dropped the current row. Taking the first match lets Return open it at once; with
    // no match the index is invalid and GoToRow gets -1, which TagAt refuses.
    m_list->setCurrentIndex(m_model->index(0, 0));
}

void CProjectTagsDlg::GoToRow(int row)
{
    TagInfo info;
    if (m_model->TagAt(row, info))
        Services::Frame().OpenFile(info.file, CmdLinePos{std::max(info.line, 1), -1});
}

CProjectDockContainer::CProjectDockContainer()
    : m_stack(new QStackedWidget), m_explorer(new CProjectExplorerDlg), m_symbols(new CProjectTagsDlg)
{
    const QString caption = QStringLiteral("Project");
    SetTabText(caption);
    SetDockCaption(caption);
    SetTabIcon(kTabIcon);
    // The order of the pages must match ProjectViewIndex: explorer 0, symbols 1.
    m_stack->addWidget(m_explorer);
    m_stack->addWidget(m_symbols);
    SetView(m_stack);
}

void CProjectDockContainer::SetupToolBar()
{
    // The explorer sets the view buttons itself when its list mode changes, so it needs the
    // toolbar.
    m_explorer->SetProjectToolBar(&GetToolBar());
    GetToolBar().SetBitmap(1036);
    for (const ProjectButton& button : kProjectButtons) {
        QAction* action = GetToolBar().AddButton(button.id, button.enabled);
        if (button.id != 0) {
            action->setText(QString::fromUtf8(button.tip));
            action->setToolTip(QString::fromUtf8(button.tip));
        }
    }
    // The arrow arrives as TBN_DROPDOWN in CProjectDocker::OnNotify, a plain click as a command in
    // OnCommand; both end in ShowProjectMenu.
    GetToolBar().SetButtonStyle(CommandId::ProjectLoadOrCreate, Win32xx::BTNS_DROPDOWN);
    GetToolBar().CheckButton(CommandId::ProjectExplorerLayout, Settings->projectExplorer.isLeftRight);
}

void CProjectDockContainer::EnableButton(int id, bool enable)
{
    GetToolBar().EnableButton(id, enable);
}

// Sets the buttons for one of the two stack pages. The file list is no page of its own but a mode
// of the explorer, so its button is cleared here and checked only by the explorer's ShowAllFiles.
void CProjectDockContainer::CheckViewButtons(int shown)
{
    GetToolBar().CheckButton(CommandId::ProjectFileExplorer, shown == ViewExplorer);
    GetToolBar().CheckButton(CommandId::ProjectFileList, false);
    GetToolBar().CheckButton(CommandId::ProjectSymbols, shown == ViewSymbols);
    GetToolBar().EnableButton(CommandId::ProjectExplorerLayout, shown != ViewSymbols);
}

bool CProjectDockContainer::OnCommand(int id, int)
{
    switch (id) {
    case CommandId::ProjectLoadOrCreate:
        ShowProjectMenu();
        break;
    case CommandId::ProjectFileExplorer:
        ShowExplorerView();
        break;
    case CommandId::ProjectFileList:
        ShowFileListView();
        break;
    case CommandId::ProjectSymbols:
        ShowSymbolsView();
        break;
    case CommandId::ProjectLocateFile:
        // Brings the explorer page forward and ends a recursive listing before the file is looked
        // up in it.
        ShowExplorerView();
        m_explorer->LocateActiveFile();
        break;
    case CommandId::ProjectExplorerLayout:
        Settings->projectExplorer.isLeftRight = !Settings->projectExplorer.isLeftRight;
        m_explorer->RecalcLayout();
        // The button is set from the stored setting, so the two cannot drift apart.
        GetToolBar().CheckButton(CommandId::ProjectExplorerLayout, Settings->projectExplorer.isLeftRight);
        break;
    case CommandId::ProjectUpdate:
        if (ProjectRef project = CurrentProject()) {
            // GenerateTags returns only after its modal dialogs, and the disabled button keeps a
            // second run from starting meanwhile.
            EnableButton(CommandId::ProjectUpdate, false);
            GenerateTags(project, false, true, this);
            EnableButton(CommandId::ProjectUpdate, true);
        }
        break;
    default:
        break;
    }
    return true;
}

// Builds the menu from the settings and acts on the chosen number: 1 is new, 2 is manage, and
// project i has 4 + i. With three projects the numbers are 4, 5 and 6, and choosing 5 picks index
// 1.
void CProjectDockContainer::ShowProjectMenu()
{
    CContextMenu& menu = SharedContextMenu();
    menu.NumberItemsLocally();
    menu.AppendItem({1, QStringLiteral("New Project..."), 317});
    const std::vector<ProjectInfo>& projects = Settings->projects;
    if (!projects.empty()) {
        menu.AppendItem({2, QStringLiteral("Manage Projects..."), 198});
        menu.AppendItem({0, QString()});
    }
    for (std::size_t i = 0; i < projects.size(); ++i)
        menu.AppendItem({4 + static_cast<int>(i), projects[i].name, 133});
    QWidget* button = GetToolBar().GetButtonWidget(CommandId::ProjectLoadOrCreate);
    // Opens under the button, or at the mouse pointer when the toolbar has no widget for it.
    const QPoint at = button != nullptr ? button->mapToGlobal(button->rect().bottomLeft()) : QCursor::pos();
    const int chosen = menu.TrackPopup(at, true);
    if (chosen == 1) {
        NewProject();
    } else if (chosen == 2) {
        ManageProjects();
    } else if (chosen >= 4 && chosen - 4 < static_cast<int>(Settings->projects.size())) {
        const ProjectInfo& picked = Settings->projects[static_cast<std::size_t>(chosen - 4)];
        const ProjectRef current = CurrentProject();
        // Picking the project that is already loaded does nothing; the update button is the way to
        // load it again. Name and path decide, not the languages.
        if (current == nullptr || current->name != picked.name || current->path != picked.path)
            LoadProject(std::make_shared<const ProjectInfo>(picked));
    }
}

void CProjectDockContainer::NewProject()
{
    CProjectCreateDialog dialog(Settings->projects, this);
    if (dialog.DoModal(this) != Win32xx::IDOK)
        return;
    // The project is saved before the tag run, so it stays in the list when the run is cancelled
    // or the user declines to load it.
    Settings->projects.push_back(dialog.Result());
    GenerateTags(std::make_shared<const ProjectInfo>(dialog.Result()), true, false, this);
}

void CProjectDockContainer::ManageProjects()
{
    // The dialog edits the settings' list in place. The loaded project is a separate copy and does
    // not change with it.
    CProjectManageDialog dialog(Settings->projects, this);
    dialog.DoModal(this);
}

void CProjectDockContainer::LoadProject(const ProjectRef& project)
{
    if (project == nullptr)
        return;
    // Reads into a manager of its own, so the shared project tags stay usable and unchanged until
    // the load has succeeded.
    auto manager = std::make_shared<CTagsManager>(false);
    manager->tagsFilePath = ProjectTagsPath(*project);
    // Shared with the work routine, which fills it; this method reads it only after the dialog has
    // ended.
    auto result = std::make_shared<ProjectLoad>();
    auto* dialog = new CProgressDlg(CProgressDlg::kSingleBarDialog, this);
    dialog->SetMarquee(true);
    dialog->SetWorkRoutine([manager, result, project](const std::shared_ptr<ProgressOperation>& operation) {
        operation->SetTitle(QStringLiteral("Loading Project"));
        // One test serves both the tag reading and the directory walk, so Cancel takes effect in
        // either phase.
        const auto cancelled = [operation] { return operation->IsCancelled(); };
        result->tags = manager->ReadTags(cancelled, [operation](const QString& text) { operation->SetStatusText(text); });
        DirectoryWalkControl control;
        control.cancelled = cancelled;
        ReadDirectoryTree(project->path, QStringLiteral("*"), true, false, &result->files, &control);
        operation->Finish();
    });
    // Fetched before DoModal, so the outcome can be read afterwards without touching the dialog.
    const std::shared_ptr<ProgressOperation> operation = dialog->GetOperation();
    dialog->DoModal(this);
    // A cancelled load keeps the previous project and its lists.
    if (operation->WasCancelled())
        return;
    // Comes before the explorer calls below, because the explorer's GetCurrentFolder asks for the
    // current project.
    SetCurrentProject(project);
    ProjectTagsManager().tagsFilePath = manager->tagsFilePath;
    ProjectTagsManager().sourcePath = project->path;
    // Must precede Reload, whose model fetches the manager's shared index.
    ProjectTagsManager().Apply(std::move(result->tags));
    SetProjectFileList(std::move(result->files));
    m_symbols->Reload();
    for (int id : {CommandId::ProjectFileExplorer, CommandId::ProjectFileList, CommandId::ProjectSymbols, CommandId::ProjectLocateFile, CommandId::ProjectUpdate})
        EnableButton(id, true);
    ShowExplorerView();
    m_explorer->ShowProject(*project);
}

void CProjectDockContainer::ShowExplorerView()
{
    // A recursive listing is left over from the file list view; listing the selected folder
    // replaces it.
    if (m_explorer->List().IsRecursive())
        m_explorer->ListSelectedFolder();
    m_stack->setCurrentIndex(ViewExplorer);
    CheckViewButtons(ViewExplorer);
}

void CProjectDockContainer::ShowFileListView()
{
    // CheckViewButtons is not called, since ShowAllFiles sets the buttons and would otherwise find
    // the file list unchecked.
    m_stack->setCurrentIndex(ViewExplorer);
    m_explorer->ShowAllFiles();
}

void CProjectDockContainer::ShowSymbolsView()
{
    m_stack->setCurrentIndex(ViewSymbols);
    CheckViewButtons(ViewSymbols);
    m_symbols->FilterBox()->setFocus();
}

CProjectDocker::CProjectDocker()
{
    SetView(m_container);
    Create();
}

CProjectDocker::~CProjectDocker()
{
    // Without the panel no project is loaded: Go to Definition and completion use the document's tags again.
    SetCurrentProject(nullptr);
}

intptr_t CProjectDocker::OnNotify(quintptr wParam, Win32xx::NotifyHeader* header)
{
    // The code is tested before the cast, because only a drop-down notification is read as a
    // ToolBarNotify. Returning 1 marks it as handled.
    if (header != nullptr && header->code == Win32xx::TBN_DROPDOWN &&
        static_cast<const Win32xx::ToolBarNotify*>(header)->iItem == CommandId::ProjectLoadOrCreate) {
        m_container.ShowProjectMenu();
        return 1;
    }
    return CMyDocker::OnNotify(wParam, header);
}

void CProjectDocker::OnPanelNotify(const PanelNotification& record)
{
    // For a button, second is its id and a nonzero first enables it. For a load, second is the
    // ticket; one that is unknown or already taken gives null, which LoadProject ignores.
    if (record.code == NotifyEnableToolbarButton)
        m_container.EnableButton(static_cast<int>(record.second), record.first != 0);
    else if (record.code == NotifyLoadProject)
        m_container.LoadProject(TakePostedProject(record.second));
}

const PanelInfo& ProjectPanel::Info() const
{
    // Static, because callers get a reference. The two codes listed are the ones OnPanelNotify
    // handles.
    static const PanelInfo info{PanelProject, "Project", CommandId::ShowProject, Qt::LeftDockWidgetArea,
                                {NotifyLoadProject, NotifyEnableToolbarButton}};
    return info;
}

QDockWidget* ProjectPanel::CreateDocker()
{
    return new CProjectDocker;
}
