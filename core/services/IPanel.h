// A docking panel the main window makes from its number on demand, the notifications it hears and its
// place in the default layout.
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

// Where the default panel layout puts a panel: its tab's place in the group on its side, the first
// place heading the group. A panel without a place is not part of the default layout.
struct PanelPlace {
    int tab = -1;
    bool InDefaultLayout() const { return tab >= 0; }
};

class IPanel {
public:
    virtual ~IPanel() = default;

    // Given by whoever registers the panel (app/), not by the panel itself.
    PanelPlace DefaultPlace() const { return m_defaultPlace; }
    void SetDefaultPlace(PanelPlace place) { m_defaultPlace = place; }

    virtual const PanelInfo& Info() const = 0;
    // A new docker for the panel (a CMyDocker, which hears its notifications through OnPanelNotify);
    // the main window owns it.
    virtual QDockWidget* CreateDocker() = 0;
    // The icon of its tab (a resource id), -1 for none; shown also before the docker is made.
    virtual int TabIcon() const { return -1; }
    // The main window puts a stand-in in a hidden tab and makes the docker when the tab is first shown.
    // A panel that takes input through a service while it has no docker keeps it from here on.
    virtual void Defer() {}

private:
    PanelPlace m_defaultPlace;
};
