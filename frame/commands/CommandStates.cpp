// The command-state rules: first each row's own rule, then the rules that need more of the snapshot,
// in order: where an id appears twice the later rule wins.
#include "frame/commands/CommandStates.h"

#include "core/ids/CommandIds.h"
#include "core/ids/CommandTable.h"
#include "core/services/Registries.h"

#include <initializer_list>

namespace {

using namespace CommandId;

// Turns a snapshot of the program's state into maps from command id to enabled and to checked.
// ComputeCommandStates derives a few short conditions, applies the rules of the table rows, then
// writes the special rules over them through StateWriter. The writer assigns, so a later write for
// the same id replaces an earlier one, and moving a line can change the result. Ids that nothing
// writes stay out of the maps, and CommandActions::Apply then leaves them at what was last asked
// for.
class StateWriter {
public:
    explicit StateWriter(CommandStates& states) : m_states(states) {}

    void Enable(std::initializer_list<int> ids, bool enable)
    {
        for (int id : ids)
            m_states.enabled[id] = enable;
    }
    void EnableRange(int first, int last, bool enable)
    {
        for (int id = first; id <= last; ++id)
            m_states.enabled[id] = enable;
    }
    void Check(std::initializer_list<int> ids, bool check)
    {
        for (int id : ids)
            m_states.checked[id] = check;
    }

private:
    CommandStates& m_states;
};

} // namespace

CommandStates ComputeCommandStates(const CommandSnapshot& s)
{
    CommandStates states;
    StateWriter w(states);

    const bool D = s.hasDocument;
    // With a document exactly one of T and H is true; without one both are false, which switches
    // off the rules that require either.
    const bool T = D && !s.hexMode;
    const bool H = D && s.hexMode;
    const bool V = s.hasView;
    const bool S = T && V && s.hasSelection;
    // Also true when nothing is selected, which is why WholeLineSelection tests S as well.
    const bool R = T && V && !s.rectangularSelection;
    const bool B = T && s.bookmarkCount > 0;

    const auto ruleHolds = [&](StateRule rule) {
        switch (rule) {
        case StateRule::Document: return D;
        case StateRule::NamedDocument: return D && !s.untitled;
        case StateRule::Text: return T;
        case StateRule::Selection: return S;
        case StateRule::WholeLines: return R;
        case StateRule::WholeLineSelection: return S && R;
        case StateRule::Bookmarks: return B;
        case StateRule::RecentFiles: return !s.recentFilesEmpty;
        case StateRule::Own: break;
        }
        return true;
    };
    for (const CommandInfo& row : CommandTable()) {
        if (row.rule != StateRule::Own)
            w.Enable({row.id}, ruleHolds(row.rule));
    }

    // The rules that a row's rule does not say.
    // A document whose file is gone has nothing to read again, in its own character set or another.
    w.Enable({Reload}, D && s.modified && !s.untitled && !s.fileGone);
    // Only ever switches the command off: while the file exists, the state from the row's own rule
    // stands.
    if (s.fileGone)
        w.Enable({ChangeCharset}, false);
    w.Enable({Save}, D && s.modified);
    w.Enable({SaveAll}, s.anyDocumentModified);
    // Implies T, so hex mode rules it out. Without a document none of the three branches below
    // runs, and their commands keep whatever the table loop wrote for them, if anything.
    const bool P = T && s.previewShown;
    if (P) {
        // The page takes these and ignores what it cannot do; the Copy As commands work on text only.
        w.Enable({Undo, Redo, Cut, Copy}, true);
        w.Enable({CopyAsHtml, CopyAsText, CopyAsHexBytes}, false);
    } else if (T) {
        w.Enable({Undo}, V && s.canUndo);
        w.Enable({Redo}, V && s.canRedo);
        w.Enable({Cut, Copy}, S);
        w.Enable({CopyAsHtml}, S && R);
        w.Enable({CopyAsText, CopyAsHexBytes}, false);
    } else if (H) {
        // Hex mode has its own selection length and undo flags; S cannot serve here because it
        // requires T.
        const bool selected = s.hexSelectionLength > 0;
        w.Enable({Undo}, s.hexCanUndo);
        w.Enable({Redo}, s.hexCanRedo);
        w.Enable({Cut}, s.hexInsertMode && selected);
        w.Enable({Copy, CopyAsHtml, CopyAsText, CopyAsHexBytes}, selected);
    }
    w.Enable({Paste}, P || (T && V && s.canPaste) || (H && s.clipboardHasText));
    w.Enable({JoinLines}, V && s.selectedLineCount > 1 && R);
    w.Enable({NextCandidate, PreviousCandidate}, T && V && s.autoCompActive);
    w.Enable({OutputClearAll}, T && V && s.viewHasText);
    w.Check({ShowMainToolbar}, s.showMainToolbar);
    w.Check({ShowStatusBar}, s.showStatusBar);
    w.Check({ShowLocatorBar}, s.showLocator);
    w.Check({ShowHtmlToolbar}, s.showHtmlToolbar);
    w.Check({ShowBrowserToolbar}, s.showWebToolbar);
    w.Check({ShowExternalToolbar}, s.showExtToolsToolbar);
    w.Check({LockToolbar}, s.lockToolbar);
    w.Check({SpellCheck}, T && s.spellCheckOn);
    w.Check({ShowTabsAndSpaces}, T && s.whitespaceShown);
    w.Check({ShowLineEndings}, T && s.lineEndsShown);
    w.Check({ShowAllInvisibles}, T && s.whitespaceShown && s.lineEndsShown);
    w.Check({AlwaysOnTop}, s.alwaysOnTop);
    w.Check({FullScreen}, s.fullScreen);
    // The fold ids count up from FoldNone: a foldLevel of 2 ticks FoldNone + 2 and unticks the
    // others. Outside text mode all of them are unticked.
    for (int id = FoldNone; id <= FoldLevel6; ++id)
        w.Check({id}, T && id - FoldNone == s.foldLevel);
    w.Enable({PreviousEditPosition}, s.historyCanGoBack);
    w.Enable({NextEditPosition}, s.historyCanGoForward);
    w.Enable({FormatUnlabelled}, R);  // no item, so no row: enabled with the format commands
    // Needs a loaded project but no document: without one H is false.
    w.Enable({SearchAllInCurrentProject}, !H && s.projectLoaded);
    w.Enable({LanguageHelp}, D && s.languageHasHelp);
    w.Enable({OpenHeaderSourceFile}, D && s.languageIsCFamily);
    w.Enable({RemoveReadOnly}, D && s.readOnly);
    w.Check({LineMarker}, D && s.lineMarkersOn);
    w.Check({LineWrap}, V && s.wrapOn);
    // Does not test hexMode, so the command stays enabled in hex mode and can be used to leave it.
    w.Enable({HexMode}, D && s.split == SplitState::None && !s.previewShown);
    w.Check({HexMode}, H);
    w.Enable({SplitHorizontally, SplitVertically}, !H && !s.isSnippetDocument);
    // The only tab of the only group: moving it to a new group would leave nothing behind in the
    // old one.
    const bool lonelyTab = !s.hasSecondTabGroup && s.activeGroupTabCount == 1;
    // A second group at the bottom rules out the vertical move, and one on the right rules out the
    // horizontal move. With a second group on the right, only the vertical move is enabled.
    w.Enable({MoveToVerticalTabGroup}, !(lonelyTab || s.secondTabGroupDock == TabGroupDock::Bottom));
    w.Enable({MoveToHorizontalTabGroup}, !(lonelyTab || s.secondTabGroupDock == TabGroupDock::Right));
    w.Enable({RotateTabGroup}, s.hasSecondTabGroup);
    w.Check({SplitHorizontally}, D && s.split == SplitState::Horizontal);
    w.Check({SplitVertically}, D && s.split == SplitState::Vertical);
    w.Check({LockPanelLayout}, s.panelLayoutLocked);
    // A panel's show command is checked while its docker exists.
    for (const IPanel* panel : Registries::Panels().Items()) {
        if (panel->Info().showCommand != 0)
            w.Check({panel->Info().showCommand}, s.existingPanels.contains(panel->Info().id));
    }
    w.Check({HtmlPreview}, D && s.previewShown);
    w.Enable({BrowserBack}, D && s.previewShown && s.browserCanGoBack);
    w.Enable({BrowserForward}, D && s.previewShown && s.browserCanGoForward);
    w.Enable({BrowserRefresh, BrowserStop, BrowserHome}, D && s.previewShown);
    // The last id is included. Toolbar ids below HtmlItalic, if any, keep the state their row gave
    // them.
    w.EnableRange(HtmlItalic, CommandRanges::HtmlToolbar.last, D && !s.hexMode && !s.previewShown);
    w.Enable({MacroStartRecording}, !s.recordingMacro && T);
    w.Enable({MacroStopRecording}, s.recordingMacro && T);
    w.Enable({MacroPlayback}, s.recordedMacroHasSteps && T);
    // Saving also waits until the recording has stopped: with steps recorded but recording still
    // on, Playback is enabled and this is not.
    w.Enable({MacroSave}, s.recordedMacroHasSteps && !s.recordingMacro && T);
    return states;
}
