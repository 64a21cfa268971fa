// Popup items named by the command table's rows.
#include "controls/CommandPopup.h"

#include "controls/ContextMenu.h"
#include "core/ids/CommandTable.h"

void AppendCommandItems(CContextMenu& menu, std::span<const int> ids)
{
    for (int id : ids)
        menu.AppendItem(ContextMenuItem{id, QString::fromStdString(CommandPopupCaption(id))});
}
