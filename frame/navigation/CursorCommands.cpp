// Commands that move to or from the caret.
#include "frame/navigation/CursorCommands.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/textview/TextEditView.h"
#include "frame/commands/CommandRouter.h"
#include "platform/hexview/HexControl.h"

namespace {

// Gives the router two caret commands that look up the active view when they run, not when they
// are registered. Both go through this helper for text, which yields null when there is no
// document, the document is in hex mode or a host callback is unset. Locating the caret tries the
// hex view first, while brace matching works on text alone.
CTextEditView* TextOfTextDocument(const CommandViews& views)
{
    const CDocument* doc = views.activeDocument ? views.activeDocument() : nullptr;
    return doc != nullptr && !doc->IsHexMode() && views.activeText ? views.activeText() : nullptr;
}

} // namespace

void RegisterCursorCommands(CommandRouter& router, const CommandViews& views)
{
    using namespace CommandId;
    for (const int id : {LocateCursor, GoToMatchingBrace})
        router.SetTarget(id, CommandRouter::Target::DocumentView);
    // The views are captured by copy, so the handler does not depend on the caller's reference
    // after registration returns.
    router.SetHandler(LocateCursor, [views](int) {
        if (Platform::HexControl* hex = views.ActiveHex()) {
            hex->ScrollToOffset(hex->GetCursorPos());
        } else if (CTextEditView* view = TextOfTextDocument(views)) {
            view->EnsureLineVisibleCentered(view->LineFromPosition(view->GetCaret()));
        }
        return 1;
    });
    router.SetHandler(GoToMatchingBrace, [views](int) {
        CTextEditView* view = TextOfTextDocument(views);
        if (view == nullptr)
            return 1;
        sptr_t bracket = -1;
        sptr_t match = -1;
        view->FindMatchingBrace(bracket, match);
        // Position 0 is a valid match; -1 means none was found and leaves the caret where it is.
        if (match >= 0)
            view->GotoPos(match);
        return 1;
    });
}
