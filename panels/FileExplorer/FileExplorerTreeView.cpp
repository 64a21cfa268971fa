// The folder tree: lazy loading on workers, merging reloads, path selection and the item look.
#include "panels/FileExplorer/FileExplorerTreeView.h"

#include "core/shell/ShellIconCache.h"
#include "panels/FileExplorer/ExplorerIcons.h"
#include "panels/FileExplorer/ExplorerLane.h"
#include "panels/FileExplorer/FileExplorerDialog.h"
#include "panels/FileExplorer/FolderTreeMerge.h"
#include "panels/FileExplorer/ShellContextMenu.h"
#include "platform/FileNameBytes.h"
#include "platform/QtConfigFiles.h"
#include "platform/MessageBox.h"
#include "platform/PathStatus.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// Shows folders as a tree whose branches are read on workers when they are needed. UpdateChildren
// starts a listing, OnListed finds the items for its path again and merges the result into them,
// and LoadDrives with OnMountsListed does the same for the mounts under Computer. SelectPath
// leaves its goal in m_pendingSelect; ContinueSelect walks towards it, stops where a folder must
// be read first, and is called again by each arriving result. The items, the pending goal and the
// set of paths under way are touched on the GUI thread alone.
const QFileIconProvider& TreeIconProvider()
{
    static const QFileIconProvider provider;
    return provider;
}

int TreeItemKind(const QTreeWidgetItem* item)
{
    return item != nullptr ? item->data(0, CFileExplorerTreeView::KindRole).toInt() : 0;
}

} // namespace

CFileExplorerTreeView::CFileExplorerTreeView(CFileExplorerDialog* owner, QWidget* parent)
    : CMyTreeView(parent), m_owner(owner)
{
    ShowTextsAsFileNames();
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    // No horizontal scroll bar; the tree scrolls sideways by itself to the current folder.
    m_fullIndentation = indentation();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // FitCurrentRow sets the column's width itself, wider than the view when it must scroll;
    // stretching would undo that.
    header()->setStretchLastSection(false);
    // Opening a folder reads it afresh each time, even when it already has rows, and gives it its
    // open icon.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        UpdateChildren(item, true);
        UpdateItem(item);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { UpdateItem(item); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this] {
        FitCurrentRow();
        if (m_owner != nullptr)
            m_owner->ListSelectedFolder();
    });
}

CFileExplorerTreeView::~CFileExplorerTreeView()
{
    // Cancels the token the listings were started with. Results that arrive all the same also
    // check a QPointer to this view before they touch it.
    m_token.Cancel();
}

bool CFileExplorerTreeView::ShowHidden() const
{
    return m_owner != nullptr && m_owner->IsShowHidden();
}

QString CFileExplorerTreeView::GetItemPath(const QTreeWidgetItem* item)
{
    return item != nullptr ? item->data(0, PathRole).toString() : QString();
}

QTreeWidgetItem* CFileExplorerTreeView::InsertFolderItem(QTreeWidgetItem* parent, int position, const QString& text,
                                                         const QString& path, int kind)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setToolTip(0, ShownFileName(path));
    item->setData(0, PathRole, path);
    item->setData(0, KindRole, kind);
    // Assumes sub-folders until the parent's or the folder's own listing says otherwise; without
    // the arrow a folder not yet read could not be opened with the mouse.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (parent != nullptr)
        parent->insertChild(position, item);
    else
        insertTopLevelItem(position, item);
    // After the roles are set and the item is in the tree: the icon depends on the kind, the path
    // and whether the item is open.
    UpdateItem(item);
    return item;
}

void CFileExplorerTreeView::UpdateItem(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    QIcon icon;
    const int kind = TreeItemKind(item);
    switch (kind) {
    case KindComputer:
        icon = TreeIconProvider().icon(QAbstractFileIconProvider::Computer);
        break;
    case KindDocuments:
        icon = QIcon::fromTheme(QStringLiteral("folder-documents"), TreeIconProvider().icon(QAbstractFileIconProvider::Folder));
        break;
    case KindDesktop:
        icon = QIcon::fromTheme(QStringLiteral("user-desktop"), TreeIconProvider().icon(QAbstractFileIconProvider::Folder));
        break;
    default: {
        // The overlay comes from a lookup on a worker; the panel's timer calls this again to show it.
        // Without its trailing "/": a link to a folder is asked about as the link itself.
        QString path = GetItemPath(item);
        if (path.size() > 1)
            path.chop(1);
        FileIconItem fetched(path, kind == KindMount ? FileIconItem::Drive : FileIconItem::Folder, true);
        fetched.FetchIcon(item->isExpanded(), false, false);
        const QPoint shown(fetched.icon, fetched.overlay);
        // The timer comes here again and again, so an unchanged pair ends the work early. An item
        // still without an icon goes on even then: its first look-up may have had no picture yet,
        // and the same numbers may give one now.
        if (item->data(0, IconRole).toPoint() == shown && !item->icon(0).isNull())
            break;
        item->setData(0, IconRole, shown);
        icon = ExplorerIcon(fetched.icon, fetched.overlay);
        break;
    }
    }
    // A null icon means the picture is not known yet or has not changed; the one shown stays.
    if (!icon.isNull())
        item->setIcon(0, icon);
    // Hidden folders look cut, as in the desktop's file managers.
    const QVariant foreground = item->data(0, HiddenRole).toBool() ? QVariant(palette().brush(QPalette::Disabled, QPalette::Text))
                                                                   : QVariant();
    // Written only on a difference, since setData makes the view repaint even for an equal value.
    if (item->data(0, Qt::ForegroundRole) != foreground)
        item->setData(0, Qt::ForegroundRole, foreground);
}

void CFileExplorerTreeView::UpdateShownItems()
{
    // The children of a closed folder wait until it is opened.
    QList<QTreeWidgetItem*> pending;
    for (int i = 0; i < topLevelItemCount(); ++i)
        pending.append(topLevelItem(i));
    // Walks the open branches with its own stack instead of recursion. Only mounts and plain
    // folders are updated, as the other kinds take fixed icons from the theme.
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeLast();
        if (TreeItemKind(item) == KindMount || TreeItemKind(item) == KindFolder)
            UpdateItem(item);
        if (item->isExpanded()) {
            for (int i = 0; i < item->childCount(); ++i)
                pending.append(item->child(i));
        }
    }
}

void CFileExplorerTreeView::LoadDrives(bool withSpecialFolders)
{
    if (withSpecialFolders && m_computer == nullptr) {
        m_computer = InsertFolderItem(nullptr, 0, QStringLiteral("Computer"), QString(), KindComputer);
        // Computer has row 0. A location without a folder uses up no row: without Documents,
        // Desktop moves up to row 1.
        int position = 1;
        const auto special = [&](QStandardPaths::StandardLocation location, const QString& text, int kind,
                                 QString& path) -> QTreeWidgetItem* {
            const QString folder = Platform::WritableUserLocation(location);
            if (folder.isEmpty())
                return nullptr;
            path = WithSlash(folder);
            return InsertFolderItem(nullptr, position++, text, path, kind);
        };
        m_documents = special(QStandardPaths::DocumentsLocation, QStringLiteral("Documents"), KindDocuments,
                              m_documentsPath);
        m_desktop = special(QStandardPaths::DesktopLocation, QStringLiteral("Desktop"), KindDesktop, m_desktopPath);
    }
    // One reading of the mounts at a time; a tree without Computer has no place for them.
    if (m_computer == nullptr || m_mountsLoading)
        return;
    m_mountsLoading = true;
    ++m_pending;
    // The mount table is read on a worker like every listing: nothing here touches a mount.
    BackgroundWork::Instance().Start(ExplorerLane(), QStringLiteral("explorer mounts"),
                                     [guard = QPointer<CFileExplorerTreeView>(this)](const CancelToken& token) {
                                         std::vector<MountRoot> roots = ListMountRoots();
                                         BackgroundWork::PostResult(token, [guard, roots = std::move(roots)] {
                                             if (guard != nullptr)
                                                 guard->OnMountsListed(roots);
                                         });
                                     },
                                     m_token);
}

void CFileExplorerTreeView::OnMountsListed(const std::vector<MountRoot>& roots)
{
    --m_pending;
    // Reset before ContinueSelect below, which gives up on a path under no mount only when no
    // mounts are still to come.
    m_mountsLoading = false;
    // From the end, so that a removal does not shift the rows still to be checked.
    for (int index = m_computer->childCount() - 1; index >= 0; --index) {
        const QString path = GetItemPath(m_computer->child(index));
        if (std::none_of(roots.begin(), roots.end(), [&](const MountRoot& root) { return root.path == path; }))
            RemoveChild(m_computer, index);
    }
    // Rows and roots are stepped through side by side. With "/" and "/b/" shown and "/", "/a/",
    // "/b/" found, row 1 does not match "/a/", which is inserted there, and "/b/" then matches at
    // row 2. Matching rows are kept, and with them their open branches.
    int position = 0;
    for (const MountRoot& root : roots) {
        QTreeWidgetItem* child = m_computer->child(position);
        if (child != nullptr && GetItemPath(child) == root.path)
            child->setText(0, root.text);
        else
            InsertFolderItem(m_computer, position, root.text, root.path, KindMount);
        ++position;
    }
    m_computer->setExpanded(true);
    // A selection asked for before the mounts were known can start its walk now.
    ContinueSelect();
}

// Computer is left out because LoadDrives fills it. A path already being read is not read twice at
// once, so callers may ask freely. The hidden setting is taken here, on the GUI thread, and goes
// to the worker as a copy.
void CFileExplorerTreeView::UpdateChildren(QTreeWidgetItem* item, bool recursive)
{
    if (item == nullptr || TreeItemKind(item) == KindComputer)
        return;
    const QString path = GetItemPath(item);
    if (path.isEmpty() || m_inFlight.contains(path))
        return;
    m_inFlight.insert(path);
    ++m_pending;
    BackgroundWork::Instance().Start(
        ExplorerLane(), QStringLiteral("explorer folder"),
        [guard = QPointer<CFileExplorerTreeView>(this), path, recursive, hidden = ShowHidden()](const CancelToken& token) {
            std::vector<FolderEntry> entries;
            const bool listed = ScanChildFolders(path, hidden, entries);
            BackgroundWork::PostResult(token, [guard, path, recursive, listed, entries = std::move(entries)] {
                if (guard != nullptr)
                    guard->OnListed(path, listed, entries, recursive);
            });
        },
        m_token);
}

void CFileExplorerTreeView::OnListed(const QString& path, bool listed, const std::vector<FolderEntry>& entries,
                                     bool recursive)
{
    --m_pending;
    // Removed before the merge and ContinueSelect, either of which may need to start a new listing
    // for this path.
    m_inFlight.remove(path);
    std::vector<QTreeWidgetItem*> items;
    // Found again by path, not by a kept pointer, since the item may have been deleted meanwhile.
    // Several can match: the Documents folder stands at the top level and can also appear below a
    // mount. They are collected first because merging adds and removes items, which the iterator
    // would not survive.
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
        if (GetItemPath(*it) == path && TreeItemKind(*it) != KindComputer)
            items.push_back(*it);
    }
    for (QTreeWidgetItem* item : items) {
        // A folder that cannot be listed keeps its children.
        if (listed)
            MergeChildren(item, entries, recursive);
        else
            item->setData(0, LoadedRole, true);
    }
    // Called after a failed listing too: the folder is marked as loaded, so a selection waiting
    // for it can end there instead of asking again and again.
    ContinueSelect();
}

// Changes only the rows that differ, so that the remaining folders keep their open branches and
// the selection. With "a" and "c" shown and "a" and "b" found, "c" goes and "b" comes in, while
// "a" stays the same item.
void CFileExplorerTreeView::MergeChildren(QTreeWidgetItem* item, const std::vector<FolderEntry>& entries, bool recursive)
{
    item->setData(0, LoadedRole, true);
    QStringList shown;
    for (int index = 0; index < item->childCount(); ++index)
        shown.append(item->child(index)->text(0));
    QStringList found;
    for (const FolderEntry& entry : entries)
        found.append(entry.name);
    const FolderMergePlan plan = PlanFolderMerge(shown, found);
    // Removals come first, and each one shifts the rows behind it, so the plan's order must be
    // followed as given.
    for (const int index : plan.removed)
        RemoveChild(item, index);
    const QString folder = GetItemPath(item);
    // The closing slash is part of each item's path. ContinueSelect compares by prefix and needs
    // it: "/home/ann/" is no prefix of "/home/anna/", but "/home/ann" would be.
    for (const auto& [position, name] : plan.inserted)
        InsertFolderItem(item, position, name, folder + name + u'/', KindFolder);
    // Pairs row and entry by index, which holds because the plan has just brought the rows into
    // the order of the entries.
    for (int index = 0; index < item->childCount() && index < static_cast<int>(entries.size()); ++index) {
        QTreeWidgetItem* child = item->child(index);
        const FolderEntry& entry = entries[static_cast<std::size_t>(index)];
        child->setData(0, HiddenRole, entry.hidden);
        if (entry.hasChildFolder) {
            child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        } else {
            child->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
            // Rows left from when it had sub-folders go one by one through RemoveChild, so a
            // selection among them moves up rather than vanishes with its item.
            while (child->childCount() > 0)
                RemoveChild(child, child->childCount() - 1);
        }
        UpdateItem(child);
        // Each open child starts a listing of its own, so a refresh runs down the open branches
        // level by level; closed ones are read when opened.
        if (recursive && child->isExpanded())
            UpdateChildren(child, true);
    }
    if (entries.empty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void CFileExplorerTreeView::RemoveChild(QTreeWidgetItem* parent, int index)
{
    QTreeWidgetItem* child = parent->child(index);
    if (child == nullptr)
        return;
    // A selection inside the vanished branch moves to its parent.
    for (QTreeWidgetItem* at = currentItem(); at != nullptr; at = at->parent()) {
        if (at == child) {
            setCurrentItem(parent);
            break;
        }
    }
    // takeChild hands the item to the caller, and deleting it deletes its whole branch.
    delete parent->takeChild(index);
}

// Accepts a folder with a closing slash; from other paths it takes the part up to the last slash,
// so "/home/u/a.txt" gives "/home/u/". A result of 1 means the goal was accepted, not that it is
// selected yet. 0 means it is no folder, and the user has been told. A new call replaces a goal
// still pending.
int CFileExplorerTreeView::SelectPath(const QString& path)
{
    QString target = path.endsWith(u'/') ? path : path.left(path.lastIndexOf(u'/') + 1);
    if (!target.startsWith(u'/') || !IsFolderPath(target)) {
        Platform::ShowMessageBox({this, QStringLiteral("Can't open the specified folder:\n%1").arg(ShownFileName(path)),
                                  QStringLiteral("Quilldex"), Platform::MessageButtons::Ok,
                                  Platform::MessageIcon::Warning});
        return 0;
    }
    // Cleaned of "..", "." and doubled slashes, which would match no item's path in the walk.
    m_pendingSelect = WithSlash(QDir::cleanPath(target));
    m_selectRelisted.clear();
    ContinueSelect();
    return 1;
}

void CFileExplorerTreeView::ContinueSelect()
{
    if (m_pendingSelect.isEmpty())
        return;
    // The walk starts at a mount under Computer, or at a top-level folder of a tree without Computer.
    QTreeWidgetItem* roots = m_computer != nullptr ? m_computer : invisibleRootItem();
    QTreeWidgetItem* item = nullptr;
    // The longest matching mount wins: for "/home/u/", both "/" and "/home/" fit and "/home/" is
    // taken.
    for (int index = 0; index < roots->childCount(); ++index) {
        QTreeWidgetItem* root = roots->child(index);
        if (m_pendingSelect.startsWith(GetItemPath(root))
            && (item == nullptr || GetItemPath(root).size() > GetItemPath(item).size()))
            item = root;
    }
    // With mounts still being read the goal is kept, and OnMountsListed takes it up again.
    if (item == nullptr) {
        if (!m_mountsLoading)
            m_pendingSelect.clear();
        return;
    }
    // Goes down one level per round. For "/home/u/" from "/", it moves to "/home/"; if that has no
    // row for "u", it is listed and the walk ends for now. OnListed then starts the walk anew from
    // the top, and this time it gets through.
    while (GetItemPath(item) != m_pendingSelect) {
        QTreeWidgetItem* next = nullptr;
        for (int index = 0; index < item->childCount() && next == nullptr; ++index) {
            if (m_pendingSelect.startsWith(GetItemPath(item->child(index))))
                next = item->child(index);
        }
        if (next != nullptr) {
            item = next;
            continue;
        }
        if (!item->data(0, LoadedRole).toBool() || GetItemPath(item) != m_selectRelisted) {
            // Opened when its sub-folders arrive; one listed before is listed once more, for a folder made since.
            m_selectRelisted = GetItemPath(item);
            item->setExpanded(true);
            // Needed for a folder that is open already, where setExpanded emits nothing. If it has
            // just been opened, the signal has started the listing and this request is dropped.
            UpdateChildren(item, false);
            return;
        }
        break;  // not shown (hidden): its nearest shown folder
    }
    FinishSelect(item);
}

void CFileExplorerTreeView::FinishSelect(QTreeWidgetItem* item)
{
    // Cleared first: opening the parents starts listings whose results call ContinueSelect, and a
    // goal left here would pull the selection back later.
    m_pendingSelect.clear();
    for (QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent())
        parent->setExpanded(true);
    setCurrentItem(item);
    scrollToItem(item);
    // An item that was current already emits no change, and scrollToItem may have moved the view
    // sideways, so the row is fitted here in any case.
    FitCurrentRow();
}

void CFileExplorerTreeView::FitCurrentRow()
{
    // The least indentation still shows the branch's arrow; eight characters show a name's start.
    constexpr int kLeastIndentation = 12;
    constexpr int kShownCharacters = 8;
    constexpr int kMargins = 8;
    const int width = viewport()->width();
    QTreeWidgetItem* item = currentItem();
    if (width <= 0)
        return;
    int offset = 0;
    if (item != nullptr) {
        int levels = rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent())
            ++levels;
        const int icon = iconSize().isValid() ? iconSize().width() : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        const QFontMetrics metrics(font());
        const int fullName = metrics.horizontalAdvance(item->text(0));
        const int name = std::min(fullName, metrics.averageCharWidth() * kShownCharacters);
        // What the row draws beside its name (the icon, the spaces around it and the text's margins), as the
        // style lays the row out: a short name is never cut by margins guessed too small.
        const int beside = std::max(sizeHintForIndex(indexFromItem(item)).width() - fullName, icon + kMargins);
        // In a width of 200 with 24 beside a name of 60, 116 is left for the indentation. Five
        // levels would get 23 each and are held to a full indentation of 20. Twelve would get 9
        // and are raised to 12, so the row starts at 144 and the offset is 144 + 24 + 60 - 200 =
        // 28.
        const int room = width - beside - name;
        const int step = levels > 0 ? std::clamp(room / levels, kLeastIndentation, std::max(m_fullIndentation, kLeastIndentation))
                                    : m_fullIndentation;
        // Setting the indentation lays the tree out again, so an equal value is skipped.
        if (step != indentation())
            setIndentation(step);
        const int rowStart = levels * step;
        offset = std::clamp(rowStart + beside + name - width, 0, rowStart);
    }
    // The column is made wider than the view by exactly the offset, which gives the scroll bar its
    // range. The geometries are updated before the value is set, or it would be cut to the old
    // range.
    header()->resizeSection(0, width + offset);
    updateGeometries();
    horizontalScrollBar()->setValue(offset);
}

void CFileExplorerTreeView::resizeEvent(QResizeEvent* event)
{
    CMyTreeView::resizeEvent(event);
    FitCurrentRow();
}

void CFileExplorerTreeView::RefreshTree()
{
    if (m_computer == nullptr) {
        // A tree of one folder (the project's): its top-level folders are listed again.
        for (int index = 0; index < topLevelItemCount(); ++index) {
            QTreeWidgetItem* root = topLevelItem(index);
            if (root->isExpanded() || root->data(0, LoadedRole).toBool())
                UpdateChildren(root, true);
        }
        return;
    }
    LoadDrives(false);
    for (QTreeWidgetItem* root : {m_computer, m_documents, m_desktop}) {
        if (root == nullptr || !root->isExpanded())
            continue;
        // Computer itself cannot be listed as a folder, so its mounts are, and only those opened
        // or read before; a mount never opened is not touched.
        if (root == m_computer) {
            for (int index = 0; index < root->childCount(); ++index) {
                if (root->child(index)->isExpanded() || root->child(index)->data(0, LoadedRole).toBool())
                    UpdateChildren(root->child(index), true);
            }
        } else {
            UpdateChildren(root, true);
        }
    }
}

void CFileExplorerTreeView::keyPressEvent(QKeyEvent* event)
{
    if (CShellContextMenu::IsPlainEnter(*event)) {
        if (QTreeWidgetItem* item = currentItem()) {
            // Asked for directly, as opening a folder without rows may emit no signal; a second
            // request for the same path is dropped.
            if (item->childCount() == 0)
                UpdateChildren(item, true);
            item->setExpanded(!item->isExpanded());
        }
        event->accept();
        return;
    }
    // The file-manager keys act on the selected folder; Paste puts the files into it.
    if (const int id = CShellContextMenu::KeyCommand(*event); id != 0 && m_owner != nullptr) {
        if (const QString path = GetItemPath(currentItem()); !path.isEmpty()) {
            CShellContextMenu menu(m_owner);
            menu.SetObjects({path});
            menu.Run(id);
        }
        // Accepted even without a path, as on Computer, so the key does nothing elsewhere.
        event->accept();
        return;
    }
    // Left and Right open and close folders rather than scroll the tree sideways.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        horizontalScrollBar()->setValue(0);
    CMyTreeView::keyPressEvent(event);
    // The base class may have scrolled without changing the current item, in which case no signal
    // fits the row.
    FitCurrentRow();
}

void CFileExplorerTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* item = SelectItemAt(viewport()->mapFromGlobal(event->globalPos()));
    const QString path = GetItemPath(item);
    // Computer and the empty space below the rows have no path and so no menu.
    if (path.isEmpty() || m_owner == nullptr)
        return;
    CShellContextMenu menu(m_owner);
    menu.SetObjects({path});
    menu.Show(event->globalPos());
}

void CFileExplorerTreeView::ShowSingleRoot(const QString& folder)
{
    // Listings still on their way find no item of their path and are dropped.
    clear();
    // clear() has deleted these items, so the pointers must not outlive it. A null m_computer also
    // makes ContinueSelect and RefreshTree work from the top-level items.
    m_computer = nullptr;
    m_documents = nullptr;
    m_desktop = nullptr;
    m_pendingSelect.clear();
    QTreeWidgetItem* root = InsertFolderItem(nullptr, 0, folder, WithSlash(folder), KindFolder);
    setCurrentItem(root);
    // Opening the root emits itemExpanded, which starts its first listing.
    root->setExpanded(true);
}
