// Menu icons added and removed at run time.
#include "frame/toolbars/MenuIcons.h"

#include "frame/commands/CommandActions.h"
#include "frame/toolbars/CommandImages.h"
#include "platform/Win32xx/Resource.h"

#include <QAction>

namespace {
// Replaces the icon on a command's shared action and remembers the ids that were given one, so
// that removal restores the command's own picture for just those ids.
constexpr int kMenuIconSize = 16;
} // namespace

int MenuIcons::AddMenuIcon(int id, const QIcon& icon)
{
    m_actions.Action(id)->setIcon(WithGreyedCopy(icon.pixmap(kMenuIconSize, kMenuIconSize)));
    m_ids.insert(id);
    return 1;
}

void MenuIcons::AddMenuIconFromResource(int id, int iconId)
{
    const QIcon icon = Win32xx::LoadIconResource(iconId);
    if (!icon.isNull())
        AddMenuIcon(id, icon);
}

int MenuIcons::AddMenuIconFromFile(int id, const QString& path)
{
    const QIcon icon(path);
    // An icon made from a path is not null even when the file is missing or unreadable, so a
    // pixmap has to be drawn to find out.
    if (icon.pixmap(kMenuIconSize, kMenuIconSize).isNull())
        return 0;
    return AddMenuIcon(id, icon);
}

int MenuIcons::RemoveMenuIcon(int id)
{
    if (m_ids.erase(id) != 0)
        m_actions.Action(id)->setIcon(CommandIcon(id));
    return 1;
}
