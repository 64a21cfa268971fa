// The Find In Directory page: a folder, file patterns and sub-folders, and List All of every match.
#pragma once

#include "editing/find/TextFindReplaceDlg.h"

#include <functional>

class CTextFindInDirDlg : public CTextFindReplaceDlg {
    Q_OBJECT
public:
    enum ControlId {
        IdBrowse = 1053, IdCurrentFileDir = 1086, IdIncludeSubDirs = 1093, IdProjectDir = 1096, IdListAll = 1154,
        IdFolderCombo = 1155, IdFilterCombo = 1291, IdFilterMenu = 1295,
    };
    static constexpr int kResourceId = 1255;

    explicit CTextFindInDirDlg(bool docked = false, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void UpdateControls() override;
    // Reads the page (when shown) into the global options and runs the folder search; nothing when the
    // folder or the patterns are empty. Returns the number of matches.
    int StartSearch();
    // The file-type menu's items: "All Types(*.*)" and each language with its patterns.
    static QStringList FilterMenuItems();

protected:
    void AddPageRows(QGridLayout& grid, int& row) override;
    void AddPageButtons(QVBoxLayout& column) override;
    bool HasScope() const override { return false; }

private:
    void ShowFilterMenu();

    CMyComboBox* m_folderCombo = nullptr;
    CMyComboBox* m_filterCombo = nullptr;
};
