// The main window's four toolbars: the main one, whose buttons the "Toolbar" setting chooses, and the
// HTML, browser and external-tools bars that their own commands fill. Buttons are the shared command
// actions, so a button and its menu item always agree.
#pragma once

#include "core/settings/SettingsExternalTool.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <span>
#include <vector>

class CMyToolBar;
class CommandActions;
class QAction;
class QMainWindow;
class QMenu;
class QWidget;

class MainToolBars : public QObject {
    Q_OBJECT
public:
    enum Bar : int { MainBar, HtmlBar, BrowserBar, ExternalToolsBar, BarCount };
    static constexpr int kFindBoxWidth = 150;

    MainToolBars(QMainWindow* window, CommandActions& actions);

    CMyToolBar* GetToolBar(int bar) const { return m_bars[static_cast<std::size_t>(bar)]; }

    // The "Toolbar" setting's ids in order; 0 is a separator, pieces that are not numbers are skipped.
    static std::vector<int> ParseToolbarText(const QString& text);
    static std::span<const int> DefaultToolbar();

    // Fills the main toolbar from the setting's text; a text without ids gives the default buttons.
    void SetupToolBar(const QString& toolbarText);
    // Rebuilds the main toolbar; an empty list changes nothing.
    void FillMainToolbar(const std::vector<int>& ids);
    // The ids of the main toolbar's buttons and separators (0), in order.
    std::vector<int> MainToolbarIds() const;
    // One button per configured tool that has a command id: the tool's icon file, else its program's
    // icon, with the title as tip. Replaces the bar's buttons.
    void SetupExternalToolsToolbar(const std::vector<ExternalTool>& tools);
    // Shows the bars as the settings say; locked bars cannot be moved. A bar without buttons stays
    // hidden until its commands arrive. The main bar is never movable.
    void ApplyToolbarVisibility(bool showMain, bool showHtml, bool showWeb, bool showExtTools, bool locked);

    // What the drop-down part of a button (New, Toggle Fold, ...) lists, filled each time it opens.
    using MenuFiller = std::function<void(QMenu* menu)>;
    void SetDropDownMenu(int id, MenuFiller filler);
    // The control that takes the place of the find-box button (40128), made each time it is placed.
    using ControlFactory = std::function<QWidget*(QWidget* parent)>;
    void SetFindBoxFactory(ControlFactory factory) { m_findBoxFactory = std::move(factory); }
    QWidget* FindBox() const { return m_findBox; }

private:
    void MakeDropDown(int id);

    QMainWindow* m_window;
    CommandActions& m_actions;
    std::array<CMyToolBar*, BarCount> m_bars{};
    std::map<int, MenuFiller> m_dropDowns;
    ControlFactory m_findBoxFactory;
    QWidget* m_findBox = nullptr;
    QAction* m_findBoxAction = nullptr;
};
