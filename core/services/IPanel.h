// A docking panel the main window makes from its number on demand, and the notifications it hears.
#pragma once

#include <Qt>

#include <vector>

class QDockWidget;

struct PanelInfo {
    int id;               // its PanelId
    const char* caption;  // caption and tab text
    int showCommand;      // the command that shows it, 0 without one
    Qt::DockWidgetArea side;
    // The notification codes it hears. A code heard by several panels reaches them in the order
    // the panels were registered.
    std::vector<int> notifications;
};

class IPanel {
public:
    virtual ~IPanel() = default;

    virtual const PanelInfo& Info() const = 0;
    // A new docker for the panel (a CMyDocker, which hears its notifications through OnPanelNotify);
    // the main window owns it.
    virtual QDockWidget* CreateDocker() = 0;
};
