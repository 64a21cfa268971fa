// Puts the shortcuts in force on the command actions. A key that several commands share goes to the
// first of them, in list order, that is enabled when the key is pressed.
#pragma once

#include "core/settings/Accelerators.h"

#include <QObject>

#include <vector>

class CommandActions;
class QAction;
class QWidget;

class ShortcutBinding : public QObject {
    Q_OBJECT
public:
    // The window whose shortcuts these are (its actions fire while it is active).
    ShortcutBinding(QWidget* window, CommandActions& actions);

    // The command table's default shortcuts as entries, in table order.
    static std::vector<Accelerators::AccelEntry> TableDefaults();

    // The start: the default list from the table, the current list from the "Keyboard" setting, then
    // Apply with it.
    void LoadFromSettings(const QString& keyboardText);
    // Every command loses its old shortcut and gets the one the list gives it.
    void Apply(const std::vector<Accelerators::AccelEntry>& entries);

private:
    QWidget* m_window;
    CommandActions& m_actions;
    // One hidden action per shared key.
    std::vector<QAction*> m_dispatchers;
};
