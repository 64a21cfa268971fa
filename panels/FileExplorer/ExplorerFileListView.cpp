// The explorer file list's listing, keys, clicks and menu.
#include "panels/FileExplorer/ExplorerFileListView.h"

#include "panels/FileExplorer/ExplorerFileListModel.h"
#include "panels/FileExplorer/ExplorerLane.h"
#include "panels/FileExplorer/FileExplorerDialog.h"
#include "panels/FileExplorer/FolderScan.h"
#include "panels/FileExplorer/ShellContextMenu.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>

CExplorerFileListView::CExplorerFileListView(CFileExplorerDialog* owner, QWidget* parent)
    : CMyListView(parent), m_owner(owner), m_model(new ExplorerFileListModel(this))
{
    setModel(m_model);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

CExplorerFileListView::~CExplorerFileListView()
{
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
    const quint64 generation = ++m_generation;
    m_loading = true;
    const QString pattern = m_owner != nullptr ? m_owner->GetPattern() : QStringLiteral("*.*");
    const bool hidden = m_owner != nullptr && m_owner->IsShowHidden();
    BackgroundWork::Instance().Start(
        ExplorerLane(), QStringLiteral("explorer list"),
        [guard = QPointer<CExplorerFileListView>(this), listed, pattern, hidden, generation](const CancelToken& token) {
            auto contents = std::make_shared<FolderContents>(ListFolderContents(listed, pattern, hidden));
            BackgroundWork::PostResult(token, [guard, contents, generation] {
                if (guard == nullptr || generation != guard->m_generation)
                    return;
                guard->m_loading = false;
                // A folder that cannot be listed shows empty.
                guard->m_model->Replace(std::move(contents->folder), std::move(contents->names), contents->folderCount);
                if (!guard->m_selectAfterListing.isEmpty())
                    guard->SelectItemByPath(std::exchange(guard->m_selectAfterListing, QString()));
            });
        },
        m_token);
}

void CExplorerFileListView::SetRecursiveList(std::vector<QString> paths)
{
    ++m_generation;
    m_loading = false;
    m_model->Replace({}, std::move(paths), 0);
}

void CExplorerFileListView::SelectItemByPath(const QString& path)
{
    const int row = m_model->RowOfPath(path);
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
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& index : rows) {
        const QString path = m_model->PathAt(index.row());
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

void CExplorerFileListView::OpenRow(int row)
{
    if (m_owner == nullptr || row < 0 || row >= m_model->Count())
        return;
    if (m_model->IsFolderRow(row))
        m_owner->OpenSubFolder(m_model->PathAt(row));
    else
        m_owner->OpenFileFromList(m_model->PathAt(row));
}

void CExplorerFileListView::keyboardSearch(const QString& search)
{
    const int found = m_model->FindPrefix(search, qMax(0, GetSelectionMark()));
    if (found >= 0) {
        const QModelIndex index = m_model->index(found, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
}

void CExplorerFileListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenRow(GetSelectionMark());
        event->accept();
        return;
    }
    CMyListView::keyPressEvent(event);
}

void CExplorerFileListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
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
    const QStringList paths = SelectedPaths();
    if (paths.isEmpty())
        return;
    CShellContextMenu menu(m_owner);
    menu.SetObjects(paths);
    menu.Show(event->globalPos());
}
