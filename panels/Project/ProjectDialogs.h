// The "New Project" and "Manage Projects" dialogs.
#pragma once

#include "controls/BannerDialog.h"
#include "controls/PathLineEdit.h"
#include "core/settings/SettingsExplorer.h"

#include <vector>

class QLineEdit;
class QListWidget;
class QTreeWidget;

class CProjectCreateDialog : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1244;
    static constexpr int kNameId = 1147;
    static constexpr int kFolderId = 1146;
    static constexpr int kBrowseId = 1058;
    static constexpr int kLanguagesId = 1297;

    explicit CProjectCreateDialog(const std::vector<ProjectInfo>& existing, QWidget* parent = nullptr);

    // The name, folder and checked languages once the dialog ended with OK.
    ProjectInfo Result() const { return m_result; }
    // Fills the folder box with the folder and the name box with its last part.
    void SetFolder(const QString& folder);
    bool OnInitDialog() override;
    // Checks the name and folder against the saved projects; the dialog stays open with a message on a clash.
    void OnOK() override;

    QLineEdit* NameBox() const { return m_name; }
    CPathLineEdit* FolderBox() const { return m_folder; }
    QTreeWidget* Languages() const { return m_languages; }

private:
    const std::vector<ProjectInfo>& m_existing;
    QLineEdit* m_name;
    CPathLineEdit* m_folder;
    QTreeWidget* m_languages;
    ProjectInfo m_result;
};

// Renames and removes the settings' projects; every change applies at once.
class CProjectManageDialog : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1235;
    static constexpr int kListId = 1196;
    static constexpr int kFolderId = 1145;
    static constexpr int kRenameId = 1061;
    static constexpr int kRemoveId = 1060;

    explicit CProjectManageDialog(std::vector<ProjectInfo>& projects, QWidget* parent = nullptr);
    bool OnInitDialog() override;

    void Remove();
    void Rename();

private:
    void ShowFolder();

    std::vector<ProjectInfo>& m_projects;
    QListWidget* m_list;
    QLineEdit* m_folderLine;
};
