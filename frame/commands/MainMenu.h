// The layout of the main menu: submenus, items by command id and separators.
#pragma once

#include <vector>

// An item (id above 0), a separator (id 0) or a submenu (children, caption of its own).
struct MenuNode {
    int id = 0;
    const char* caption = nullptr;  // submenus only; items take theirs from the command table
    bool grayed = false;            // the item starts disabled
    std::vector<MenuNode> children;

    bool IsSubMenu() const { return caption != nullptr; }
    bool IsSeparator() const { return caption == nullptr && id == 0; }
};

// The menu bar's top-level submenus, in order; Window > Panels lists the registered panels.
std::vector<MenuNode> MainMenuLayout();
// The one menu of the window's panels and bars (a right click on a panel's caption, the menu bar, the dock
// area or a toolbar): Window > Panels' items, then the bars of View > Show.
std::vector<MenuNode> PanelsAndBarsMenu();
// A main-window toolbar's menu: the panels and bars, then the toolbar commands of View > Show.
std::vector<MenuNode> ToolbarMenu();
// The ids of every item of the main menu, in menu order.
std::vector<int> MainMenuCommandIds();
