// The command-state rules, applied in order: where an id appears twice the later rule wins.
#include "frame/commands/CommandStates.h"

#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"

#include <initializer_list>
#include <utility>

namespace {

using namespace CommandId;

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
    const bool T = D && !s.hexMode;
    const bool H = D && s.hexMode;
    const bool V = s.hasView;
    const bool S = T && V && s.hasSelection;
    const bool R = T && V && !s.rectangularSelection;
    const bool B = T && s.bookmarkCount > 0;

    w.Enable({Reload}, D && s.modified && !s.untitled);
    w.Enable({Close, CloseAll, SaveAs}, D);
    w.Enable({Save}, D && s.modified);
    w.Enable({SaveAll}, s.anyDocumentModified);
    w.Enable({Print}, T);
    w.Enable({OpenAllRecentFiles, EmptyRecentFileList}, !s.recentFilesEmpty);
    w.Enable({CopyFileName, CopyFileDirectory, CopyFullPath}, D && !s.untitled);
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
        const bool selected = s.hexSelectionLength > 0;
        w.Enable({Undo}, s.hexCanUndo);
        w.Enable({Redo}, s.hexCanRedo);
        w.Enable({Cut}, s.hexInsertMode && selected);
        w.Enable({Copy, CopyAsHtml, CopyAsText, CopyAsHexBytes}, selected);
    }
    w.Enable({Paste}, P || (T && V && s.canPaste) || (H && s.clipboardHasText));
    w.Enable({SelectWord, SelectLine, SelectToLineEnd, SelectToLineStart, SelectToDocumentStart, SelectToDocumentEnd,
              DeleteWord, DeleteToWordStart, DeleteToWordEnd, DeleteLine, DeleteToLineStart, DeleteToLineEnd,
              AppendTextToLines, InsertNumbers, CopyLine, CutLine, MoveLineUp},
             T);
    w.Enable({JoinLines}, V && s.selectedLineCount > 1 && R);
    w.Enable({DuplicateLine, WordCompletion, TagCompletion}, T);
    w.Enable({NextCandidate, PreviousCandidate}, T && V && s.autoCompActive);
    w.Enable({OutputClearAll}, T && V && s.viewHasText);
    w.Enable({Find, FindInFolder, FindNext, FindPrevious}, D);
    w.Enable({FindNextWordOnCursor, FindPreviousWordOnCursor, SearchAllInCurrentFile}, T);
    w.Enable({Replace, GoToLine}, D);
    w.Enable({GoWordStart, GoWordEnd, GoLineStart, GoLineEnd, GoDocumentStart, GoDocumentEnd, GoPreviousWord,
              GoNextWord, GoPreviousParagraph, GoNextParagraph, GoToDefinition, ReverseBookmark, ToggleBookmark},
             T);
    w.Enable({CopyBookmarkedLines, CutBookmarkedLines, DeleteBookmarkedLines, NextBookmark, PreviousBookmark,
              ClearAllBookmarks},
             B);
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
    for (int id = FoldNone; id <= FoldLevel6; ++id)
        w.Check({id}, T && id - FoldNone == s.foldLevel);
    w.Enable({SpellCheck, ShowLineEndings, ShowTabsAndSpaces, LineWrap, ChangeCharset, LineMarker,
              HighlightCurrentWord, ClearAllHighlights},
             T);
    w.EnableRange(ToggleCurrentFold, FoldLevel6, T);
    w.Enable({PreviousEditPosition}, s.historyCanGoBack);
    w.Enable({NextEditPosition}, s.historyCanGoForward);
    w.Enable({Uppercase, Lowercase, FormatUnlabelled, IncreaseLineIndent, DecreaseLineIndent, DuplicateLine,
              TrimTrailingSpaces, ConvertTabsToSpaces, CompressSpaces, DeleteAllBlankLines, MergeBlankLines,
              DeleteFirstWord, DeleteLastWord, ConvertSpacesToTabs},
             R);
    w.Enable({SortLines}, S);
    w.Enable({AlignByEquals, AlignByString, ToggleBlockComment, StreamComment}, S && R);
    w.Enable({SearchAllInCurrentProject}, !H && s.projectLoaded);
    w.Enable({LanguageHelp}, D && s.languageHasHelp);
    w.Enable({OpenHeaderSourceFile}, D && s.languageIsCFamily);
    w.Enable({OpenContainingFolder}, D && !s.untitled);
    w.Enable({RemoveReadOnly}, D && s.readOnly);
    w.Check({LineMarker}, D && s.lineMarkersOn);
    w.Check({LineWrap}, V && s.wrapOn);
    w.Enable({HexMode}, D && s.split == SplitState::None && !s.previewShown);
    w.Check({HexMode}, H);
    w.Enable({SplitHorizontally, SplitVertically}, !H && !s.isSnippetDocument);
    const bool lonelyTab = !s.hasSecondTabGroup && s.activeGroupTabCount == 1;
    w.Enable({MoveToVerticalTabGroup}, !(lonelyTab || s.secondTabGroupDock == TabGroupDock::Bottom));
    w.Enable({MoveToHorizontalTabGroup}, !(lonelyTab || s.secondTabGroupDock == TabGroupDock::Right));
    w.Enable({RotateTabGroup}, s.hasSecondTabGroup);
    w.Check({SplitHorizontally}, D && s.split == SplitState::Horizontal);
    w.Check({SplitVertically}, D && s.split == SplitState::Vertical);
    w.Check({LockPanelLayout}, s.panelLayoutLocked);
    constexpr std::pair<int, int> kPanelCommands[] = {
        {ShowFileList, PanelFileList},       {ShowFunctionList, PanelFunctionList}, {ShowFileExplorer, PanelFileExplorer},
        {ShowFtpExplorer, PanelFtpExplorer}, {ShowProject, PanelProject},           {ShowTextClip, PanelTextClip},
        {ShowOutput, PanelOutput},           {ShowFindResult, PanelFindResult},     {ShowFtpTaskList, PanelFtpTaskList},
        {ShowBookmarkList, PanelBookmarkList},
        {ShowCodeLibrary, PanelCodeLibrary},   {ShowCodeSnippets, PanelCodeSnippets}, {ShowComments, PanelComments},
    };
    for (const auto& [command, panel] : kPanelCommands)
        w.Check({command}, s.existingPanels.contains(panel));
    w.Check({HtmlPreview}, D && s.previewShown);
    w.Enable({BrowserBack}, D && s.previewShown && s.browserCanGoBack);
    w.Enable({BrowserForward}, D && s.previewShown && s.browserCanGoForward);
    w.Enable({BrowserRefresh, BrowserStop, BrowserHome}, D && s.previewShown);
    w.EnableRange(HtmlItalic, CommandRanges::HtmlToolbar.last, D && !s.hexMode && !s.previewShown);
    w.Enable({MacroStartRecording}, !s.recordingMacro && T);
    w.Enable({MacroStopRecording}, s.recordingMacro && T);
    w.Enable({MacroPlayback}, s.recordedMacroHasSteps && T);
    w.Enable({MacroSave}, s.recordedMacroHasSteps && !s.recordingMacro && T);
    w.Enable({MacroRunMultiple, MacroManage}, T);
    return states;
}
