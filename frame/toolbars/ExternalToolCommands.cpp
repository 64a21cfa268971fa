// External tool commands over the settings' tool list.
#include "frame/toolbars/ExternalToolCommands.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "frame/commands/CommandRouter.h"
#include "panels/ExternalTools/ExternalToolRun.h"

namespace {
constexpr int kMaxWordLength = 259;
} // namespace

ToolContext ActiveToolContext(const CommandViews& views)
{
    ToolContext context;
    CDocument* doc = views.activeDocument ? views.activeDocument() : nullptr;
    CTextEditView* view = views.PrimaryText();
    if (doc == nullptr || view == nullptr)
        return context;
    context.valid = true;
    context.path = doc->GetPathName();
    context.word = view->GetWordAtCaret(kMaxWordLength);
    context.column = view->GetCaretColumn();
    context.line = view->GetCurrentLine();
    return context;
}

void RegisterExternalToolCommands(CommandRouter& router, const CommandViews& views)
{
    router.SetRangeHandler(CommandRanges::ExternalTools, [views](int id) {
        if (Settings == nullptr)
            return 1;
        for (const ExternalTool& tool : Settings->externalTools) {
            if (tool.id == id) {
                StartExternalTool(tool, ActiveToolContext(views));
                break;
            }
        }
        return 1;
    });
}
