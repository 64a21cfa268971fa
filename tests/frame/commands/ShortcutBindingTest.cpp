// Shortcuts from the "Keyboard" setting on the command actions, and a key that two commands share.
#include "frame/commands/ShortcutBinding.h"

#include "core/ids/CommandIds.h"
#include "core/ids/CommandTable.h"
#include "frame/commands/CommandActions.h"

#include <QAction>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace CommandId;

class Shortcuts : public ::testing::Test {
protected:
    Shortcuts()
        : actions([this](int id) { triggered.push_back(id); }, [](int) { return true; }, &window),
          binding(&window, actions)
    {
    }
    // The window's own action that takes a key several commands share.
    QAction* DispatcherOf(const QKeySequence& keys)
    {
        for (QAction* action : window.actions()) {
            if (action->shortcut() == keys && action->data().isNull())
                return action;
        }
        return nullptr;
    }

    QWidget window;
    std::vector<int> triggered;
    CommandActions actions;
    ShortcutBinding binding;
};

TEST_F(Shortcuts, EveryDefaultOfTheTableHasAnEntry)
{
    EXPECT_EQ(ShortcutBinding::TableDefaults().size(), DefaultShortcuts().size());
}

TEST_F(Shortcuts, TheSettingReplacesTheDefaults)
{
    binding.LoadFromSettings(QString());
    EXPECT_EQ(actions.Action(Find)->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    // Ctrl+F moved to Replace; Find keeps no key.
    binding.LoadFromSettings(QString::number((0x246u << 16) | Replace));
    EXPECT_EQ(actions.Action(Replace)->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    EXPECT_TRUE(actions.Action(Find)->shortcut().isEmpty());
    EXPECT_TRUE(actions.Action(Save)->shortcut().isEmpty());
}

TEST_F(Shortcuts, ASharedKeyGoesToTheFirstEnabledCommand)
{
    binding.LoadFromSettings(QString());
    QAction* dispatcher = DispatcherOf(QKeySequence(QStringLiteral("Ctrl+N")));
    ASSERT_NE(dispatcher, nullptr);
    // Both menu items show the key, but only the window's own action listens for it.
    EXPECT_EQ(actions.Action(NextCandidate)->shortcutContext(), Qt::WidgetShortcut);
    EXPECT_EQ(actions.Action(New)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));

    actions.Action(NextCandidate)->setEnabled(false);
    dispatcher->trigger();
    actions.Action(NextCandidate)->setEnabled(true);
    dispatcher->trigger();
    EXPECT_EQ(triggered, (std::vector<int>{New, NextCandidate}));

    // Applied again, the old dispatcher goes.
    binding.Apply({});
    EXPECT_EQ(DispatcherOf(QKeySequence(QStringLiteral("Ctrl+N"))), nullptr);
    EXPECT_TRUE(actions.Action(New)->shortcut().isEmpty());
}

} // namespace
