// "Manage Macro": renames and deletes saved macros on a working copy that OK hands back.
#pragma once

#include "controls/BannerDialog.h"
#include "core/settings/SettingsMacro.h"

#include <vector>

class QTreeWidget;

class CMacroManageDlg : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1252;
    static constexpr int kListId = 1152;
    static constexpr int kOkId = 1007;
    static constexpr int kDeleteId = 1153;

    explicit CMacroManageDlg(std::vector<MacroInfo> macros, QWidget* parent = nullptr);

    // The edited list: names, ids and steps as they are now.
    const std::vector<MacroInfo>& Macros() const { return m_macros; }
    QTreeWidget* GetList() const { return m_list; }

    bool OnInitDialog() override;
    // Enter does not close the dialog; only the OK button hands the list back.
    void OnOK() override {}
    // Deletes the macros of the selected rows (not of the row the keyboard's focus frame has moved to).
    void DeleteSelected();

protected:
    void CreateControls() override;

private:
    std::vector<MacroInfo> m_macros;
    QTreeWidget* m_list = nullptr;
};
