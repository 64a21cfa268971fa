// The list of external browsers offered for previewing HTML files. Edits go straight into the settings'
// list; Cancel puts back the list as it was when the dialog opened.
#pragma once

#include "controls/BannerDialog.h"
#include "core/settings/SettingsMenuItems.h"

#include <functional>
#include <vector>

class CIconButton;
class CMyEditCtrl;
class QListWidget;

class CBrowserCfgDlg : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 312;
    enum ControlId {
        IdBrowse = 1380, IdList = 1381, IdRemove = 1382, IdUp = 1383, IdDown = 1384, IdPath = 1385, IdAdd = 1386,
        IdMenuText = 1387,
    };

    // accepted runs after OK (the main window refreshes the preview button's icon).
    explicit CBrowserCfgDlg(std::function<void()> accepted = {}, QWidget* parent = nullptr);

    // Picks a browser program; empty when cancelled. Tests install their own.
    using ProgramChooser = std::function<QString(QWidget* owner)>;
    static ProgramChooser SetProgramChooser(ProgramChooser chooser);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;
    void OnCancel() override;

    // The menu-text edit changed: renames the selected browser.
    void OnMenuTextChanged(const QString& text);

protected:
    void CreateControls() override;

private:
    std::vector<BrowserItem>& Browsers();
    int Selected() const;
    void ShowItem(int index);
    void Select(int index);
    void Swap(int index, int other);
    void Browse();

    std::function<void()> m_accepted;
    std::vector<BrowserItem> m_saved;
    QListWidget* m_list = nullptr;
    CMyEditCtrl* m_menuText = nullptr;
    CMyEditCtrl* m_path = nullptr;
    CIconButton* m_up = nullptr;
    CIconButton* m_down = nullptr;
};
