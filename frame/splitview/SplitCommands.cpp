// Split and hex-mode command handlers.
#include "frame/splitview/SplitCommands.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "frame/commands/CommandRouter.h"
#include "frame/splitview/SplitView.h"

// Ties the split and hex commands to handlers that ask for the active document when they run and
// leave things alone when there is none. The handlers hold their own copies of both function
// arguments, so they can run long after this call.
void RegisterSplitCommands(CommandRouter& router, std::function<CDocument*()> activeDocument, HexSwitchHost host)
{
    using namespace CommandId;
    // The same command again removes the split.
    const auto split = [activeDocument](int kind) {
        // With a split at the right, the command for a split below changes it over in one step.
        return [activeDocument, kind](int) {
            if (CDocument* doc = activeDocument())
                CSplitView::SplitDocument(*doc, doc->GetSplitType() == kind ? CSplitView::NotSplit : kind);
            return 1;
        };
    };
    router.SetHandler(SplitHorizontally, split(CSplitView::SplitBelow));
    router.SetHandler(SplitVertically, split(CSplitView::SplitRight));
    router.SetHandler(HexMode, [activeDocument, host = std::move(host)](int) {
        if (CDocument* doc = activeDocument())
            SwitchHexMode(*doc, !doc->IsHexMode(), host);
        return 1;
    });
}
