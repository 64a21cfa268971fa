// The File Explorer's folder tree: Computer (the mounted file systems and the home folder), Documents and
// Desktop. Sub-folders are listed on a worker when an item opens and merged into the children already
// shown, so expansion and selection survive a refresh and a slow mount never stalls the window.
#pragma once

#include "controls/MyTreeView.h"
#include "core/util/BackgroundWork.h"
#include "panels/FileExplorer/FolderScan.h"

#include <QSet>

class CFileExplorerDialog;

class CFileExplorerTreeView : public CMyTreeView {
    Q_OBJECT
public:
    enum ItemKind { KindComputer = 1, KindDocuments, KindDesktop, KindMount, KindFolder };
    static constexpr int PathRole = Qt::UserRole;
    static constexpr int KindRole = Qt::UserRole + 1;
    static constexpr int LoadedRole = Qt::UserRole + 2;
    static constexpr int HiddenRole = Qt::UserRole + 3;
    static constexpr int IconRole = Qt::UserRole + 4;  // the image-list icon and overlay shown, as a point

    explicit CFileExplorerTreeView(CFileExplorerDialog* owner, QWidget* parent = nullptr);
    ~CFileExplorerTreeView() override;

    // Creates the three root items (the first time) and merges the mounted file systems into Computer.
    void LoadDrives(bool withSpecialFolders);
    // (Re)loads the sub-folders of an item on a worker; recursive reloads its open children too.
    void UpdateChildren(QTreeWidgetItem* item, bool recursive);
    // Opens the branch down to a folder and selects it: a path ending with "/" selects that folder, one
    // without selects its parent. 0 (after a message) when the folder does not exist.
    int SelectPath(const QString& path);
    // Re-reads the mounts (when it lists them) and every open branch, then selects the current folder again (or its parent
    // when it is gone).
    void RefreshTree();
    // Empties the tree and shows one folder, its full path as the text, as the only root; selected and open.
    void ShowSingleRoot(const QString& folder);
    // The item's folder with a trailing "/"; empty for Computer and for no item.
    static QString GetItemPath(const QTreeWidgetItem* item);
    QTreeWidgetItem* ComputerItem() const { return m_computer; }
    QTreeWidgetItem* DocumentsItem() const { return m_documents; }
    QTreeWidgetItem* DesktopItem() const { return m_desktop; }
    // True while listings are on their way (tests wait for it).
    bool IsLoading() const { return m_pending > 0; }

    // Writes the item's icon (with its overlay) and its hidden look.
    void UpdateItem(QTreeWidgetItem* item) override;
    // UpdateItem for every folder and mount item not inside a closed folder, so icons and overlays found in
    // the background appear.
    void UpdateShownItems();

    // In a narrow tree the current folder's row (and so its neighbours') shows the start of its name: the
    // indentation shrinks down to a least step, and what still does not fit scrolls the tree sideways, as
    // far as the row's own start at most.
    void FitCurrentRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTreeWidgetItem* InsertFolderItem(QTreeWidgetItem* parent, int position, const QString& text, const QString& path,
                                      int kind);
    void MergeChildren(QTreeWidgetItem* item, const std::vector<FolderEntry>& entries, bool recursive);
    void RemoveChild(QTreeWidgetItem* parent, int index);
    void OnListed(const QString& path, bool listed, const std::vector<FolderEntry>& entries, bool recursive);
    void ContinueSelect();
    void FinishSelect(QTreeWidgetItem* item);
    void OnMountsListed(const std::vector<MountRoot>& roots);
    bool ShowHidden() const;

    CFileExplorerDialog* m_owner;
    QTreeWidgetItem* m_computer = nullptr;
    QTreeWidgetItem* m_documents = nullptr;
    QTreeWidgetItem* m_desktop = nullptr;
    QString m_documentsPath;
    QString m_desktopPath;
    CancelToken m_token;
    int m_pending = 0;
    QString m_pendingSelect;  // the folder SelectPath is still opening the branch to
    QString m_selectRelisted;  // the folder on that branch listed again for it, once
    QSet<QString> m_inFlight; // folders being listed
    bool m_mountsLoading = false;
    int m_fullIndentation = 0;  // the style's step, where there is room for it
};
