// The HTML toolbar's and the browser toolbar's commands.
#pragma once

#include <functional>

class CDocument;
class CommandRouter;
class QMenu;
class QWidget;

void RegisterHtmlCommands(CommandRouter& router, QWidget* frame, std::function<CDocument*()> activeDocument);

// The browser menu's items: "Browser Config..." and one per configured browser.
constexpr int kBrowserConfigChoice = 1;
constexpr int kFirstBrowserChoice = 2;
// Fills the drop-down menu of an HTML toolbar button (heading, image, list, form control, browser).
void FillHtmlDropDownMenu(int id, QMenu* menu);
