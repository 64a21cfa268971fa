// The Keyboard page: the main window's menu commands, then the other commands, with their shortcuts; assign, remove, default and
// reset all take effect at once, OK stores the list.
#pragma once

#include "options/pages/OptionPage.h"

#include <QString>

class CMyHotKey;
class QLabel;
class QMenu;
class QMenuBar;
class QTreeWidget;

// A menu command as the page lists it.
struct CMenuItemInfo {
    unsigned id;
    QString caption;
};

// Every item of the menu with an id above 1000 (recent files 66-80 and separators never), with its
// clean caption; with recurse, sub-menus are walked instead of listed (a listed one reads 0xFFFFFFFF).
void CollectMenuCommands(const QMenu& menu, std::vector<CMenuItemInfo>& list, bool recurse);

class COptionPageKeyboard : public OptionPage {
public:
    static constexpr int kMainMenusId = 1192;
    static constexpr int kSubMenusId = 1193;
    static constexpr int kHotKeyId = 1318;
    static constexpr int kAssignId = 1043;
    static constexpr int kRemoveId = 1059;
    static constexpr int kDefaultId = 1063;
    static constexpr int kResetAllId = 1062;
    static constexpr int kDescriptionId = 1220;

    COptionPageKeyboard();

    void Apply() override;
    void Cancel() override {}

    void FillMainMenus();
    void FillSubMenus(const QMenu* menu);
    // The commands that no menu of the bar holds, so they can have a shortcut too.
    void FillOtherCommands(const QMenuBar& bar);
    void ShowHotKey(unsigned command);
    // False when another command holds the key and the user keeps it there; Yes takes it away.
    bool ConfirmHotKey(quint16 word);
    // The buttons' actions on the selected command.
    void Assign();
    void Remove();
    void Default();
    void ResetAll();

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    unsigned SelectedCommand() const;
    // The shortcuts in force follow the current list at once.
    static void ApplyAccelerators();
    QMenuBar* MenuBar() const;

    QTreeWidget* m_mainMenus = nullptr;
    QTreeWidget* m_subMenus = nullptr;
    CMyHotKey* m_hotKey = nullptr;
    QLabel* m_description = nullptr;
};
