// Two small commands on the active document: its language's help and Select Brace Block.
#pragma once

#include "frame/commands/CommandViews.h"

#include <QString>

#include <functional>

class CommandRouter;

namespace DocumentCommands {
// Opens a help file in the desktop's viewer; false when it could not. Tests install their own.
using HelpOpener = std::function<bool(const QString& file)>;
HelpOpener SetHelpOpener(HelpOpener opener);
// The help file a language names: an absolute path as it is, a relative one under the program folder.
QString HelpFilePath(const QString& named);
} // namespace DocumentCommands

void RegisterDocumentCommands(CommandRouter& router, const CommandViews& views);
