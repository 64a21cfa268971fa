// The command-state rules as a table: each case is a snapshot and the states it must give.
#include "frame/commands/CommandStates.h"

#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace CommandId;

// The expected outcome for one command, read by the loop in FollowTheSnapshot. The two states are
// tested independently: enabled can be required with a value, required to be absent, or skipped,
// while checked is either required with a value or skipped. The helpers below fill the members by
// position, so their order must not change.
struct StateExpectation {
    int id;
    // This has a meaning only while checkEnabled is true; Checked() passes nullopt here too, and
    // there it demands nothing.
    std::optional<bool> enabled;  // nullopt: the snapshot must leave the state alone
    bool checkEnabled = true;     // false: the enabled state is not looked at
    // Unlike enabled, nullopt here means the checked state is not tested, so a case cannot demand
    // that a command has none.
    std::optional<bool> checked = std::nullopt;
};

// The name prefixes each failure message, and setUp receives a default-constructed snapshot, so it
// sets only what matters to the case. The same id may appear twice in expected, once for its
// enabled and once for its checked state, as HexMode does in the first case.
struct StatesCase {
    const char* name;
    std::function<void(CommandSnapshot&)> setUp;
    std::vector<StateExpectation> expected;
};

StateExpectation On(int id)
{
    return {id, true};
}
StateExpectation Off(int id)
{
    return {id, false};
}
// Demands that the result holds no enabled entry for the id, which differs from Off, where the
// entry must exist and be false.
StateExpectation Untouched(int id)
{
    return {id, std::nullopt};
}
// The false turns off the enabled test. Without it the nullopt would demand that no enabled entry
// exists, and Checked(HexMode, false) would contradict Off(HexMode) in the first case.
StateExpectation Checked(int id, bool checked)
{
    return {id, std::nullopt, false, checked};
}

// A text document with a caret view and nothing selected.
void StatesTextDocument(CommandSnapshot& s)
{
    s.hasDocument = true;
    s.hasView = true;
    // The caret's own line counts as one. With this count SortLines and JoinLines are expected
    // off; with the 3 of StatesSelection they are expected on.
    s.selectedLineCount = 1;
    s.viewHasText = true;
}

void StatesSelection(CommandSnapshot& s)
{
    // This must run first, because it sets selectedLineCount to 1 and would overwrite the 3 set
    // below.
    StatesTextDocument(s);
    s.hasSelection = true;
    s.selectedLineCount = 3;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The cases do not depend on each other's order, as each one fills its own snapshot.
const std::vector<StatesCase>& StatesCases()
{
    static const std::vector<StatesCase> cases = {
        {"no document",
         [](CommandSnapshot&) {},
         {Off(Close), Off(Save), Off(SaveAs), Off(Reload), Off(FindNext), Off(FindPrevious), Off(Find),
          Off(GoToLine), Off(Print), Off(Paste), Untouched(Undo), Untouched(Redo), Untouched(Cut), Untouched(Copy),
          Untouched(CopyAsHtml), Untouched(CopyAsText), Off(HexMode), Checked(HexMode, false), On(SplitVertically)}},
        {"text without a selection",
         StatesTextDocument,
         {On(Close), Off(Save), On(Find), On(FindPrevious), On(Print), Off(Cut), Off(Copy), Off(SortLines),
          Off(JoinLines), On(Uppercase), On(IncreaseLineIndent), Off(AlignByEquals), Off(CopyAsText),
          On(SelectWord), On(HexMode), On(SplitHorizontally), Checked(FoldNone, true), Checked(FoldLevel3, false),
          On(OutputClearAll), Off(NextCandidate)}},
        {"text with a selection of three lines",
         StatesSelection,
         {On(Cut), On(Copy), On(CopyAsHtml), Off(CopyAsText), Off(CopyAsHexBytes), On(SortLines), On(JoinLines),
          On(AlignByEquals), On(ToggleBlockComment), On(StreamComment)}},
        {"rectangular selection",
         [](CommandSnapshot& s) {
             StatesSelection(s);
             // The rest equals the three-line selection of the case above, so this flag alone
             // accounts for CopyAsHtml, JoinLines and AlignByEquals going from on to off while
             // Cut, Copy and SortLines stay on.
             s.rectangularSelection = true;
         },
         {On(Copy), On(Cut), Off(CopyAsHtml), Off(JoinLines), Off(Uppercase), Off(Lowercase), Off(TrimTrailingSpaces),
          Off(DuplicateLine), Off(AlignByEquals), On(SortLines)}},
        {"hex document",
         [](CommandSnapshot& s) {
             s.hasDocument = true;
             s.hexMode = true;
             s.hexCanUndo = true;
             // Four bytes are selected but insert mode is not set, so Copy is expected on and Cut
             // off; the next case sets hexInsertMode and expects Cut on.
             s.hexSelectionLength = 4;
             s.clipboardHasText = true;
             // With a project loaded, SearchAllInCurrentProject being off cannot be put down to a
             // missing project.
             s.projectLoaded = true;
         },
         {On(Undo), Off(Redo), Off(Cut), On(Copy), On(CopyAsText), On(CopyAsHexBytes), On(Paste), On(Find),
          Off(FindNextWordOnCursor), Off(SelectWord), Off(Print), Off(SplitHorizontally),
          Off(SearchAllInCurrentProject), On(HexMode), Checked(HexMode, true), Checked(FoldNone, false),
          Off(MacroStartRecording)}},
        {"hex document in insert mode cuts its selection",
         [](CommandSnapshot& s) {
             s.hasDocument = true;
             s.hexMode = true;
             s.hexInsertMode = true;
             s.hexSelectionLength = 1;
         },
         {On(Cut), On(Copy)}},
        {"split document cannot switch to hex",
         [](CommandSnapshot& s) {
             StatesTextDocument(s);
             s.split = SplitState::Vertical;
         },
         {Off(HexMode), Checked(SplitVertically, true), Checked(SplitHorizontally, false)}},
        {"split document with a selection in its focused view",
         [](CommandSnapshot& s) {
             StatesSelection(s);
             s.split = SplitState::Horizontal;
         },
         {On(AlignByEquals), On(ToggleBlockComment), On(StreamComment), On(SortLines), On(Cut), On(JoinLines),
          Off(HexMode)}},
        {"preview shown",
         [](CommandSnapshot& s) {
             StatesTextDocument(s);
             // Nothing is selected, yet Cut and Copy are expected on, whereas the plain text case
             // expects them off.
             s.previewShown = true;
             s.browserCanGoBack = true;
         },
         {Off(HexMode), Checked(HtmlPreview, true), On(BrowserBack), Off(BrowserForward), On(BrowserHome),
          Off(HtmlItalic), Off(HtmlImageFromFile), On(Undo), On(Redo), On(Cut), On(Copy), On(Paste),
          Off(CopyAsHtml)}},
        {"html toolbar follows a text document",
         StatesTextDocument,
         {On(HtmlItalic), On(HtmlImageFromFile), Off(BrowserRefresh), Checked(HtmlPreview, false)}},
        {"bookmarks present",
         [](CommandSnapshot& s) {
             StatesTextDocument(s);
             s.bookmarkCount = 2;
         },
         {On(NextBookmark), On(PreviousBookmark), On(ClearAllBookmarks), On(CopyBookmarkedLines),
          On(DeleteBookmarkedLines)}},
        {"no bookmarks",
         StatesTextDocument,
         {Off(NextBookmark), Off(CutBookmarkedLines), On(ToggleBookmark), On(ReverseBookmark)}},
        {"macro being recorded",
         [](CommandSnapshot& s) {
             StatesTextDocument(s);
             s.recordingMacro = true;
             // Steps exist while recording still runs: playback is allowed but MacroSave is not.
             // The next case has the steps without the recording and expects MacroSave on.
             s.recordedMacroHasSteps = true;
         },
         {Off(MacroStartRecording), On(MacroStopRecording), On(MacroPlayback), Off(MacroSave)}},
        {"recorded macro kept",
         [](CommandSnapshot& s) {
             StatesTextDocument(s);
             s.recordedMacroHasSteps = true;
         },
         {On(MacroStartRecording), Off(MacroStopRecording), On(MacroSave)}},
        {"one tab and no second group",
         [](CommandSnapshot& s) {
             StatesTextDocument(s);
             s.activeGroupTabCount = 1;
         },
         {Off(MoveToVerticalTabGroup), Off(MoveToHorizontalTabGroup), Off(RotateTabGroup)}},
        {"second tab group at the bottom",
         [](CommandSnapshot& s) {
             StatesTextDocument(s);
             s.activeGroupTabCount = 1;
             s.hasSecondTabGroup = true;
             // A bottom group enables only the horizontal move, even for a single tab; the case
             // below pairs a right group with the vertical move.
             s.secondTabGroupDock = TabGroupDock::Bottom;
         },
         {Off(MoveToVerticalTabGroup), On(MoveToHorizontalTabGroup), On(RotateTabGroup)}},
        {"second tab group at the right",
         [](CommandSnapshot& s) {
             StatesTextDocument(s);
             s.hasSecondTabGroup = true;
             s.secondTabGroupDock = TabGroupDock::Right;
         },
         {On(MoveToVerticalTabGroup), Off(MoveToHorizontalTabGroup)}},
        {"modified untitled document",
         [](CommandSnapshot& s) {
             StatesTextDocument(s);
             s.modified = true;
             // Being untitled turns Reload and CopyFullPath off; the next case is modified too,
             // but not untitled, and expects both on.
             s.untitled = true;
             s.anyDocumentModified = true;
         },
         {On(Save), On(SaveAll), Off(Reload), Off(CopyFullPath), Off(OpenContainingFolder)}},
        {"modified saved document",
         [](CommandSnapshot& s) {
             StatesTextDocument(s);
             s.modified = true;
             s.readOnly = true;
             s.languageIsCFamily = true;
         },
         {On(Reload), On(CopyFullPath), On(OpenContainingFolder), On(RemoveReadOnly), On(OpenHeaderSourceFile),
          Off(LanguageHelp)}},
        {"modified document whose file is gone",
         [](CommandSnapshot& s) {
             StatesTextDocument(s);
             s.modified = true;
             // Reload goes off although the document is modified, but CopyFullPath stays on,
             // unlike for an untitled document.
             s.fileGone = true;
         },
         {Off(Reload), Off(ChangeCharset), On(Save), On(CopyFullPath)}},
        {"fold level and view switches",
         [](CommandSnapshot& s) {
             StatesTextDocument(s);
             s.foldLevel = 3;
             s.whitespaceShown = true;
             s.lineEndsShown = true;
             s.wrapOn = true;
         },
         {Checked(FoldLevel3, true), Checked(FoldNone, false), Checked(FoldLevel6, false),
          Checked(ShowAllInvisibles, true), Checked(ShowTabsAndSpaces, true), Checked(LineWrap, true)}},
        {"frame flags, settings and panels",
         [](CommandSnapshot& s) {
             s.fullScreen = true;
             s.showStatusBar = true;
             s.panelLayoutLocked = true;
             // A panel's command is ticked when its id is in this list, so ShowFileList is
             // expected unticked.
             s.existingPanels = {PanelOutput, PanelFindResult};
             s.recentFilesEmpty = false;
             s.historyCanGoBack = true;
         },
         {Checked(FullScreen, true), Checked(AlwaysOnTop, false), Checked(ShowStatusBar, true),
          Checked(ShowMainToolbar, false), Checked(LockPanelLayout, true), Checked(ShowOutput, true),
          Checked(ShowFindResult, true), Checked(ShowFileList, false), On(OpenAllRecentFiles),
          On(EmptyRecentFileList), On(PreviousEditPosition), Off(NextEditPosition)}},
        {"auto-completion list shown",
         [](CommandSnapshot& s) {
             StatesTextDocument(s);
             s.autoCompActive = true;
         },
         {On(NextCandidate), On(PreviousCandidate)}},
    };
    return cases;
}

TEST(CommandStates, FollowTheSnapshot)
{
    for (const StatesCase& c : StatesCases()) {
        CommandSnapshot snapshot;
        c.setUp(snapshot);
        const CommandStates states = ComputeCommandStates(snapshot);
        for (const StateExpectation& e : c.expected) {
            // A lookup with find tells a missing entry from one that holds false, which Untouched
            // and Off rely on.
            const auto enabled = states.enabled.find(e.id);
            if (e.checkEnabled && e.enabled.has_value()) {
                // ASSERT leaves the test at once, so the end iterator is not dereferenced below;
                // the remaining cases are then not run.
                ASSERT_NE(enabled, states.enabled.end()) << c.name << ": " << e.id << " has no enabled state";
                EXPECT_EQ(enabled->second, *e.enabled) << c.name << ": enabled state of " << e.id;
            } else if (e.checkEnabled) {
                EXPECT_EQ(enabled, states.enabled.end()) << c.name << ": " << e.id << " should keep its state";
            }
            // This stands outside the enabled branches, so it also runs for expectations that skip
            // the enabled state.
            if (e.checked.has_value()) {
                const auto checked = states.checked.find(e.id);
                ASSERT_NE(checked, states.checked.end()) << c.name << ": " << e.id << " has no checked state";
                EXPECT_EQ(checked->second, *e.checked) << c.name << ": checked state of " << e.id;
            }
        }
    }
}

TEST(CommandStates, FindPreviousFollowsFindNext)
{
    // Only hasDocument varies and the other fields keep their defaults: false must give false for
    // both commands, true must give true for both.
    for (const bool withDocument : {false, true}) {
        CommandSnapshot snapshot;
        snapshot.hasDocument = withDocument;
        const CommandStates states = ComputeCommandStates(snapshot);
        // at() throws if either command has no enabled entry, so a missing state fails the test
        // too.
        EXPECT_EQ(states.enabled.at(FindPrevious), states.enabled.at(FindNext));
        EXPECT_EQ(states.enabled.at(FindNext), withDocument);
    }
}

} // namespace
