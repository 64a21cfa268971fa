// Handlers of the view switches, folds, wrap, line endings and the two dialogs of the View menu.
#include "frame/commands/ViewCommands.h"

#include "core/document/Document.h"
#include "core/document/HeldDocument.h"
#include "core/encoding/LineEnding.h"
#include "core/ids/CommandIds.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "core/textview/TextEditView.h"
#include "core/util/Log.h"
#include "frame/commands/CommandRouter.h"
#include "frame/dialogs/CharSetSelectionDlg.h"
#include "frame/dialogs/ConvertToolDlg.h"
#include "platform/hexview/HexControl.h"

namespace {

using namespace CommandId;

// The views of the active document's two split views that exist.
std::vector<CTextEditView*> SplitViews(CDocument* doc)
{
    std::vector<CTextEditView*> views;
    // A null document gives an empty list. The cast also drops an index that holds no view, so
    // callers can loop over the result without null checks.
    for (int index = 0; doc != nullptr && index < 2; ++index) {
        if (auto* view = dynamic_cast<CTextEditView*>(doc->GetTextView(index)))
            views.push_back(view);
    }
    return views;
}

void RunHook(const std::function<void()>& hook)
{
    // The hooks are optional, and calling an empty std::function throws std::bad_function_call.
    if (hook)
        hook();
}

} // namespace

namespace ViewCommands {

// The guards run before the dialog opens: without a document, or in hex mode, nothing happens, and
// a refused reload has already told the user why, so asking for a charset would be pointless. Each
// path returns 1, a cancelled dialog included.
int ChangeCharset(const CommandViews& views, const ViewCommandHooks& hooks)
{
    CDocument* doc = views.activeDocument ? views.activeDocument() : nullptr;
    if (doc == nullptr || doc->IsHexMode())
        return 1;
    if (hooks.reloadRefused && hooks.reloadRefused(*doc))
        return 1;
    // The document can be closed or shown in hex while the dialog is open (a command reached through an
    // accessibility action or a script): then there is nothing to read again.
    const HeldDocument held(doc);
    CCharSetSelectionDlg dialog(doc->GetEncoding(), hooks.dialogOwner);
    const bool chosen = dialog.DoModal(hooks.dialogOwner) == Win32xx::IDOK && !dialog.GetSelectedCharset().isEmpty();
    // The pointer taken before the dialog may be stale by now, so the document is fetched again
    // from the holder and its hex mode is tested a second time.
    doc = held.Get();
    if (chosen && doc != nullptr && !doc->IsHexMode() && hooks.reload)
        hooks.reload(*doc, dialog.GetSelectedCharset());
    // Runs after a cancelled dialog as well, not just after a reload.
    RunHook(hooks.updateStatusBar);
    return 1;
}

} // namespace ViewCommands

// Fills the router with one handler per command id. The handlers outlive this call, so they
// capture views and hooks by value, and they ask views for the active document or view when the
// command runs, not at registration. A handler that finds nothing to act on still returns 1.
void RegisterViewCommands(CommandRouter& router, const CommandViews& views, ViewCommandHooks hooks)
{
    // Adapts a handler without parameters to the router's signature, dropping the int the router
    // passes. Capturing router by reference is fine here because this lambda is used just during
    // registration, while the inner one owns its handler.
    const auto on = [&router](int id, std::function<int()> handler) {
        router.SetHandler(id, [handler = std::move(handler)](int) { return handler(); });
    };
    // The pointer to member lets one lambda serve any bool setting. The setting is changed before
    // applyBars runs, since that hook reads the settings to decide what to show.
    const auto flip = [on, hooks](int id, bool AppSettings::*setting) {
        on(id, [hooks, setting] {
            Settings->*setting = !(Settings->*setting);
            RunHook(hooks.applyBars);
            return 1;
        });
    };
    // The toolbar toggles belong to the toolbars (frame/toolbars).
    flip(ShowStatusBar, &AppSettings::showStatusbar);
    on(ShowLocatorBar, [hooks] {
        Settings->showLocator = !Settings->showLocator;
        if (hooks.showLocator)
            hooks.showLocator();
        return 1;
    });

    // The process-wide view switches, never stored.
    const auto viewSwitch = [on](int id, const std::function<void(TextViewSettings&)>& change) {
        // Changes the shared settings first and announces them afterwards, so whoever reacts to
        // the announcement reads the new values.
        on(id, [change] {
            change(Settings->textView);
            AnnounceSettingsChanged(SettingsSection::TextView);
            return 1;
        });
    };
    viewSwitch(ShowTabsAndSpaces, [](TextViewSettings& tv) { tv.showSpaces = !tv.showSpaces; });
    viewSwitch(ShowLineEndings, [](TextViewSettings& tv) { tv.showLineEnds = !tv.showLineEnds; });
    // Line ends follow the new state of the spaces instead of being flipped themselves, so the two
    // agree afterwards. With spaces off and line ends on, both end up on; with spaces on and line
    // ends off, both end up off.
    viewSwitch(ShowAllInvisibles, [](TextViewSettings& tv) {
        tv.showSpaces = !tv.showSpaces;
        tv.showLineEnds = tv.showSpaces;
    });

    on(ToggleCurrentFold, [views] {
        for (CTextEditView* view : SplitViews(views.activeDocument ? views.activeDocument() : nullptr))
            view->ToggleCurrentFold();
        return 1;
    });
    // Relies on the ids from FoldNone to FoldLevel6 being consecutive, because the level is the
    // distance from FoldNone: FoldNone gives 0 and the id after it gives 1.
    for (int id = FoldNone; id <= FoldLevel6; ++id) {
        router.SetTarget(id, CommandRouter::Target::DocumentView);
        on(id, [views, level = id - FoldNone] {
            CDocument* doc = views.activeDocument ? views.activeDocument() : nullptr;
            CTextEditView* view = views.activeText ? views.activeText() : nullptr;
            if (doc == nullptr || view == nullptr)
                return 1;
            // The level is stored in the document and then applied to the active text view; the
            // other split view is not folded here.
            doc->SetFoldLevel(level);
            view->FoldToLevel(level);
            return 1;
        });
    }
    on(LineWrap, [views] {
        CTextEditView* target = views.commandTarget ? views.commandTarget() : nullptr;
        CDocument* doc = views.activeDocument ? views.activeDocument() : nullptr;
        const std::vector<CTextEditView*> split = SplitViews(doc);
        // A view inside a panel wraps on its own.
        if (target != nullptr && std::find(split.begin(), split.end(), target) == split.end()) {
            // Any nonzero wrap mode counts as on and is switched to 0. The document's own wrap
            // flag stays as it was.
            target->Calls().SetWrapMode(target->Calls().WrapMode() != 0 ? 0 : 1);
            return 1;
        }
        if (doc == nullptr)
            return 1;
        // The document's flag is flipped once and then copied to both split views, so views that
        // had drifted apart agree again. Flipping each view by its own state would keep them
        // different.
        doc->SetLineWrap(!doc->IsLineWrap());
        for (CTextEditView* view : split)
            view->Calls().SetWrapMode(doc->IsLineWrap() ? 1 : 0);
        return 1;
    });
    constexpr std::pair<int, int> kLineEndings[] = {{LineEndingCrLf, EolCrLf}, {LineEndingCr, EolCr}, {LineEndingLf, EolLf}};
    for (const auto& [id, mode] : kLineEndings) {
        // The init capture makes a plain copy of mode, since C++17 does not let a lambda capture a
        // structured binding directly.
        on(id, [views, hooks, mode = mode] {
            if (CDocument* doc = views.activeDocument ? views.activeDocument() : nullptr)
                doc->SetEolMode(mode);
            RunHook(hooks.updateStatusBar);
            return 1;
        });
    }
    // The hex view's byte format (the style bits under 0xE0).
    constexpr std::pair<int, quint32> kByteFormats[] = {
        {HexBinaryFormat, 0x80}, {HexDecimalFormat, 0x20}, {HexHexFormat, 0}, {HexOctFormat, 0x40}};
    for (const auto& [id, format] : kByteFormats) {
        on(id, [views, format = format] {
            // Without an active hex view the command does nothing.
            if (Platform::HexControl* hex = views.ActiveHex())
                hex->SetStyle(Platform::HexControl::StyleByteFormatMask, format);
            return 1;
        });
    }
    // The qualified name is needed: the bare ChangeCharset is the command id from CommandId.
    on(ChangeCharset, [views, hooks] { return ViewCommands::ChangeCharset(views, hooks); });
    on(NumberConverter, [hooks] {
        ConvertToolDlg dialog(hooks.dialogOwner);
        dialog.DoModal(hooks.dialogOwner);
        return 1;
    });
}
