// The external tools' commands (their ids 50301 to 50320) and what their placeholders stand for.
#pragma once

#include "frame/commands/CommandViews.h"

class CommandRouter;
struct ToolContext;

// The active document's path and the caret's word and place in its first split view.
ToolContext ActiveToolContext(const CommandViews& views);
// Each tool command starts the first configured tool with that id; returns 1.
void RegisterExternalToolCommands(CommandRouter& router, const CommandViews& views);
