// The explorer file list's listing, keys, clicks and menu.
#include "panels/FileExplorer/ExplorerFileListView.h"

#include "panels/FileExplorer/ExplorerFileListModel.h"
#include "panels/FileExplorer/ExplorerLane.h"
#include "panels/FileExplorer/FileExplorerDialog.h"
#include "panels/FileExplorer/FolderScan.h"
#include "panels/FileExplorer/ShellContextMenu.h"

#include <QApplication>
#include <QHash>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>
#include <QStyle>

#include <iterator>

// Shows a folder's files or a recursive result, and turns keys, clicks and menu requests into
// calls on the owner or a shell menu. ListFolder reads the folder on a worker, which may post a
// first part before the complete listing; ShowListing puts either into the model and restores the
// selection. m_generation ties results to the newest request, so late ones are dropped. While
// m_recursive is set, the menu, the file keys and the double-click to the parent folder are off.
CExplorerFileListView::CExplorerFileListView(CFileExplorerDialog* owner, QWidget* parent)
    : CMyListView(parent), m_owner(owner), m_model(new ExplorerFileListModel(this))
{
    setModel(m_model);
    ShowTextsAsFileNames();
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

CExplorerFileListView::~CExplorerFileListView()
{
    // Tells a listing still running to stop; a result already on its way finds its guarded pointer
    // null.
    m_token.Cancel();
}

void CExplorerFileListView::ListFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    m_recursive = false;
    const QString listed = WithSlash(folder);
    if (m_owner != nullptr)
        m_owner->SetCurrentFolder(listed);
    // An earlier listing is not cancelled here, its results just no longer match: if two calls get
    // 4 and 5, a result carrying 4 is dropped.
    const quint64 generation = ++m_generation;
    m_loading = true;
    // Pattern and hidden flag are read here and handed over by value, so the worker never touches
    // the owner.
    const QString pattern = m_owner != nullptr ? m_owner->GetPattern() : QStringLiteral("*.*");
    const bool hidden = m_owner != nullptr && m_owner->IsShowHidden();
    BackgroundWork::Instance().Start(
        ExplorerLane(), QStringLiteral("explorer list"),
        [guard = QPointer<CExplorerFileListView>(this), listed, pattern, hidden, generation](const CancelToken& token) {
            // Hands rows to the list unless a newer listing has started.
            const auto post = [&token, guard, generation](FolderContents contents, bool complete) {
                // The number is compared when the result arrives, not when it is posted, as a
                // newer listing may start in between. The shared pointer lets the callable be
                // copied without copying the rows.
                BackgroundWork::PostResult(token, [guard, generation, complete,
                                                   shared = std::make_shared<FolderContents>(std::move(contents))] {
                    if (guard != nullptr && generation == guard->m_generation)
                        guard->ShowListing(std::move(*shared), complete);
                });
            };
            FolderContents contents = ListFolderContents(listed, pattern, hidden, [&post](FolderContents first) {
                post(std::move(first), false);
            });
            post(std::move(contents), true);
        },
        m_token);
}

void CExplorerFileListView::ShowListing(FolderContents contents, bool complete)
{
    // Rows of the same folder listed again (the rest of a partial listing, a refresh) stay selected.
    QSet<QString> selected;
    QString current;
    // Collected before Replace, which discards the old rows. Names are kept instead of row
    // numbers, because the same file may stand in another row of the new listing. For a different
    // folder both stay empty and nothing is restored.
    if (m_model->Folder() == contents.folder) {
        for (const QModelIndex& index : selectionModel()->selectedRows())
            selected.insert(m_model->GetItemFileName(index.row()));
        current = m_model->GetItemFileName(GetSelectionMark());
    }
    if (!contents.ok && complete) {
        // A folder that cannot be listed (unreadable, removed while shown) is one row that says why, as it
        // reads in a list of all files below a folder.
        QString path = contents.folder.size() > 1 ? contents.folder.chopped(1) : contents.folder;
        // The same text serves as key here and as the row's name below; if they differed, the
        // model would not find the reason.
        QHash<QString, QString> reasons{{path, contents.reason}};
        m_model->Replace({}, {std::move(path)}, 1, {}, std::move(reasons));
        m_loading = false;
        // The wish to select a file ends with the failed listing, so it cannot act on a later one.
        m_selectAfterListing.clear();
        return;
    }
    m_model->Replace(std::move(contents.folder), std::move(contents.names), contents.folderCount,
                     std::move(contents.brokenLinks));
    if (!selected.isEmpty() || !current.isEmpty()) {
        QItemSelection selection;
        int currentRow = -1;
        for (int row = 0; row < m_model->Count(); ++row) {
            const QString name = m_model->GetItemFileName(row);
            if (selected.contains(name))
                selection.select(m_model->index(row, 0), m_model->index(row, 0));
            if (currentRow < 0 && name == current)
                currentRow = row;
        }
        // The current row is set without touching the selection, which the next call then replaces
        // as a whole; several selected rows survive this way.
        if (currentRow >= 0)
            selectionModel()->setCurrentIndex(m_model->index(currentRow, 0), QItemSelectionModel::NoUpdate);
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (currentRow >= 0)
            scrollTo(m_model->index(currentRow, 0));
    }
    // A first part leaves the list marked as loading until the complete listing is in.
    m_loading = !complete;
    // Waits for the complete listing, as the file may be missing from the first part. The exchange
    // empties the field, so the request is used once, whether or not the path is found.
    if (complete && !m_selectAfterListing.isEmpty())
        SelectItemByPath(std::exchange(m_selectAfterListing, QString()));
}

void CExplorerFileListView::SetRecursiveList(std::vector<QString> paths, const QList<std::pair<QString, QString>>& unlisted)
{
    // Raising the number drops the results of a folder listing still under way, which would
    // otherwise overwrite these rows.
    ++m_generation;
    m_loading = false;
    std::vector<QString> rows;
    rows.reserve(static_cast<std::size_t>(unlisted.size()) + paths.size());
    QHash<QString, QString> reasons;
    for (const auto& [folder, reason] : unlisted) {
        // With its trailing "/" the path would have an empty file name, and the row would show no
        // name.
        QString path = folder.endsWith(u'/') && folder.size() > 1 ? folder.chopped(1) : folder;
        // Comes before the push, which moves the path's text away.
        reasons.insert(path, reason);
        rows.push_back(std::move(path));
    }
    // Counted before the files are added, so exactly the unlisted folders count as folders: 2 of
    // them and 5 files give rows 0 and 1 as folders and 7 rows in all.
    const int folderCount = static_cast<int>(rows.size());
    std::move(paths.begin(), paths.end(), std::back_inserter(rows));
    m_model->Replace({}, std::move(rows), folderCount, {}, std::move(reasons));
}

void CExplorerFileListView::SelectItemByPath(const QString& path)
{
    const int row = m_model->RowOfPath(path);
    // A path that is not listed leaves the selection as it was.
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void CExplorerFileListView::SelectAfterListing(const QString& path)
{
    m_selectAfterListing = path;
}

QStringList CExplorerFileListView::SelectedPaths() const
{
    QModelIndexList rows = selectionModel()->selectedRows();
    // The selection model promises no order, so sorting gives the paths as they stand in the list.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& index : rows) {
        const QString path = m_model->PathAt(index.row());
        // Folders get their trailing "/", by which the receiver can tell them from files.
        if (!path.isEmpty())
            paths.append(m_model->IsFolderRow(index.row()) ? WithSlash(path) : path);
    }
    return paths;
}

int CExplorerFileListView::GetSelectionMark() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && current.row() < m_model->Count() ? current.row() : -1;
}

void CExplorerFileListView::RepaintVisibleIcons()
{
    const QRect area = viewport()->rect();
    const QModelIndex top = indexAt(area.topLeft());
    if (!top.isValid())
        return;
    // Without an icon size set on the view, the style's small icon size is used.
    const int iconWidth = iconSize().isValid() ? iconSize().width() : style()->pixelMetric(QStyle::PM_SmallIconSize);
    QRegion icons;
    for (QModelIndex index = top; index.isValid(); index = indexBelow(index)) {
        const QRect row = visualRect(index);
        if (row.top() > area.bottom())
            break;
        // Only the icon strip is gathered, not the text beside it: a 16-pixel icon with a focus
        // margin of 2 gives a strip 20 wide.
        icons += QRect(row.left(), row.top(), iconWidth + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin), row.height());
    }
    viewport()->update(icons);
}

void CExplorerFileListView::OpenRow(int row)
{
    // A row of -1 is ignored here, so the result of GetSelectionMark can be passed on unchecked.
    if (m_owner == nullptr || row < 0 || row >= m_model->Count())
        return;
    if (m_model->IsFolderRow(row))
        m_owner->OpenSubFolder(m_model->PathAt(row));
    else
        m_owner->OpenFileFromList(m_model->PathAt(row));
}

void CExplorerFileListView::keyboardSearch(const QString& search)
{
    // Keys that follow each other within the system's interval build one search text, so "r" then
    // "e" looks for "re"; after a longer pause the text starts anew.
    if (!m_lastKey.isValid() || m_lastKey.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_lastKey.start();
    m_typed += search;
    // The search begins at the current row itself, so a row found for "r" stays selected if it
    // also fits "re". Without a current row it begins at 0.
    const int found = m_model->FindPrefix(m_typed, qMax(0, GetSelectionMark()));
    if (found >= 0) {
        const QModelIndex index = m_model->index(found, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
}

void CExplorerFileListView::keyPressEvent(QKeyEvent* event)
{
    if (CShellContextMenu::IsPlainEnter(*event)) {
        OpenRow(GetSelectionMark());
        event->accept();
        return;
    }
    // The file-manager keys act on the selected files; Paste puts the files into the folder shown.
    if (const int id = CShellContextMenu::KeyCommand(*event); id != 0 && !m_recursive && m_owner != nullptr) {
        // Paste needs no selected row, as its target is the folder shown; the other commands take
        // the selection and do nothing when it is empty.
        const QStringList paths =
            id == CShellContextMenu::IdPaste ? QStringList{WithSlash(m_owner->GetCurrentFolder())} : SelectedPaths();
        if (!paths.isEmpty() && !paths.first().isEmpty()) {
            CShellContextMenu menu(m_owner);
            menu.SetObjects(paths);
            menu.Run(id);
        }
        // Accepted even if nothing was run, and the base class does not see the key.
        event->accept();
        return;
    }
    CMyListView::keyPressEvent(event);
}

void CExplorerFileListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double-click beside the rows goes up to the parent folder.
    if (index.isValid())
        OpenRow(index.row());
    else if (!m_recursive && m_owner != nullptr)
        m_owner->OpenSubFolder(QStringLiteral(".."));
    event->accept();
}

void CExplorerFileListView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_recursive || m_owner == nullptr)
        return;
    // The menu is for what the mouse points at, as in a file manager: a row not selected becomes the
    // selection, and a click beside the rows offers nothing, never the menu of rows selected before.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        // The event gives a screen position, while indexAt expects one inside the viewport.
        const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
        if (!index.isValid()) {
            clearSelection();
            return;
        }
        // A click on a row already selected keeps the whole selection, so the menu can act on
        // several files.
        if (!selectionModel()->isSelected(index))
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // A menu opened by the keyboard skips the mouse check and takes the selection as it stands.
    const QStringList paths = SelectedPaths();
    if (paths.isEmpty())
        return;
    CShellContextMenu menu(m_owner);
    menu.SetObjects(paths);
    menu.Show(event->globalPos());
}
