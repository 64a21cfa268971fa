// The external tools' commands (their ids 50301 to 50320) and what their placeholders stand for.
#pragma once

#include "frame/commands/CommandViews.h"

#include "core/settings/SettingsExternalTool.h"
#include "panels/ExternalTools/ExternalToolIcon.h"

#include <vector>

class CommandActions;
class CommandRouter;
class MenuIcons;
class QMenuBar;
struct ToolContext;

// Rebuilds the tools' items at the end of the Tools menu, giving a tool without a command id one.
void BuildToolsMenu(QMenuBar& bar, CommandActions& actions, MenuIcons& icons, std::vector<ExternalTool>& tools);

// The active document's path and the caret's word and place in its first split view.
ToolContext ActiveToolContext(const CommandViews& views);
// Each tool command starts the first configured tool with that id; returns 1.
void RegisterExternalToolCommands(CommandRouter& router, const CommandViews& views);
