// The main window's view of the registered panels: caption, side and command of each, the default
// layout, and which panels hear each notification code.
#pragma once

#include "core/services/IPanel.h"

#include <Qt>

#include <vector>

// Null for numbers without a registered panel (10 and those outside the panel ids among them).
const PanelInfo* FindPanelInfo(int id);
// The registered panel's side; the bottom for others.
Qt::DockWidgetArea PanelSide(int id);
// The default layout: one group per side (left, right, top, bottom), each as its panel ids in tab
// order, the group's head first; made of the registered panels that have a default place.
std::vector<std::vector<int>> DefaultPanelGroups();
// The panels a notification code goes to, in delivery order; empty for an unknown code.
std::vector<int> NotificationReceivers(int code);
