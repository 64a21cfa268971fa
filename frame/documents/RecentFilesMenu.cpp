// The recent-files items of the File menu.
#include "frame/documents/RecentFilesMenu.h"

#include "core/ids/CommandIds.h"
#include "core/util/StringHelpers.h"
#include "frame/commands/CommandActions.h"
#include "core/fileaccess/FileAccess.h"

#include <QAction>
#include <QMenu>

namespace {

// Shows the recent paths through a fixed range of command actions, one action per place.
// ConnectRecentFilesMenu finds the menu through the range's first action, fills it once and
// refreshes it before each showing. UpdateRecentFilesMenu puts actions that are in no menu yet
// behind their predecessor, then sets text and visibility for the whole range.
QMenu* MenuOf(QAction* action)
{
    for (QObject* object : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(object))
            return menu;
    }
    return nullptr;
}

} // namespace

void UpdateRecentFilesMenu(CommandActions& actions, const QStringList& paths)
{
    const CommandRange& range = CommandRanges::RecentFiles;
    QAction* first = actions.Action(range.first);
    QMenu* menu = MenuOf(first);
    QAction* previous = first;
    for (int id = range.first; id <= range.last; ++id) {
        const int index = id - range.first;
        QAction* action = actions.Action(id);
        if (menu != nullptr && MenuOf(action) == nullptr) {
            // Inserted after the one before it, so the numbers run down the menu.
            const QList<QAction*> items = menu->actions();
            // A null "before" action appends, which is the case when the previous item is the
            // menu's last.
            const qsizetype at = items.indexOf(previous);
            menu->insertAction(at + 1 < items.size() ? items.at(at + 1) : nullptr, action);
        }
        previous = action;
        if (index < paths.size()) {
            // The caption is filled in last, so a "%1" within a file name stays as it is. Index 0
            // gives "&1" and the name.
            action->setText(QStringLiteral("&%1 %2").arg(index + 1).arg(MenuCaption(ShownStoredDocument(paths[index]))));
            action->setVisible(true);
            action->setEnabled(true);
        } else {
            // The place-holder stays, greyed, while the list is empty.
            action->setText(QStringLiteral("Recent Files"));
            // Index 0 gets here only when the list is empty; the other unused places are hidden.
            action->setVisible(index == 0);
            action->setEnabled(false);
        }
    }
}

void ConnectRecentFilesMenu(CommandActions& actions, std::function<QStringList()> paths)
{
    // The first action must already be in its menu at this call, otherwise nothing is connected.
    QMenu* menu = MenuOf(actions.Action(CommandRanges::RecentFiles.first));
    if (menu == nullptr)
        return;
    UpdateRecentFilesMenu(actions, paths());
    // With the actions object as context, the connection ends when that object is destroyed, so
    // the captured reference is not used after it.
    QObject::connect(menu, &QMenu::aboutToShow, &actions,
                     [&actions, paths = std::move(paths)] { UpdateRecentFilesMenu(actions, paths()); });
}
