// Locate Cursor and Go to Matching Brace.
#pragma once

#include "frame/commands/CommandViews.h"

class CommandRouter;

void RegisterCursorCommands(CommandRouter& router, const CommandViews& views);
