// The remote file tree's items and the notifications it sends.
#include "FtpExplorer/ui/FTPTreeview.h"

#include "FtpExplorer/model/FileObject.h"
#include "core/ids/NotificationCodes.h"
#include "platform/FileNameBytes.h"

#include <QFileIconProvider>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeDatabase>
#include <QSignalBlocker>

namespace {

// By name only: the remote path need not exist here.
QIcon IconFor(const FileObject& object, bool expanded)
{
    static const QFileIconProvider provider;
    if (object.IsDirectory())
        return QIcon::fromTheme(expanded ? QStringLiteral("folder-open") : QStringLiteral("folder"),
                                provider.icon(QAbstractFileIconProvider::Folder));
    // One look-up per suffix: a large folder holds few kinds of files. A name without a suffix is a plain
    // file, never looked up by its whole name (a folder of many such names would cost a look-up each).
    static QHash<QString, QIcon> bySuffix;
    // The suffix is what follows the last dot, in lower case: "a.TAR.GZ" gives "gz", ".profile"
    // gives "profile", and "README" or "name." gives an empty one.
    const QString& name = object.GetName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = dot >= 0 ? name.mid(dot + 1).toLower() : QString();
    const auto known = bySuffix.constFind(suffix);
    if (known != bySuffix.constEnd())
        return *known;
    const QString iconName =
        suffix.isEmpty() ? QString() : QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + suffix, QMimeDatabase::MatchExtension).iconName();
    // The empty suffix is stored like the others, so names without a suffix also reach this line
    // only once.
    return bySuffix[suffix] = QIcon::fromTheme(iconName, provider.icon(QAbstractFileIconProvider::File));
}

QTreeWidgetItem::ChildIndicatorPolicy IndicatorFor(const FileObject& object)
{
    // A folder not yet listed shows the button because its children are unknown; once listed, it
    // keeps the button only if it has some.
    if (object.IsDirectory() && (object.needsListing || object.GetChildCount() > 0))
        return QTreeWidgetItem::ShowIndicator;
    return QTreeWidgetItem::DontShowIndicator;
}

} // namespace

FTPTreeview::FTPTreeview(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setUniformRowHeights(true);
    // A zero interval fires once per turn of the event loop, so input and painting get their turn
    // between slices. Each tick serves one folder, whichever the hash yields first, and the tick
    // that finds nothing left stops the timer.
    m_fillTimer.setInterval(0);
    connect(&m_fillTimer, &QTimer::timeout, this, [this] {
        if (m_fills.isEmpty())
            m_fillTimer.stop();
        else
            AddSlice(m_fills.begin().key());
    });
    connect(this, &QTreeWidget::itemExpanded, this, &FTPTreeview::OnExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &FTPTreeview::OnCollapsed);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { SelectUnder(item); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, &FTPTreeview::OnDoubleClicked);
    connect(this, &QWidget::customContextMenuRequested, this, &FTPTreeview::OnContextMenu);
    // Keyboard moves and selections made by code arrive here too, so m_selected follows the
    // current item however it changes.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        m_selected = ObjectOf(current);
        Send(NotifyEnableToolbarButton);
    });
}

FileObject* FTPTreeview::ObjectOf(const QTreeWidgetItem* item)
{
    // The item holds the node's address as an integer. A null item gives null, and so does an item
    // without that data, because the missing value reads as 0.
    return item ? reinterpret_cast<FileObject*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

void FTPTreeview::Send(int code, sptr_t first, sptr_t second)
{
    if (!m_sink)
        return;
    PanelNotification record;
    record.code = code;
    record.first = first;
    record.second = second;
    m_sink(record);
}

void FTPTreeview::SendPath(int code, const FileObject& object)
{
    // The receiver gets the address of this local string, which is gone once Send returns. A sink
    // that needs the path later must copy it.
    const QString path = object.GetPath();
    Send(code, reinterpret_cast<sptr_t>(&path));
}

// Links both ways: the item stores the node's address and the node stores the item. Neither link
// clears itself, so ClearTreeItems has to run before items are deleted, or nodes would keep
// dangling pointers.
QTreeWidgetItem* FTPTreeview::NewItem(FileObject* object)
{
    auto* item = new QTreeWidgetItem;
    // A name that is not UTF-8 shows its stray bytes as "\xHH", as every list of names does.
    item->setText(0, ShownFileName(object->GetName()));
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    item->setIcon(0, IconFor(*object, false));
    item->setChildIndicatorPolicy(IndicatorFor(*object));
    object->SetTreeItem(item);
    return item;
}

QTreeWidgetItem* FTPTreeview::InsertFileObject(QTreeWidgetItem* parentItem, FileObject* object)
{
    QTreeWidgetItem* item = NewItem(object);
    if (parentItem)
        parentItem->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

void FTPTreeview::InsertChildren(FileObject* object, std::function<void()> added)
{
    QTreeWidgetItem* item = object ? object->GetTreeItem() : nullptr;
    if (!item)
        return;
    m_fills.remove(object);  // superseded: its callback never runs
    DeleteChildren(item);
    Fill& fill = m_fills[object];
    fill.added = std::move(added);
    // The first slice at once: a small folder is complete before the caller goes on.
    AddSlice(object);
}

// Adds up to kItemsPerPass items and remembers where it stopped. With 3 folders and 4500 other
// files, the first slice adds the 3 folders and 1997 files, the second 2000 and the third the last
// 503. Does nothing when the object has no fill under way.
void FTPTreeview::AddSlice(FileObject* object)
{
    const auto current = m_fills.find(object);
    if (current == m_fills.end())
        return;
    Fill& fill = current.value();
    const int count = object->GetChildCount();
    QList<QTreeWidgetItem*> items;
    while (items.size() < kItemsPerPass) {
        // An empty folder comes here twice in a row: first to switch passes, then to leave the
        // loop.
        if (fill.next == count) {
            if (!fill.directories)
                break;
            fill.directories = false;  // then the rest, from the start again
            fill.next = 0;
            continue;
        }
        // The index moves on even when the child belongs to the other pass; only matching children
        // count towards the slice's limit.
        FileObject* child = object->GetChild(fill.next++);
        if (child->IsDirectory() == fill.directories)
            items.append(NewItem(child));
    }
    object->GetTreeItem()->addChildren(items);
    if (!fill.directories && fill.next == count) {
        // The callback is moved out and the entry erased before the call: the callback may insert
        // into m_fills, which would leave `fill` and `current` invalid.
        std::function<void()> added = std::move(fill.added);
        m_fills.erase(current);
        if (added)
            added();  // may start another insertion
    }
    // Looked at only after the callback, which may have added or dropped fills.
    if (m_fills.isEmpty())
        m_fillTimer.stop();
    else if (!m_fillTimer.isActive())
        m_fillTimer.start();
}

void FTPTreeview::DeleteChildren(QTreeWidgetItem* item)
{
    // The nodes forget their items while these still exist; this also drops a fill still running
    // for the item's own folder.
    if (FileObject* object = ObjectOf(item))
        ClearTreeItems(object, false);
    qDeleteAll(item->takeChildren());
    // A selection inside the removed items has moved.
    m_selected = ObjectOf(currentItem());
}

void FTPTreeview::RefreshItem(FileObject* object)
{
    if (QTreeWidgetItem* item = object ? object->GetTreeItem() : nullptr) {
        // Collapsing runs OnCollapsed, which removes the child items and comes back here once with
        // the item already closed.
        if (!object->IsDirectory() && item->isExpanded())
            item->setExpanded(false);   // a link found to lead to a file
        item->setIcon(0, IconFor(*object, item->isExpanded()));
        item->setChildIndicatorPolicy(IndicatorFor(*object));
    }
}

void FTPTreeview::RefreshChildren(FileObject* object)
{
    QTreeWidgetItem* item = object ? object->GetTreeItem() : nullptr;
    // A closed item needs nothing now: OnExpanded builds its children when it is next opened.
    if (!item || !item->isExpanded())
        return;
    InsertChildren(object);
    item->setExpanded(true);
}

void FTPTreeview::ExpandIfVisible(FileObject* object)
{
    QTreeWidgetItem* item = object ? object->GetTreeItem() : nullptr;
    // The rectangle is empty when the item is not laid out, as under a collapsed parent.
    if (!item || visualItemRect(item).isEmpty())
        return;
    if (item->isExpanded())
        return;  // already open while its listing ran
    {
        // Its children are already coming in.
        const QSignalBlocker quiet(this);
        // With signals blocked OnExpanded does not run, so the children are not inserted a second
        // time. Its change to the open-folder icon is missed as well, which is why RefreshItem
        // follows.
        item->setExpanded(true);
    }
    RefreshItem(object);
}

void FTPTreeview::DeleteRoot()
{
    QTreeWidgetItem* top = topLevelItem(0);
    if (!top)
        return;
    // Must come before the delete, since it reaches the nodes through the top item and clears
    // their pointers to items about to go.
    ClearTreeItems(ObjectOf(top), true);
    m_fills.clear();
    m_fillTimer.stop();
    m_selected = nullptr;
    delete takeTopLevelItem(0);
}

void FTPTreeview::ClearTreeItems(FileObject* object, bool withItself)
{
    if (!object)
        return;
    // Spares a hash look-up for each node of a large tree when no fill is running.
    if (!m_fills.isEmpty())
        m_fills.remove(object);
    for (int i = 0; i < object->GetChildCount(); ++i)
        ClearTreeItems(object->GetChild(i), true);
    if (withItself)
        object->SetTreeItem(nullptr);
}

void FTPTreeview::OpenSelected()
{
    if (!m_selected)
        return;
    if (m_selected->IsDirectory()) {
        if (QTreeWidgetItem* item = m_selected->GetTreeItem())
            item->setExpanded(!item->isExpanded());
    } else {
        SendPath(NotifyFtpOpenFile, *m_selected);
    }
}

void FTPTreeview::keyPressEvent(QKeyEvent* event)
{
    // Return and the keypad's Enter are handled alike and not passed to the base class, so its own
    // handling of these keys does not run as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenSelected();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void FTPTreeview::SelectUnder(QTreeWidgetItem* item)
{
    if (!item)
        return;
    setCurrentItem(item);
    // Clicking the item that is already current raises no currentItemChanged, so the notification
    // is sent here too.
    Send(NotifyEnableToolbarButton);
    m_selected = ObjectOf(item);
}

void FTPTreeview::OnDoubleClicked(QTreeWidgetItem* item)
{
    SelectUnder(item);
    // A folder is left to the view, which by default expands or collapses it on a double click.
    if (FileObject* object = ObjectOf(item); object && !object->IsDirectory())
        SendPath(NotifyFtpOpenFile, *object);
}

void FTPTreeview::OnContextMenu(const QPoint& pos)
{
    QTreeWidgetItem* item = itemAt(pos);
    if (!item)
        return;
    SelectUnder(item);
    // The position is in the viewport's coordinates, not the widget's, so the viewport does the
    // mapping.
    const QPoint global = viewport()->mapToGlobal(pos);
    Send(NotifyFtpContextMenu, global.x(), global.y());
}

void FTPTreeview::OnExpanded(QTreeWidgetItem* item)
{
    FileObject* object = ObjectOf(item);
    if (!object)
        return;
    item->setIcon(0, IconFor(*object, true));
    // An unlisted folder only asks for its listing here, and its items are inserted later; a
    // listed one is rebuilt from the nodes already in memory.
    if (object->needsListing)
        SendPath(NotifyFtpListFolder, *object);
    else
        InsertChildren(object);
}

void FTPTreeview::OnCollapsed(QTreeWidgetItem* item)
{
    // Only the items go. The nodes stay, so opening the folder again needs no new listing unless
    // needsListing is set.
    DeleteChildren(item);
    if (FileObject* object = ObjectOf(item))
        RefreshItem(object);
}
