// Shortcuts from the accelerator list onto the command actions.
#include "frame/commands/ShortcutBinding.h"

#include "core/ids/CommandTable.h"
#include "frame/commands/CommandActions.h"
#include "frame/commands/ListKeysFirst.h"

#include <QAction>
#include <QWidget>

#include <map>
#include <set>

using Accelerators::AccelEntry;

ShortcutBinding::ShortcutBinding(QWidget* window, CommandActions& actions)
    : QObject(window), m_window(window), m_actions(actions)
{
    new ListKeysFirst(this);
}

std::vector<AccelEntry> ShortcutBinding::TableDefaults()
{
    std::vector<AccelEntry> entries;
    for (const DefaultShortcut& shortcut : DefaultShortcuts()) {
        const QKeySequence keys(QString::fromLatin1(shortcut.keys), QKeySequence::PortableText);
        if (const auto entry = Accelerators::AccelFromKeySequence(keys, static_cast<quint16>(shortcut.id)))
            entries.push_back(*entry);
    }
    return entries;
}

void ShortcutBinding::LoadFromSettings(const QString& keyboardText)
{
    Accelerators::DefaultList() = TableDefaults();
    Accelerators::CurrentList() = Accelerators::ParseKeyboardText(keyboardText, Accelerators::DefaultList());
    Apply(Accelerators::CurrentList());
}

void ShortcutBinding::Apply(const std::vector<AccelEntry>& entries)
{
    for (QAction* dispatcher : m_dispatchers) {
        m_window->removeAction(dispatcher);
        delete dispatcher;
    }
    m_dispatchers.clear();
    for (QAction* action : m_actions.AllActions()) {
        action->setShortcut(QKeySequence());
        action->setShortcutContext(Qt::WindowShortcut);
    }

    // The commands of each key, in list order.
    std::map<QKeySequence, std::vector<QAction*>> byKey;
    std::vector<QKeySequence> order;
    std::set<quint16> bound;
    for (const AccelEntry& entry : entries) {
        const QKeySequence keys = Accelerators::KeySequenceOf(entry);
        // One shortcut per command: the first entry wins.
        if (entry.command == 0 || keys.isEmpty() || !bound.insert(entry.command).second)
            continue;
        // A command made here gets its table shortcut; it is set again below.
        QAction* action = m_actions.Action(entry.command);
        action->setShortcut(QKeySequence());
        m_window->addAction(action);
        auto [it, added] = byKey.try_emplace(keys);
        if (added)
            order.push_back(keys);
        it->second.push_back(action);
    }
    for (const QKeySequence& keys : order) {
        const std::vector<QAction*>& sharing = byKey[keys];
        if (sharing.size() == 1) {
            sharing.front()->setShortcut(keys);
            continue;
        }
        // Two live shortcuts on one key would be ambiguous and neither would fire: one hidden action
        // takes the key, and the menus show it beside each command through a shortcut that never
        // reaches the shortcut map (the shared actions sit in no widget with that context).
        for (QAction* action : sharing) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        auto* dispatcher = new QAction(this);
        dispatcher->setShortcut(keys);
        connect(dispatcher, &QAction::triggered, this, [sharing] {
            for (QAction* action : sharing) {
                if (action->isEnabled()) {
                    action->trigger();
                    return;
                }
            }
        });
        m_window->addAction(dispatcher);
        m_dispatchers.push_back(dispatcher);
    }
}
