// The Code Library panel: the code library's folders by language and its tags, a search box that finds
// snippets as the user types, and the commands that add, rename and delete folders, tags and snippets.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "core/util/BackgroundWork.h"
#include "panels/CodeLibrary/CodeLibTreeView.h"

#include <QWidget>

class QLineEdit;
class QToolBar;

class CCodeLibDocker : public CMyDocker {
    Q_OBJECT
public:
    enum ControlId { IdSearch = 1122, IdTree = 1228 };

    CCodeLibDocker();
    ~CCodeLibDocker() override;

    // The panel while it exists, else null.
    static CCodeLibDocker* Current();

    // The commands 50026 to 50039; false for other ids.
    bool RunCommand(int id);

    // Builds the tree from the store: the three roots, the folders and the tags, all expanded.
    void LoadTree();
    // Lists the snippets of the selected folder or tag in the Code Snippets panel (empties it for a root).
    void ListSelected();
    // Lists the snippets whose text or title holds the search text (empties the list for an empty text).
    // The query runs on a worker with its own connection; a newer search cancels an older one.
    void Search();
    // True while a search has not shown its result.
    bool IsSearching() const { return m_searching; }
    // The search box's text became this.
    void SetSearchText(const QString& text);

    // The commands' work, after their questions were answered.
    QTreeWidgetItem* AddLanguageFolder(const QString& languageName);
    QTreeWidgetItem* AddChild(int type, const QString& name);
    void RenameSelected(const QString& name);
    void DeleteSelectedBranch();
    void CreateSnippet(qint64 folderId, const QString& title, int language, const QString& tagList);
    void DeleteCurrentSnippet();
    void GoToFolder();
    void ToggleExpansion();

    CCodeLibTreeView& Tree() { return *m_tree; }
    QLineEdit* SearchBox() const { return m_search; }
    bool IsExpanded() const { return m_expanded; }

private:
    void ShowRows(const std::vector<CodeSnippetRow>& rows);
    bool Confirm(const char* question);
    void AskForChild(int type);
    void AskForNewName();
    void AskForLanguageFolder();
    void AskForNewSnippet();
    void EditAttributes();

    CMyDockContainer m_container;
    QWidget m_page;
    QToolBar* m_toolBar;
    QLineEdit* m_search;
    CCodeLibTreeView* m_tree;
    bool m_expanded = true;
    bool m_searching = false;
    CancelToken m_searchRun;
};
