// The remote file tree of the open FTP session: one item per shown node, a folder listed only when it is
// first opened; clicks, Enter, expansion and the menu become notifications to the FTP Explorer.
#pragma once

#include "controls/docking/PanelNotification.h"

#include <QHash>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

class FileObject;

class FTPTreeview : public QTreeWidget {
    Q_OBJECT
public:
    // Where the notifications go, synchronously. 50018 and 50019 carry a const QString* in the first word.
    using Sink = std::function<void(const PanelNotification&)>;

    explicit FTPTreeview(QWidget* parent = nullptr);

    void SetSink(Sink sink) { m_sink = std::move(sink); }
    FileObject* SelectedObject() const { return m_selected; }
    void SetSelectedObject(FileObject* object) { m_selected = object; }
    static FileObject* ObjectOf(const QTreeWidgetItem* item);

    // Inserts the object's item as the last child of the parent item (the top level without one).
    QTreeWidgetItem* InsertFileObject(QTreeWidgetItem* parentItem, FileObject* object);
    // The object's children again: folders first, then the rest, each in the object's order. They come in
    // slices from the event loop; `added` runs once all are in, never when a later insertion into the
    // object or a removal of its items drops the rest first.
    void InsertChildren(FileObject* object, std::function<void()> added = {});
    bool IsAddingChildren() const { return !m_fills.isEmpty(); }
    // The items added in one pass of the event loop: enough to keep it turning every few milliseconds.
    static constexpr int kItemsPerPass = 2000;
    void DeleteChildren(QTreeWidgetItem* item);
    // The object's icon and expand button again.
    void RefreshItem(FileObject* object);
    void RefreshChildren(FileObject* object);
    void ExpandIfVisible(FileObject* object);
    // Forgets every node's item (and any slices still to come), then removes them all.
    void DeleteRoot();
    // Forgets the items of the object's descendants (and the object's own with withItself), and the
    // slices still to come into them.
    void ClearTreeItems(FileObject* object, bool withItself);
    // A folder toggles; a file is asked for (50018).
    void OpenSelected();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Children still to be added to a folder's item: the pass (folders, then the rest) and the next index.
    struct Fill {
        bool directories = true;
        int next = 0;
        std::function<void()> added;
    };
    void AddSlice(FileObject* object);

    // An item for the object, not yet in the tree.
    QTreeWidgetItem* NewItem(FileObject* object);
    void Send(int code, sptr_t first = 0, sptr_t second = 0);
    void SendPath(int code, const FileObject& object);
    void SelectUnder(QTreeWidgetItem* item);
    void OnExpanded(QTreeWidgetItem* item);
    void OnCollapsed(QTreeWidgetItem* item);
    void OnContextMenu(const QPoint& pos);
    void OnDoubleClicked(QTreeWidgetItem* item);

    Sink m_sink;
    FileObject* m_selected = nullptr;
    QHash<FileObject*, Fill> m_fills;
    QTimer m_fillTimer;
};
