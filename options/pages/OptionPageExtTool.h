// The External Tools page: the settings' tool list edited in place; Cancel puts back the list the page
// opened with, and OK rebuilds the Tools menu and toolbar when anything changed.
#pragma once

#include "options/pages/OptionPage.h"

#include "core/settings/SettingsExternalTool.h"

#include <vector>

class QCheckBox;
class CPathLineEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

class COptionPageExtTool : public OptionPage {
public:
    static constexpr int kListId = 1189;
    static constexpr int kAddId = 1047;
    static constexpr int kDeleteId = 1048;
    static constexpr int kUpId = 1052;
    static constexpr int kDownId = 1049;
    static constexpr int kTitleId = 1133;
    static constexpr int kInitDirId = 1130;
    static constexpr int kFolderMenuId = 1478;
    static constexpr int kCmdLineId = 1129;
    static constexpr int kBrowseProgramId = 1045;
    static constexpr int kParameterId = 1132;
    static constexpr int kParameterMenuId = 1051;
    static constexpr int kIconId = 1131;
    static constexpr int kBrowseIconId = 1050;
    static constexpr int kShowOutputId = 1081;
    static constexpr int kShowWindowId = 1082;

    struct Placeholder {
        const char* text;
        const char* label;
    };
    static constexpr Placeholder kParameterPlaceholders[] = {
        {"%f", "Full File Path"}, {"%d", "File Directory"},      {"%n", "File Name"},     {"%e", "File Extension"},
        {"%w", "Current Word"},   {"%l", "Current Line Number"}, {"%c", "Current Column"},
    };
    static constexpr Placeholder kFolderPlaceholders[] = {{"%d", "File Directory"}, {"%p", "Project Directory"}};

    COptionPageExtTool();

    void Apply() override;
    void Cancel() override;

    void ShowTool(int index);
    void UpdateMoveButtons();
    void Add();
    void Delete();
    // Swaps the selected tool with its neighbour above (-1) or below (+1).
    void Move(int step);
    // Asks for the program; false when cancelled.
    bool BrowseProgram();
    void BrowseIcon();
    // The placeholders of the menus; index is the item's position, -1 for a dismissed menu.
    void InsertParameter(int index);
    void SetFolderPlaceholder(int index);

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    int Selected() const;
    ExternalTool* SelectedTool();
    // A field that holds a path shows it readably and hands back its bytes.
    QLineEdit* AddEdit(QWidget* parent, int id, QString ExternalTool::*field, bool holdsPath = false);
    void ShowFields(const ExternalTool& tool);
    // The item chosen from a menu of placeholders at the button, -1 when dismissed.
    int ChoosePlaceholder(QPushButton* button, std::span<const Placeholder> items) const;

    QListWidget* m_list = nullptr;
    QLineEdit* m_title = nullptr;
    CPathLineEdit* m_cmdLine = nullptr;
    QLineEdit* m_parameter = nullptr;
    CPathLineEdit* m_initDir = nullptr;
    CPathLineEdit* m_icon = nullptr;
    QCheckBox* m_showOutput = nullptr;
    QCheckBox* m_showWindow = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    std::vector<ExternalTool> m_kept;
    bool m_showing = false;
    int m_parameterStart = 0;    // the parameter box's selection when it lost the focus
    int m_parameterLength = 0;
};
