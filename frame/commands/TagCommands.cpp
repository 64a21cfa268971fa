// Go to Definition through the loaded project's tags or the active document's, and the Search Everything pop-up.
#include "frame/commands/TagCommands.h"

#include "core/ids/CommandIds.h"
#include "core/textview/TextEditView.h"
#include "frame/commands/CommandRouter.h"
#include "frame/commands/IFrameHost.h"
#include "panels/Project/ProjectTags.h"
#include "panels/SearchEverything/SearchEverythingDialog.h"
#include "panels/Tags/TagsManager.h"

namespace {

// Connects two commands to the router: one looks up the definition of the word at the caret or in
// the selection, the other opens a search dialog. The handlers keep a reference to the frame, so
// it has to outlive them. This limit is passed along when the word is read.
constexpr int kMaxDefinitionWord = 1024;

} // namespace

void RegisterTagCommands(IFrameHost& frame, CommandRouter& router)
{
    router.SetHandler(CommandId::GoToDefinition, [&frame](int) {
        CTextEditView* view = frame.GetActiveTextView();
        if (view == nullptr)
            return 1;
        const QString word = view->GetSelOrWordText(true, kMaxDefinitionWord);
        // The tags are chosen on each call: a loaded project's come first, and the document's are
        // used only without a project. An empty word starts no search.
        if (!word.isEmpty())
            (CurrentProject() != nullptr ? ProjectTagsManager() : DocumentTagsManager()).GoToDefinition(word);
        return 1;
    });
    router.SetHandler(CommandId::SearchEverything, [&frame](int) {
        CSearchEverythingDialog dialog(frame.Window());
        // Blocks until the dialog is closed, so it can live on the stack.
        dialog.exec();
        return 1;
    });
}
