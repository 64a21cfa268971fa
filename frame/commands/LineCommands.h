// The Format menu's line and block commands: comments, white space, blank lines, appending, aligning.
#pragma once

#include "frame/commands/CommandViews.h"

#include <QString>

#include <functional>
#include <optional>

class CommandRouter;

// Asks for a line of text under a banner title and caption; nothing when cancelled.
using TextPrompt = std::function<std::optional<QString>(const QString& title, const QString& caption)>;

// Without a prompt the one-line input dialog asks.
void RegisterLineCommands(CommandRouter& router, const CommandViews& views, TextPrompt prompt = {});
