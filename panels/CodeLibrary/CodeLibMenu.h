// The Code Library's popup menus: the tree's folder and tag menus and the snippet list's menu.
#pragma once

#include <span>

class QPoint;
class QWidget;

struct CodeLibMenuItem {
    int id;            // 0 for a separator
    const char* text;
    int icon = -1;     // icon resource, -1 for none
};

// Shows the items at the screen point; the chosen command, or 0. An item without an icon resource shows
// the picture of the tool bar's button for its command, when a tool bar is given.
int ExecCodeLibMenu(QWidget* parent, std::span<const CodeLibMenuItem> items, const QPoint& screenPoint,
                    const QWidget* toolBar = nullptr);
