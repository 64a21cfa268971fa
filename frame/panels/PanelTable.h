// The panels the main window knows: caption, side and the command that shows each, and which panels
// hear each notification code.
#pragma once

#include <Qt>

#include <span>

struct PanelInfo {
    int id;
    const char* caption;
    int showCommand;  // 0 without one
};

// Null for 10 and for numbers outside the panel ids.
const PanelInfo* FindPanelInfo(int id);
// Left for the file, explorer, function-list, FTP, project and clip panels; bottom for the others.
Qt::DockWidgetArea PanelSide(int id);
// The panels a notification code goes to, in delivery order; empty for an unknown code.
std::span<const int> NotificationReceivers(int code);
