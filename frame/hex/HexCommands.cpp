// Hex mode's find, replace and go to offset commands.
#include "frame/hex/HexCommands.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/settings/AppSettings.h"
#include "editing/hex/HexFindReplaceDlg.h"
#include "editing/hex/HexGotoDlg.h"
#include "frame/commands/CommandRouter.h"
#include "frame/commands/IFrameHost.h"
#include "frame/find/FindPages.h"
#include "frame/splitview/SplitView.h"
#include "platform/hexview/HexControl.h"

#include <QPointer>

namespace {

// Sends the find commands to hex pages of their own while the active document shows a hex view,
// and to the handlers registered earlier at other times. HexPage makes a page on first need and
// again after it was destroyed, which the QPointer shows by turning null. A page gets a function
// that looks up the active hex view rather than a fixed view, so it can follow a change of
// document. The pages and the toolbar's find box share their search text through
// HexSearchState::Global.
template <typename Page>
Page& HexPage(QPointer<Page>& page, IFrameHost& frame)
{
    if (page == nullptr) {
        page = new Page([&frame] { return ActiveHexControl(frame); }, frame.Window());
        page->setWindowFlag(Qt::Tool);
        page->Create(frame.Window());
    }
    return *page;
}

template <typename Page>
void ShowHexPage(QPointer<Page>& page, IFrameHost& frame)
{
    Page& shown = HexPage(page, frame);
    shown.show();
    // The page may already be open behind other windows, where show alone changes nothing.
    shown.raise();
    shown.activateWindow();
    shown.SetFindTextFromSelection();
}

} // namespace

Platform::HexControl* ActiveHexControl(IFrameHost& frame)
{
    const CDocument* doc = frame.GetActiveDocument();
    if (doc == nullptr || !doc->IsHexMode())
        return nullptr;
    const CSplitView* split = CSplitView::Of(doc, 0);
    // Hex mode alone is not enough: the split must have its hex view on show at this moment.
    return split != nullptr && split->ShownView() == CSplitView::HexKind ? split->FindHexView() : nullptr;
}

void RegisterHexFindCommands(IFrameHost& frame)
{
    CommandRouter& router = frame.Router();
    const auto wrap = [&router, &frame](int id, std::function<void()> inHexMode, bool panelWhenDocked = false) {
        // The earlier handler is read before SetHandler puts the new one in its place. If none was
        // set, the command does nothing outside hex mode and still returns 1. The dock setting is
        // read on each run, so a change of it takes effect at once.
        router.SetHandler(id, [&frame, inHexMode = std::move(inHexMode), otherwise = router.GetHandler(id),
                               panelWhenDocked](int routed) {
            // With the find pages docked, the handlers before show the hex pages in the Find Replace panel.
            const bool docked = panelWhenDocked && Settings->dockFindReplaceDlg;
            if (ActiveHexControl(frame) != nullptr && !docked)
                inHexMode();
            else if (otherwise)
                return otherwise(routed);
            return 1;
        });
    };
    wrap(CommandId::Find, [&frame] { ShowHexPage(frame.FloatingFindPages().hexFind, frame); }, true);
    wrap(CommandId::Replace, [&frame] { ShowHexPage(frame.FloatingFindPages().hexReplace, frame); }, true);
    for (const int id : {CommandId::FindNext, CommandId::FindPrevious}) {
        wrap(id, [&frame, forward = id == CommandId::FindNext] {
            // Without a search text there is nothing to repeat, so the page opens to ask for one.
            if (HexSearchState::Global().findText.isEmpty())
                ShowHexPage(frame.FloatingFindPages().hexFind, frame);
            else
                HexPage(frame.FloatingFindPages().hexFind, frame).OnFindNext(forward);
        });
    }
}

void HexFindNextWithText(IFrameHost& frame, const QString& text)
{
    if (ActiveHexControl(frame) == nullptr)
        return;
    // The text as the hidden page reads its kept text; a page on show reads its own combo.
    HexSearchState& state = HexSearchState::Global();
    if (!state.ParseFindText(text))
        return;
    // Stored only after it parsed, so a text that cannot be read leaves the previous findText in
    // place.
    state.findText = text;
    HexPage(frame.FloatingFindPages().hexFind, frame).OnFindNext(true);
}

int RunHexGoto(IFrameHost& frame)
{
    Platform::HexControl* control = ActiveHexControl(frame);
    if (control == nullptr)
        return 1;
    CHexGotoDlg dialog(CHexGotoDlg::kResourceId, control, frame.Window());
    dialog.DoModal(frame.Window());
    return 1;
}
