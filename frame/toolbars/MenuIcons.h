// The menu icons the program gives commands while it runs (a tool's icon, a popup item's resource):
// each replaces the command's own picture until it is removed again.
#pragma once

#include <QIcon>
#include <QString>

#include <set>

class CommandActions;

class MenuIcons {
public:
    explicit MenuIcons(CommandActions& actions) : m_actions(actions) {}

    // The icon, at 16 by 16 with a greyed copy for the disabled item, becomes the command's; returns 1.
    int AddMenuIcon(int id, const QIcon& icon);
    void AddMenuIconFromResource(int id, int iconId);
    // 0, with nothing changed, when the file holds no picture.
    int AddMenuIconFromFile(int id, const QString& path);
    // The command shows its own picture again (or none); returns 1.
    int RemoveMenuIcon(int id);
    bool HasMenuIcon(int id) const { return m_ids.count(id) != 0; }

private:
    CommandActions& m_actions;
    std::set<int> m_ids;
};
