// The File Explorer's view: the folder tree and the file list divided by a drag bar (stacked or side by
// side) with the file-type filter; the back history, the pattern, the recursive listing and the toolbar's
// commands.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class CDocument;
class CExplorerFileListView;
class CFileExplorerFilterCombo;
class CFileExplorerTreeView;
namespace Platform {
class FolderWatch;
}
class QSplitter;
class QTimer;
class QVBoxLayout;
struct ExplorerLayout;

namespace Win32xx {
class CToolBar;
}

// What the explorer asks of the main window.
struct ExplorerHost {
    std::function<bool(const QString& path)> openFile;
    std::function<CDocument*()> activeDocument;
};

// The drag bar's size kept inside the panel: never below 30 pixels for either pane.
int ClampSplitSize(int size, int extent);

class CFileExplorerDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHistoryLimit = 20;

    // Where a new explorer starts: the full tree at the home folder, or an empty tree and no folder.
    enum class Start { HomeFolder, Empty };

    CFileExplorerDialog(ExplorerLayout& layout, ExplorerHost host, QWidget* parent = nullptr,
                        Start start = Start::HomeFolder);
    ~CFileExplorerDialog() override;

    // The panel toolbar whose buttons follow the state (Backward, recursive, layout, hidden); may be null.
    void SetToolBar(Win32xx::CToolBar* toolBar);
    // A toolbar command; false for ids it does not know.
    bool OnCommand(int id);
    // The drop-down of Backward (the history) or User Folder (the favourites) at a screen point.
    void ShowDropDownMenu(int id, const QPoint& screenPoint);

    void ListSelectedFolder();
    void SetFilter(const QString& text);
    void StartRecursiveList();
    void AddToHistory(const QString& folder);
    void LocateActiveFile();
    void RecalcLayout();
    // A folder of the list: a name of the current folder, ".." for its parent, or a full path.
    void OpenSubFolder(const QString& name);
    void OpenFileFromList(const QString& path);
    // Lists the current folder again and re-reads the tree, after a command that changed the disk.
    void RefreshAfterChange();
    // The icon timer's work: while system or overlay icons are on, repaints the list's visible icons and
    // rewrites the tree's, so what the background lookups found appears.
    void RefreshIcons();

    virtual QString GetCurrentFolder() const { return m_currentFolder; }
    virtual void ResetListModeButtons();
    // The folder the list shows; its changes on disk (a file made or removed from outside) list it again.
    void SetCurrentFolder(const QString& folder);
    const QString& GetPattern() const { return m_pattern; }
    bool IsShowHidden() const { return m_showHidden; }
    const QStringList& History() const { return m_history; }
    int HistoryIndex() const { return m_historyIndex; }
    ExplorerLayout& Layout() const { return m_layout; }
    const ExplorerHost& Host() const { return m_host; }

    CFileExplorerTreeView& Tree() const { return *m_tree; }
    CExplorerFileListView& List() const { return *m_list; }
    CFileExplorerFilterCombo& FilterCombo() const { return *m_combo; }
    QSplitter& Splitter() const { return *m_splitter; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The folder is watched, and the icons kept up to date, only while the explorer is shown; shown again, it
    // lists the folder afresh for what changed meanwhile.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void WatchCurrentFolder();
    void Backward();
    void ListAgain();
    void CheckButton(int id, bool check);
    void EnableButton(int id, bool enable);
    void ApplySplitSize();

    ExplorerLayout& m_layout;
    ExplorerHost m_host;
    QSplitter* m_splitter;
    CFileExplorerTreeView* m_tree;
    QWidget* m_listPane;
    QVBoxLayout* m_listLayout;
    CExplorerFileListView* m_list;
    CFileExplorerFilterCombo* m_combo;
    QVBoxLayout* m_mainLayout;
    QTimer* m_iconTimer;
    Platform::FolderWatch* m_folderWatch;
    QTimer* m_folderChanged;    // gathers a burst of changes into one listing
    bool m_missedChanges = false;  // hidden while a folder was shown: it may have changed unwatched
    QByteArray m_stampWhenHidden;  // the shown folder's time and identity when the explorer was hidden
    Win32xx::CToolBar* m_toolBar = nullptr;
    QStringList m_history;
    QString m_currentFolder = QStringLiteral("/");
    QString m_pattern = QStringLiteral("*.*");
    int m_historyIndex = 0;
    bool m_showHidden = false;
    bool m_goingBack = false;
    // The folder the explorer opens at start; the folders the tree passes on its way there are no history.
    QString m_startFolder;
};
