// The frame commands of the editing aids: tag and word completion, the spell-checking toggle and adding a
// word to the dictionary.
#pragma once

#include <functional>

class CommandRouter;
class CTextEditView;

// Registers the handlers; activeView gives the view they act on (null: none).
void RegisterEditingAidCommands(CommandRouter& router, std::function<CTextEditView*()> activeView);
