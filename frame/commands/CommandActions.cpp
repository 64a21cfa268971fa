// The action registry and the menu bar built from it.
#include "frame/commands/CommandActions.h"

#include "core/ids/CommandTable.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

CommandActions::CommandActions(Trigger trigger, Routable routable, QObject* parent)
    : QObject(parent), m_trigger(std::move(trigger)), m_routable(std::move(routable))
{
}

QAction* CommandActions::Find(int id) const
{
    return m_actions.value(id, nullptr);
}

void CommandActions::SetDecorator(std::function<void(QAction*)> decorate)
{
    m_decorate = std::move(decorate);
    for (QAction* action : std::as_const(m_actions))
        m_decorate(action);
}

QAction* CommandActions::Action(int id)
{
    if (QAction* existing = Find(id))
        return existing;
    const CommandInfo* info = FindCommandInfo(id);
    auto* action = new QAction(info != nullptr ? QString::fromUtf8(info->caption) : QString::number(id), this);
    action->setData(id);
    if (const char* keys = DefaultShortcutOf(id))
        action->setShortcut(QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText));
    action->setEnabled(m_asked.value(id, true) && m_routable && m_routable(id));
    connect(action, &QAction::triggered, this, [this, id] {
        if (m_trigger)
            m_trigger(id);
    });
    // Any change but Apply's (a checkable action toggled by its trigger, a state set by hand) is counted.
    connect(action, &QAction::changed, this, [this] {
        if (!m_applying)
            ++m_generation;
    });
    m_actions.insert(id, action);
    if (m_decorate)
        m_decorate(action);
    ++m_generation;
    return action;
}

void CommandActions::EnableCommand(int id, bool enable)
{
    m_asked.insert(id, enable);
    if (QAction* action = Find(id))
        action->setEnabled(enable && m_routable && m_routable(id));
}

void CommandActions::EnableCommandRange(int first, int last, bool enable)
{
    for (int id = first; id <= last; ++id)
        EnableCommand(id, enable);
}

void CommandActions::SetCommandChecked(int id, bool checked)
{
    if (QAction* action = Find(id)) {
        action->setCheckable(true);
        // The menus' style shows a checked item's picture framed, which does not read as ticked: a
        // checkable item shows its tick there and keeps its picture for the toolbars.
        action->setIconVisibleInMenu(false);
        action->setChecked(checked);
    }
}

void CommandActions::Apply(const CommandStates& states)
{
    m_applying = true;
    for (const auto& [id, enabled] : states.enabled)
        m_asked.insert(id, enabled);
    // Ids the rules leave alone keep what they asked for last (Undo without a document, a state set by hand).
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(m_asked.value(it.key(), true) && m_routable && m_routable(it.key()));
    for (const auto& [id, checked] : states.checked)
        SetCommandChecked(id, checked);
    m_applying = false;
}

void CommandActions::BuildMenuBar(QMenuBar* bar, const std::vector<MenuNode>& layout)
{
    for (const MenuNode& node : layout) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(node.caption));
        FillMenu(menu, node.children);
    }
}

void CommandActions::FillMenu(QMenu* menu, const std::vector<MenuNode>& nodes)
{
    for (const MenuNode& node : nodes) {
        if (node.IsSubMenu()) {
            FillMenu(menu->addMenu(QString::fromUtf8(node.caption)), node.children);
        } else if (node.IsSeparator()) {
            menu->addSeparator();
        } else {
            QAction* action = Action(node.id);
            if (node.grayed)
                EnableCommand(node.id, false);
            menu->addAction(action);
        }
    }
}
