// Handlers of the completion commands and of adding a word to the user's dictionary.
#include "frame/editingaids/EditingAidCommands.h"

#include "core/ids/CommandIds.h"
#include "core/services/ISpellChecker.h"
#include "core/services/ITypingAids.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "frame/commands/CommandRouter.h"

void RegisterEditingAidCommands(CommandRouter& router, std::function<CTextEditView*()> activeView)
{
    const auto list = [activeView](int source) {
        return [activeView, source](int) {
            if (CTextEditView* view = activeView())
                Services::TypingAids().ShowList(view, source);
            return 1;
        };
    };
    for (const int id : {CommandId::TagCompletion, CommandId::WordCompletion})
        router.SetTarget(id, CommandRouter::Target::DocumentView);
    router.SetHandler(CommandId::TagCompletion, list(1));
    router.SetHandler(CommandId::WordCompletion, list(2));
    // The View menu's toggle: the marks follow at once.
    router.SetHandler(CommandId::SpellCheck, [activeView](int) {
        Settings->textView.spellCheck = !Settings->textView.spellCheck;
        ISpellChecker& spelling = Services::SpellChecker();
        if (CTextEditView* view = activeView())
            spelling.CheckVisibleText(view, spelling.IsCheckingOn());
        return 1;
    });
    // The word the spelling menu named.
    router.SetHandler(CommandId::AddWordToDictionary, [activeView](int id) {
        Services::SpellChecker().OnSuggestionChosen(activeView(), id);
        return 1;
    });
}
