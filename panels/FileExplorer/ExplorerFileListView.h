// The File Explorer's file list: the selected folder's sub-folders and matching files, or in recursive mode
// every matching file below it. Listings run on a worker; Enter and double-click open, typing jumps to a
// name, a right click opens the context menu of the row it points at (and the rows selected with it).
#pragma once

#include "controls/MyListView.h"
#include "core/util/BackgroundWork.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

#include <utility>

class CFileExplorerDialog;
struct FolderContents;
class ExplorerFileListModel;

class CExplorerFileListView : public CMyListView {
    Q_OBJECT
public:
    explicit CExplorerFileListView(CFileExplorerDialog* owner, QWidget* parent = nullptr);
    ~CExplorerFileListView() override;

    // Lists one folder (its sub-folders, then the files matching the owner's pattern) and makes it the
    // owner's current folder; ends recursive mode.
    void ListFolder(const QString& folder);
    // Shows a folder's rows, the selected and current rows kept by name; a partial listing (the first
    // entries read) keeps the list loading until the complete one replaces it.
    void ShowListing(FolderContents contents, bool complete);
    // Takes over a finished recursive listing as one sorted group, after the folders below that could not be
    // listed (each path with the system's reason), which show with their reasons instead of as empty.
    void SetRecursiveList(std::vector<QString> paths, const QList<std::pair<QString, QString>>& unlisted = {});
    // Selects and shows the row of exactly this path; nothing when there is none.
    void SelectItemByPath(const QString& path);
    // The same once the next listing has arrived.
    void SelectAfterListing(const QString& path);
    // The selected rows' paths in row order, folders with a trailing "/".
    QStringList SelectedPaths() const;
    // The focused row, or -1.
    int GetSelectionMark() const;
    // Repaints the icons of the rows on screen, so icons and overlays found in the background appear.
    void RepaintVisibleIcons();

    ExplorerFileListModel& Model() const { return *m_model; }
    bool IsRecursive() const { return m_recursive; }
    void SetRecursive(bool recursive) { m_recursive = recursive; }
    bool IsLoading() const { return m_loading; }
    // Selects the next row, from the focused one on, whose name starts with what was typed; keys typed in
    // quick succession build one prefix.
    void keyboardSearch(const QString& search) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OpenRow(int row);

    CFileExplorerDialog* m_owner;
    ExplorerFileListModel* m_model;
    bool m_recursive = false;
    bool m_loading = false;
    QString m_selectAfterListing;
    quint64 m_generation = 0;  // a newer listing replaces an older one still on its way
    CancelToken m_token;
    // Keys typed in quick succession: one prefix.
    QString m_typed;
    QElapsedTimer m_lastKey;
};
