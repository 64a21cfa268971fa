// The clean caption of a command in the main window's menus.
#include "options/pages/MainMenuCaption.h"

#include "core/util/AppGlobals.h"
#include "core/util/WindowHelpers.h"

#include <QMenu>
#include <QMenuBar>

// Looks the command up with a null menu first, and only when that gives no caption goes through
// the menu bar's top menus from left to right, returning the first caption that is not empty.
QString MainMenuCaption(int command)
{
    const QMenuBar* bar = MainWindowHandle != nullptr ? MainWindowHandle->findChild<QMenuBar*>() : nullptr;
    QString caption = GetMenuItemTextClean(nullptr, command, MenuLookup::ByCommand);
    if (bar == nullptr || !caption.isEmpty())
        return caption;
    for (const QAction* top : bar->actions()) {
        caption = GetMenuItemTextClean(top->menu(), command, MenuLookup::ByCommand);
        if (!caption.isEmpty())
            return caption;
    }
    return {};
}
