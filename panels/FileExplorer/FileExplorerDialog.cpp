// The File Explorer's view and its commands.
#include "panels/FileExplorer/FileExplorerDialog.h"

#include "controls/ContextMenu.h"
#include "controls/FileExplorerFilterCombo.h"
#include "controls/ProgressDlg.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsExplorer.h"
#include "core/util/AppGlobals.h"
#include "core/util/DirectoryWalk.h"
#include "core/util/FilterMatch.h"
#include "core/util/Log.h"
#include "panels/Favourites/FavouritesMenu.h"
#include "panels/FileExplorer/ExplorerFileListModel.h"
#include "panels/FileExplorer/ExplorerFileListView.h"
#include "panels/FileExplorer/FileExplorerTreeView.h"
#include "panels/FileExplorer/FolderScan.h"
#include "platform/FileNameBytes.h"
#include "platform/FolderWatch.h"
#include "platform/PathStatus.h"
#include "platform/Win32xx/ToolBar.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

// Joins a folder tree, a file list and a filter box into one panel. A selection in the tree calls
// ListSelectedFolder, which records the folder being left in the history and has the list show the
// new one. Commands that go to a folder call SelectPath on the tree and leave the listing to that
// selection, which may come later because the tree reads folders on workers. While the panel is
// shown, a folder watch and two timers keep list and icons current; while hidden, it holds a stamp
// of the folder to compare when shown again.
constexpr int kMinPane = 30;
constexpr int kIconTimerMs = 500;
// How long the shown folder stays quiet before a change on disk lists it again.
constexpr int kFolderChangeMs = 200;

} // namespace

// The upper bound leaves 30 pixels for the other pane: size 500 in an extent of 300 gives 270,
// size 10 gives 30. In an extent under 60 the bound itself is raised to 30, so the range never
// turns upside down and the result is 30.
int ClampSplitSize(int size, int extent)
{
    return qBound(kMinPane, size, qMax(kMinPane, extent - kMinPane));
}

CFileExplorerDialog::CFileExplorerDialog(ExplorerLayout& layout, ExplorerHost host, QWidget* parent, Start start)
    : QWidget(parent), m_layout(layout), m_host(std::move(host)), m_splitter(new QSplitter(this)),
      m_tree(new CFileExplorerTreeView(this)), m_listPane(new QWidget), m_listLayout(new QVBoxLayout(m_listPane)),
      m_list(new CExplorerFileListView(this)), m_combo(new CFileExplorerFilterCombo(this)),
      m_mainLayout(new QVBoxLayout(this)), m_iconTimer(new QTimer(this)), m_folderWatch(new Platform::FolderWatch(this)),
      m_folderChanged(new QTimer(this))
{
    m_combo->Create(this);
    m_combo->setEditable(true);
    m_tree->Create(this);
    m_list->Create(this);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(3);
    m_listLayout->addWidget(m_list);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(3);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_listPane);
    m_splitter->setChildrenCollapsible(false);
    // The panes' least size is the drag bar's bound, whatever their contents ask for: the splitter never
    // gives a pane more than the panel has, so neither is pushed out of view.
    m_tree->setMinimumSize(kMinPane, kMinPane);
    m_listPane->setMinimumSize(kMinPane, kMinPane);
    m_splitter->setOpaqueResize(false);  // a rubber-band line while dragging
    m_splitter->setHandleWidth(3);
    // A resize goes to the list: the tree keeps the split size.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_mainLayout->addWidget(m_splitter, 1);
    connect(m_combo, &CFileExplorerFilterCombo::FilterChosen, this, [this] {
        QString text;
        if (m_combo->GetSelectedFilter(text))
            SetFilter(text);
    });
    // The position is the first pane's size, the tree's. m_layout is a reference, so the drag is
    // written straight into the caller's layout. ApplySplitSize does not come through here, since
    // setSizes emits no splitterMoved.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this](int position) {
        const int extent = m_splitter->orientation() == Qt::Vertical ? m_splitter->height() : m_splitter->width();
        m_layout.splitSize = ClampSplitSize(position, extent);
    });
    RecalcLayout();
    // A hidden explorer shows nothing: its icons are brought up to date at the first tick once shown.
    connect(m_iconTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            RefreshIcons();
    });
    m_iconTimer->setInterval(kIconTimerMs);
    m_folderChanged->setSingleShot(true);
    m_folderChanged->setInterval(kFolderChangeMs);
    // Starting a running timer starts its wait afresh: changes at 0, 150 and 300 ms end in one
    // listing at 500 ms.
    connect(m_folderWatch, &Platform::FolderWatch::Changed, m_folderChanged, qOverload<>(&QTimer::start));
    // Listing during a load would pile up, so the timer waits another round instead. A recursive
    // list is left alone: building it again means a walk of the whole tree behind a progress
    // dialog.
    connect(m_folderChanged, &QTimer::timeout, this, [this] {
        if (m_list->IsLoading())
            m_folderChanged->start();  // after the listing under way
        else if (!m_list->IsRecursive())
            m_list->ListFolder(m_currentFolder);
    });
    if (start == Start::Empty) {
        m_currentFolder.clear();
        return;
    }
    m_tree->LoadDrives(true);
    // Set before SelectPath, because the selection may arrive long after this constructor has
    // returned, and ListSelectedFolder compares against it then. If the home folder cannot be
    // opened it is cleared, or the history would wait for a folder that never comes.
    m_startFolder = WithSlash(QDir::homePath());
    if (m_tree->SelectPath(m_startFolder) == 0)
        m_startFolder.clear();
    m_history.clear();
}

CFileExplorerDialog::~CFileExplorerDialog() = default;

// Brings the new toolbar to the present state at once: changes made while there was no toolbar
// reached no button.
void CFileExplorerDialog::SetToolBar(Win32xx::CToolBar* toolBar)
{
    m_toolBar = toolBar;
    EnableButton(CommandId::ExplorerBackward, !m_history.isEmpty() && m_historyIndex >= 0);
    CheckButton(CommandId::ExplorerPanelLayout, m_layout.isLeftRight);
    CheckButton(CommandId::ExplorerShowHiddenFiles, m_showHidden);
    CheckButton(CommandId::ExplorerListRecursive, m_list->IsRecursive());
}

void CFileExplorerDialog::CheckButton(int id, bool check)
{
    if (m_toolBar != nullptr)
        m_toolBar->CheckButton(id, check);
}

void CFileExplorerDialog::EnableButton(int id, bool enable)
{
    if (m_toolBar != nullptr)
        m_toolBar->EnableButton(id, enable);
}

void CFileExplorerDialog::ResetListModeButtons()
{
    CheckButton(CommandId::ExplorerListRecursive, false);
}

bool CFileExplorerDialog::OnCommand(int id)
{
    switch (id) {
    case CommandId::ExplorerListRecursive:
        // The flag is turned first, since both the branch and the listing it starts go by it.
        m_list->SetRecursive(!m_list->IsRecursive());
        if (m_list->IsRecursive())
            StartRecursiveList();
        else
            ListSelectedFolder();
        // Read from the list again rather than remembered, as ListSelectedFolder may have reset
        // the mode on its way.
        CheckButton(id, m_list->IsRecursive());
        return true;
    case CommandId::ExplorerLocateFile:
        LocateActiveFile();
        return true;
    case CommandId::ExplorerUserFolder:
        AddToHistory(m_currentFolder);
        m_tree->SelectPath(WithSlash(QDir::homePath()));
        return true;
    case CommandId::ExplorerBackward:
        Backward();
        return true;
    case CommandId::ExplorerShowHiddenFiles:
        // Turned before the two refreshes: the tree asks IsShowHidden when it starts its listings,
        // and a recursive walk copies the flag when it starts.
        m_showHidden = !m_showHidden;
        CheckButton(id, m_showHidden);
        m_tree->RefreshTree();
        ListAgain();
        return true;
    case CommandId::ExplorerRefresh:
        m_tree->RefreshTree();
        ListAgain();
        return true;
    case CommandId::ExplorerPanelLayout:
        m_layout.isLeftRight = !m_layout.isLeftRight;
        RecalcLayout();
        CheckButton(id, m_layout.isLeftRight);
        return true;
    default:
        return false;
    }
}

// While the panel is hidden the folder is only stored; showEvent starts the watch on whatever
// folder is current by then.
void CFileExplorerDialog::SetCurrentFolder(const QString& folder)
{
    m_currentFolder = folder;
    if (isVisible())
        WatchCurrentFolder();
}

void CFileExplorerDialog::WatchCurrentFolder()
{
    // Watched by its bytes: a folder whose name is not UTF-8 follows its changes too.
    const QString& folder = m_currentFolder;
    // The watch gets the path without its closing slash, "/home/u" for "/home/u/". The root keeps
    // its single slash, as an empty path is what hideEvent uses to stop watching.
    m_folderWatch->Watch(folder.size() > 1 && folder.endsWith(u'/') ? folder.chopped(1) : folder);
}

namespace {

// The folder's modification time to the nanosecond, and its identity: a file made, removed or renamed in it
// changes the time. Empty when the folder cannot be read.
QByteArray FolderStamp(const QString& folder)
{
    struct stat status {};
    if (folder.isEmpty() || ::stat(FileNameToBytes(folder).constData(), &status) != 0)
        return QByteArray();
    // A time of 100 s and 5 ns on device 7, inode 42 gives "100.5/7:42". The text is only compared
    // for equality, so the nanoseconds need no leading zeros. The identity tells apart two folders
    // with the same time, such as after another mount took the path.
    return QByteArray::number(static_cast<qlonglong>(status.st_mtim.tv_sec)) + '.' +
           QByteArray::number(static_cast<qlonglong>(status.st_mtim.tv_nsec)) + '/' +
           QByteArray::number(static_cast<qulonglong>(status.st_dev)) + ':' +
           QByteArray::number(static_cast<qulonglong>(status.st_ino));
}

} // namespace

void CFileExplorerDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The watch starts before the stamps are compared, so a change falling between the two is not
    // lost.
    WatchCurrentFolder();
    m_iconTimer->start();
    // Listed again only when the folder changed while nobody watched it: a listing would drop the selection.
    if (m_missedChanges && FolderStamp(m_currentFolder) != m_stampWhenHidden)
        m_folderChanged->start();
    m_missedChanges = false;
}

void CFileExplorerDialog::hideEvent(QHideEvent* event)
{
    // A change already gathered is listed when shown again, whatever the folder's time says.
    m_stampWhenHidden = m_folderChanged->isActive() ? FolderStamp(QString()) : FolderStamp(m_currentFolder);
    // Read before the lines below stop the watch and the timer, which would wipe out both signs. A
    // change still waiting in the timer has left an empty stamp above, which differs from the
    // stamp of a readable folder, so showEvent lists again.
    m_missedChanges = m_missedChanges || !m_folderWatch->Folder().isEmpty() || m_folderChanged->isActive();
    m_folderWatch->Watch(QString());
    m_iconTimer->stop();
    m_folderChanged->stop();
    QWidget::hideEvent(event);
}

// Keeps the mode the list is in: a recursive list is collected anew, a plain one is read again
// from the current folder.
void CFileExplorerDialog::ListAgain()
{
    if (m_list->IsRecursive())
        StartRecursiveList();
    else
        m_list->ListFolder(m_currentFolder);
}

void CFileExplorerDialog::RefreshAfterChange()
{
    // In recursive mode this returns only after the worker is done, so the tree is read after that
    // walk, not beside it.
    ListAgain();
    m_tree->RefreshTree();
}

void CFileExplorerDialog::RefreshIcons()
{
    if (!Settings->useSysFileIcon && !Settings->useOverlayIcon)
        return;
    m_list->RepaintVisibleIcons();
    m_tree->UpdateShownItems();
}

// Runs on each change of the tree's current item and when the recursive mode is turned off.
// Computer has no folder of its own, so it empties the list and leaves the history alone.
// Otherwise the folder being left is recorded before the list moves on, and the list falls back to
// its plain mode.
void CFileExplorerDialog::ListSelectedFolder()
{
    QTreeWidgetItem* selected = m_tree->currentItem();
    if (selected != nullptr && selected == m_tree->ComputerItem()) {
        m_list->Model().Clear();
        return;
    }
    if (selected != nullptr) {
        const QString folder = CFileExplorerTreeView::GetItemPath(selected);
        // Two cases record nothing: a step back, which would put the folder just left at the end
        // of the history, and the start. With m_startFolder at "/home/u/", selecting that folder
        // records nothing and clears the member; the selection after it is the first one recorded.
        if (!m_goingBack && m_startFolder.isEmpty())
            AddToHistory(m_currentFolder);
        if (folder == m_startFolder)
            m_startFolder.clear();
        m_goingBack = false;
        m_list->ListFolder(folder);
    }
    m_list->SetRecursive(false);
    ResetListModeButtons();
}

void CFileExplorerDialog::AddToHistory(const QString& folder)
{
    if (folder.isEmpty())
        return;
    // A folder already in the history keeps its place, so callers may record the same one twice:
    // adding A to [A, B] leaves [A, B]. A 21st entry pushes out the oldest.
    if (!m_history.contains(folder)) {
        m_history.append(folder);
        if (m_history.size() > kHistoryLimit)
            m_history.removeFirst();
    }
    // The next step back starts at the newest entry, even if earlier steps had moved further down
    // or the folder was already there.
    m_historyIndex = static_cast<int>(m_history.size()) - 1;
    EnableButton(CommandId::ExplorerBackward, true);
}

// Goes to the entry at the index, then moves the index down without removing anything. With three
// entries the steps visit 2, 1 and 0; the index is then -1 and the button goes off until
// AddToHistory sets it again.
void CFileExplorerDialog::Backward()
{
    if (m_history.isEmpty())
        return;
    if (m_historyIndex >= 0 && m_historyIndex < m_history.size()) {
        // Set before SelectPath, since the selection may happen inside the call or after a
        // worker's listing; ListSelectedFolder takes it back. When SelectPath refuses the folder
        // no selection follows, so it is taken back here.
        m_goingBack = true;
        if (m_tree->SelectPath(m_history[m_historyIndex]) == 0)
            m_goingBack = false;
    }
    --m_historyIndex;
    if (m_historyIndex < 0)
        EnableButton(CommandId::ExplorerBackward, false);
}

void CFileExplorerDialog::ShowDropDownMenu(int id, const QPoint& screenPoint)
{
    if (id == CommandId::ExplorerUserFolder) {
        ShowFavouritesMenu(*this, screenPoint);
        return;
    }
    if (id != CommandId::ExplorerBackward || m_history.isEmpty())
        return;
    CContextMenu& menu = SharedContextMenu();
    menu.NumberItemsLocally();
    // A vanished folder gets no row, yet the ids keep the history's positions, counted from 1
    // because 0 means no choice. With the second of three folders gone the ids are 1 and 3, and
    // choosing 3 opens m_history[2].
    for (qsizetype index = 0; index < m_history.size(); ++index) {
        if (PathExists(m_history[index]))
            menu.AppendItem({static_cast<int>(index) + 1, ShownFileName(m_history[index]), 133});
    }
    if (menu.GetHandle() == nullptr) {
        menu.Destroy();
        return;
    }
    const int choice = menu.TrackPopup(screenPoint, true);
    if (choice < 1 || choice > m_history.size())
        return;
    const QString& folder = m_history[choice - 1];
    LogW(0, "===========select item %d", choice);
    LogW(0, "%ls", qUtf16Printable(folder));
    m_tree->SelectPath(folder);
}

void CFileExplorerDialog::OpenSubFolder(const QString& name)
{
    if (name.isEmpty())
        return;
    QString path;
    if (name.startsWith(u'/')) {
        path = name;
    } else {
        // The path is empty when nothing is selected or when Computer is; the folder last shown
        // then serves as the base.
        QString base = CFileExplorerTreeView::GetItemPath(m_tree->currentItem());
        if (base.isEmpty())
            base = m_currentFolder;
        base = WithSlash(base);
        if (name == QLatin1String("..")) {
            if (base == QLatin1String("/"))
                return;
            // The search starts before the closing slash: for "/home/u/" it begins at index 6 and
            // finds the slash at 5, and the first six characters are "/home/". For "/usr/" it
            // gives "/".
            path = base.left(base.lastIndexOf(u'/', base.size() - 2) + 1);
        } else {
            path = base + name;
        }
    }
    AddToHistory(m_currentFolder);
    m_tree->SelectPath(WithSlash(path));
    // Done here too, as the tree's selection, which also resets the mode, may not have arrived
    // yet.
    m_list->SetRecursive(false);
    ResetListModeButtons();
}

void CFileExplorerDialog::OpenFileFromList(const QString& path)
{
    if (!path.isEmpty() && m_host.openFile)
        m_host.openFile(path);
}

void CFileExplorerDialog::SetFilter(const QString& text)
{
    if (text.isEmpty())
        return;
    // Stored first: the recursive walk takes its copy of the pattern when it starts.
    m_pattern = ExtractFilterSpec(text);
    if (m_list->IsRecursive())
        StartRecursiveList();
    else
        m_list->ListFolder(m_currentFolder);
}

void CFileExplorerDialog::LocateActiveFile()
{
    CDocument* doc = m_host.activeDocument ? m_host.activeDocument() : nullptr;
    if (doc == nullptr || doc->IsUntitled())
        return;
    AddToHistory(m_currentFolder);
    const QString folder = WithSlash(doc->GetDirectory());
    if (m_tree->SelectPath(folder) == 0)
        return;
    // With the folder already listed, no new listing need follow, so the file is selected at once.
    // Otherwise the rows are not there yet and the list is told to select it once they are.
    if (folder == m_currentFolder && !m_list->IsLoading())
        m_list->SelectItemByPath(doc->GetPathName());
    else
        m_list->SelectAfterListing(doc->GetPathName());
}

void CFileExplorerDialog::StartRecursiveList()
{
    const QString folder = GetCurrentFolder();
    if (folder.isEmpty())
        return;
    m_list->SetRecursive(true);
    // The worker fills and sorts its own list; the file list takes it over once the worker has returned.
    auto found = std::make_shared<std::vector<QString>>();
    // Shared between this method and the worker's routine, so both lists live as long as either
    // holds them; the walk itself gets plain pointers to them.
    auto unlisted = std::make_shared<QList<std::pair<QString, QString>>>();
    auto* progress = new CProgressDlg(CProgressDlg::kSingleBarDialog, MainWindowHandle);
    progress->SetMarquee(true);
    // The pattern and the hidden flag are copied into the routine, so the worker reads no member
    // of the dialog while the GUI thread may change it.
    progress->SetWorkRoutine([found, unlisted, folder, pattern = m_pattern, hidden = m_showHidden](
                                 const std::shared_ptr<ProgressOperation>& operation) {
        operation->SetTitle(QStringLiteral("In Progress..."));
        DirectoryWalkControl control;
        control.cancelled = [operation] { return operation->IsCancelled(); };
        control.status = [operation](const QString& text) { operation->SetStatusText(text); };
        control.unlistedFolders = unlisted.get();
        QStringList paths;
        ReadDirectoryTree(folder, pattern, true, hidden, &paths, &control);
        found->assign(std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
        SortByFileName(*found, 0, found->size());
        // Comes after the sort, so the list is complete and in order when the operation is
        // reported as finished.
        operation->Finish();
    });
    // Waits for the worker itself: the next statement moves the list out from under it, which must
    // not happen while the walk still fills it.
    progress->DoModal(MainWindowHandle, CProgressDlg::Return::AfterWorker);
    // Cancelled: what was collected so far.
    m_list->SetRecursiveList(std::move(*found), *unlisted);
}

void CFileExplorerDialog::RecalcLayout()
{
    // Taken out of both layouts, whichever holds it; removing it from the other does nothing. Side
    // by side the filter then sits below the list, stacked it sits above the splitter.
    m_mainLayout->removeWidget(m_combo);
    m_listLayout->removeWidget(m_combo);
    if (m_layout.isLeftRight) {
        m_splitter->setOrientation(Qt::Horizontal);
        m_listLayout->addWidget(m_combo);
    } else {
        m_splitter->setOrientation(Qt::Vertical);
        m_mainLayout->insertWidget(0, m_combo);
    }
    // The split applies to the splitter's extent once the combo has moved.
    m_mainLayout->activate();
    ApplySplitSize();
}

void CFileExplorerDialog::ApplySplitSize()
{
    const int extent = m_splitter->orientation() == Qt::Vertical ? m_splitter->height() : m_splitter->width();
    // Before the first layout there is no extent to divide; resizeEvent calls again once there is.
    if (extent <= 0)
        return;
    // Clamped when shown too: a value written outside the panel still shows both panes. The stored value
    // stays as it is, so a panel still small while it is being laid out does not shrink it for good.
    const int split = ClampSplitSize(m_layout.splitSize, extent);
    // An extent of 400 with a split of 150 and a handle of 3 gives 150 and 247.
    m_splitter->setSizes({split, qMax(kMinPane, extent - split - m_splitter->handleWidth())});
}

// The stored split is applied at each resize, so the tree gets its size back when there is room: a
// stored 200 shows as 120 in an extent of 150 and as 200 again in one of 400.
void CFileExplorerDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ApplySplitSize();
}

void CFileExplorerDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves the panel as it is.
    if (event->key() == Qt::Key_Escape) {
        // Accepted, so the key does not travel on to the parent widgets.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
