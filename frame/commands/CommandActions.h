// One QAction per command id, shared by the menu bar, the toolbars and the popups; a trigger from any
// of them reaches one function with the id.
#pragma once

#include "frame/commands/CommandStates.h"
#include "frame/commands/MainMenu.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

class CommandActions : public QObject {
    Q_OBJECT
public:
    using Trigger = std::function<void(int id)>;
    // A command without a handler stays in its menu, disabled: routable says which ids have one.
    using Routable = std::function<bool(int id)>;

    CommandActions(Trigger trigger, Routable routable, QObject* parent = nullptr);

    // The command's action, made on first use with its caption and default shortcut (id in data()).
    QAction* Action(int id);
    // The action when it exists, else null.
    QAction* Find(int id) const;
    // Gives every action made from now on its look (picture, status-bar help); those made before are
    // decorated here too.
    void SetDecorator(std::function<void(QAction*)> decorate);

    // The state a command asks for; it shows only while the command has a handler.
    void EnableCommand(int id, bool enable);
    void EnableCommandRange(int first, int last, bool enable);
    void SetCommandChecked(int id, bool checked);
    // Applies computed states, then sets every action from the state it asks for and whether its
    // command has a handler now: a handler registered after its action was made enables it.
    void Apply(const CommandStates& states);
    // Counts the actions made and their changes other than by Apply.
    unsigned long long Generation() const { return m_generation; }

    // Fills the menu bar from the layout; items marked grayed start disabled.
    void BuildMenuBar(QMenuBar* bar, const std::vector<MenuNode>& layout);
    // Adds the layout's items and submenus to the menu.
    void FillMenu(QMenu* menu, const std::vector<MenuNode>& nodes);
    QList<QAction*> AllActions() const { return m_actions.values(); }

private:

    Trigger m_trigger;
    Routable m_routable;
    std::function<void(QAction*)> m_decorate;
    QHash<int, QAction*> m_actions;
    // The state each command asks for, from the state rules or set by hand; true when never set.
    QHash<int, bool> m_asked;
    unsigned long long m_generation = 0;
    bool m_applying = false;
};
