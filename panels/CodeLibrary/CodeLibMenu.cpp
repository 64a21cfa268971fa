// The Code Library's popup menus.
#include "panels/CodeLibrary/CodeLibMenu.h"

#include "platform/Win32xx/Resource.h"

#include <QAction>
#include <QMenu>

// Builds a popup menu from the items, keeps each command id in its action's data, and blocks in
// exec until the user chooses or dismisses it. Id 0 marks a separator, so it can also stand for
// "nothing chosen" in the result.
int ExecCodeLibMenu(QWidget* parent, std::span<const CodeLibMenuItem> items, const QPoint& screenPoint,
                    const QWidget* toolBar)
{
    QMenu menu(parent);
    for (const CodeLibMenuItem& item : items) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(item.text));
        action->setData(item.id);
        if (item.icon >= 0) {
            action->setIcon(Win32xx::LoadIconResource(item.icon));
        } else if (toolBar != nullptr) {
            for (const QAction* button : toolBar->actions()) {
                // Buttons are matched by the command id in their own data.
                if (button->data().toInt() == item.id)
                    action->setIcon(button->icon());
            }
        }
    }
    QAction* chosen = menu.exec(screenPoint);
    return chosen != nullptr ? chosen->data().toInt() : 0;
}
