// What the script objects ask of the main window: its menu bar, its active text view, command routing and
// the prompt.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class CTextEditView;
class QMenuBar;
class QWidget;

struct ScriptAppHost {
    QWidget* window = nullptr;
    std::function<QMenuBar*()> menuBar;
    std::function<CTextEditView*()> activeTextView;
    // Routes a command id as a menu choice does.
    std::function<void(int id)> sendCommand;
    // The command id runs the action before any other handling.
    std::function<void(int id, std::function<void()> action)> addScriptCommand;
    // The one-line prompt: the entered text, or nothing when cancelled. Unset: the initial text.
    std::function<std::optional<QString>(const QString& prompt, const QString& initial)> prompt;
};
