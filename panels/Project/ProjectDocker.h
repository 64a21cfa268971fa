// The Project panel (panel 6): a menu of projects, an explorer rooted at the loaded project's folder and
// filtered to its languages (or listing all its files), and its symbols with a filter.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "core/services/IPanel.h"
#include "panels/Project/ProjectTags.h"
#include "panels/Tags/TagsManager.h"

#include <QAbstractListModel>
#include <QWidget>

#include <memory>
#include <vector>

class CProjectExplorerDlg;
class QLineEdit;
class QListView;
class QStackedWidget;

// The rows of the symbols list: the project tags that pass the filter.
class ProjectTagsModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Keeps the tags whose names hold the filter's letters in order.
    void SetFilter(const QString& filter);
    // The file, line and offset of a row's tag; false for a row out of range.
    bool TagAt(int row, TagInfo& info) const;

private:
    std::shared_ptr<const TagIndex> m_tags;
    std::vector<std::size_t> m_visible;
};

// The symbols view: filter box 1122 over list 1296.
class CProjectTagsDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFilterId = 1122;
    static constexpr int kListId = 1296;

    explicit CProjectTagsDlg(QWidget* parent = nullptr);
    // Shows the project manager's tags again under the current filter.
    void Reload();
    // Opens the row's tag at its line.
    void GoToRow(int row);
    QLineEdit* FilterBox() const { return m_filter; }
    QListView* List() const { return m_list; }
    ProjectTagsModel& Model() { return *m_model; }

private:
    void OnFilterChanged();

    QLineEdit* m_filter;
    QListView* m_list;
    ProjectTagsModel* m_model;
    QString m_filterText;
};

class CProjectDockContainer : public CMyDockContainer {
    Q_OBJECT
public:
    static constexpr int kTabIcon = 161;

    CProjectDockContainer();

    bool OnCommand(int id, int code) override;
    // Makes the project current and loads its tags and files under a progress dialog; a cancelled load
    // keeps the previous project and lists.
    void LoadProject(const ProjectRef& project);
    void ShowProjectMenu();
    void NewProject();
    void ManageProjects();
    void ShowExplorerView();
    void ShowFileListView();
    void ShowSymbolsView();
    void EnableButton(int id, bool enable);

    CProjectTagsDlg& Symbols() { return *m_symbols; }
    CProjectExplorerDlg& Explorer() const { return *m_explorer; }

protected:
    void SetupToolBar() override;

private:
    void CheckViewButtons(int shown);

    QStackedWidget* m_stack;
    CProjectExplorerDlg* m_explorer;
    CProjectTagsDlg* m_symbols;
};

class CProjectDocker : public CMyDocker {
    Q_OBJECT
public:
    CProjectDocker();
    ~CProjectDocker() override;
    // The drop-down arrow of button 40099 shows the project menu.
    intptr_t OnNotify(quintptr wParam, Win32xx::NotifyHeader* header) override;
    void OnPanelNotify(const PanelNotification& record) override;
    CProjectDockContainer& Container() { return m_container; }

private:
    CProjectDockContainer m_container;
};

class ProjectPanel : public IPanel {
public:
    const PanelInfo& Info() const override;
    QDockWidget* CreateDocker() override;
    int TabIcon() const override { return CProjectDockContainer::kTabIcon; }
};
