// The commands that split a document's text view and switch it between text and hex.
#pragma once

#include "frame/splitview/ViewLoading.h"

#include <functional>

class CDocument;
class CommandRouter;

void RegisterSplitCommands(CommandRouter& router, std::function<CDocument*()> activeDocument, HexSwitchHost host);
