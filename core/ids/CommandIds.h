// Command ids: the numbers under which menu items, accelerators, toolbar buttons and popup entries reach
// the command routing of the main window or of a panel.
#pragma once

// Each list holds X(name, id) entries; CommandId:: declares the names, the k...Ids arrays enumerate them.

// File menu; the recent files are a range (below).
#define QUILLDEX_FILE_COMMANDS(X) \
    X(New, 40053) \
    X(Open, 40054) \
    X(Reload, 40057) \
    X(Close, 40048) \
    X(CloseAll, 40049) \
    X(CloseAllButThis, 40209) \
    X(Save, 40059) \
    X(SaveAs, 40061) \
    X(SaveAll, 40060) \
    X(ExportAsHtml, 40052) \
    X(Print, 40056) \
    X(OpenAllRecentFiles, 40055) \
    X(EmptyRecentFileList, 40047) \
    X(Exit, 40051)

// Edit menu with its Copy As, Select and Delete submenus.
#define QUILLDEX_EDIT_COMMANDS(X) \
    X(Undo, 40033) \
    X(Redo, 40023) \
    X(Cut, 40010) \
    X(Copy, 40006) \
    X(Paste, 40021) \
    X(CopyAsText, 40234) \
    X(CopyAsHexBytes, 40235) \
    X(CopyAsHtml, 40007) \
    X(SelectAll, 40031) \
    X(SelectBraceBlock, 40024) \
    X(SelectWord, 40030) \
    X(SelectLine, 40025) \
    X(SelectToLineEnd, 40028) \
    X(SelectToLineStart, 40029) \
    X(SelectToDocumentEnd, 40026) \
    X(SelectToDocumentStart, 40027) \
    X(DeleteWord, 40017) \
    X(DeleteLine, 40019) \
    X(DeleteToWordStart, 40016) \
    X(DeleteToWordEnd, 40015) \
    X(DeleteToLineStart, 40014) \
    X(DeleteToLineEnd, 40013) \
    X(CutLine, 40011) \
    X(CopyLine, 40008) \
    X(DuplicateLine, 40073) \
    X(MoveLineUp, 40020) \
    X(JoinLines, 40075) \
    X(WordCompletion, 40034) \
    X(TagCompletion, 40032) \
    X(ShowCallTip, 40205) \
    X(PreviousCandidate, 40174) \
    X(NextCandidate, 40173)

// Search menu with its Go To submenu.
#define QUILLDEX_SEARCH_COMMANDS(X) \
    X(Find, 40105) \
    X(FindPrevious, 40107) \
    X(FindNext, 40106) \
    X(FindPreviousWordOnCursor, 40220) \
    X(FindNextWordOnCursor, 40218) \
    X(Replace, 40126) \
    X(FindInFolder, 40121) \
    X(SearchAllInCurrentFile, 40212) \
    X(SearchAllInCurrentFolder, 40213) \
    X(SearchAllInCurrentProject, 40214) \
    X(LocateCursor, 40193) \
    X(GoToLine, 40119) \
    X(GoToMatchingBrace, 40120) \
    X(GoToDefinition, 40108) \
    X(GoWordStart, 40118) \
    X(GoWordEnd, 40117) \
    X(GoNextWord, 40114) \
    X(GoPreviousWord, 40115) \
    X(GoLineStart, 40112) \
    X(GoLineEnd, 40111) \
    X(GoNextParagraph, 40113) \
    X(GoPreviousParagraph, 40116) \
    X(GoDocumentStart, 40110) \
    X(GoDocumentEnd, 40109) \
    X(PreviousEditPosition, 40143) \
    X(NextEditPosition, 40142)

// Bookmark menu.
#define QUILLDEX_BOOKMARK_COMMANDS(X) \
    X(ToggleBookmark, 40127) \
    X(NextBookmark, 40124) \
    X(PreviousBookmark, 40125) \
    X(ReverseBookmark, 40122) \
    X(ClearAllBookmarks, 40104) \
    X(CopyBookmarkedLines, 40009) \
    X(CutBookmarkedLines, 40012) \
    X(DeleteBookmarkedLines, 40018)

// View menu with its Show and Toggle Fold submenus; FoldNone to FoldLevel6 are consecutive, the level
// being the id minus FoldNone.
#define QUILLDEX_VIEW_COMMANDS(X) \
    X(ShowMainToolbar, 40159) \
    X(ShowHtmlToolbar, 40200) \
    X(ShowBrowserToolbar, 40202) \
    X(ShowExternalToolbar, 40203) \
    X(ShowStatusBar, 40145) \
    X(ShowLocatorBar, 40237) \
    X(CustomizeToolbar, 40233) \
    X(LockToolbar, 40225) \
    X(ShowLineEndings, 40139) \
    X(ShowTabsAndSpaces, 40146) \
    X(ShowAllInvisibles, 40195) \
    X(ChangeCharset, 40137) \
    X(LineWrap, 40160) \
    X(SpellCheck, 40144) \
    X(ToggleCurrentFold, 40151) \
    X(FoldNone, 40152) \
    X(FoldLevel1, 40153) \
    X(FoldLevel2, 40154) \
    X(FoldLevel3, 40155) \
    X(FoldLevel4, 40156) \
    X(FoldLevel5, 40157) \
    X(FoldLevel6, 40158) \
    X(LineMarker, 40123) \
    X(HighlightCurrentWord, 40141) \
    X(ClearAllHighlights, 40138) \
    X(HexMode, 40166) \
    X(FullScreen, 40140) \
    X(AlwaysOnTop, 40136)

// Format menu; FormatUnlabelled has no item but is enabled with the format commands.
#define QUILLDEX_FORMAT_COMMANDS(X) \
    X(IncreaseLineIndent, 40074) \
    X(DecreaseLineIndent, 40078) \
    X(TrimTrailingSpaces, 40086) \
    X(CompressSpaces, 40067) \
    X(ConvertTabsToSpaces, 40069) \
    X(ConvertSpacesToTabs, 40068) \
    X(DeleteAllBlankLines, 40070) \
    X(MergeBlankLines, 40077) \
    X(DeleteFirstWord, 40071) \
    X(DeleteLastWord, 40072) \
    X(InsertNumbers, 40005) \
    X(AppendTextToLines, 40170) \
    X(ToggleBlockComment, 40085) \
    X(StreamComment, 40080) \
    X(AlignByEquals, 40065) \
    X(AlignByString, 40066) \
    X(Uppercase, 40087) \
    X(Lowercase, 40076) \
    X(SortLines, 40079) \
    X(FormatUnlabelled, 40081)

// Tools, Macro and Help menus.
#define QUILLDEX_TOOLS_COMMANDS(X) \
    X(Options, 40134) \
    X(RemoveReadOnly, 40131) \
    X(OpenContainingFolder, 1435) \
    X(OpenHeaderSourceFile, 40133) \
    X(LanguageHelp, 40132) \
    X(ExternalTools, 40184) \
    X(MacroStartRecording, 40176) \
    X(MacroStopRecording, 40177) \
    X(MacroPlayback, 40175) \
    X(MacroRunMultiple, 40179) \
    X(MacroSave, 40178) \
    X(MacroManage, 40180) \
    X(HelpHome, 40091) \
    X(CheckForUpdates, 40182) \
    X(About, 40089) \
    X(HelpForum, 40090) \
    X(DebugReplay, 50077)

// Window menu with its Panels submenu; ShowFindResult has a toolbar button only.
#define QUILLDEX_WINDOW_COMMANDS(X) \
    X(PreviousWindow, 40210) \
    X(NextWindow, 40211) \
    X(SplitHorizontally, 40168) \
    X(SplitVertically, 40169) \
    X(MoveToVerticalTabGroup, 40171) \
    X(MoveToHorizontalTabGroup, 40226) \
    X(RotateTabGroup, 40172) \
    X(ShowFileList, 40163) \
    X(ShowFunctionList, 40165) \
    X(ShowFileExplorer, 40162) \
    X(ShowFtpExplorer, 40164) \
    X(ShowProject, 40167) \
    X(ShowTextClip, 40227) \
    X(ShowOutput, 40228) \
    X(ShowFindResult, 40229) \
    X(ShowFtpTaskList, 40230) \
    X(ShowBookmarkList, 40231) \
    X(ShowCodeLibrary, 40240) \
    X(ShowCodeSnippets, 40241) \
    X(ShowComments, 40242) \
    X(NewFindResultWindow, 40232) \
    X(ResetPanelLayout, 40223) \
    X(LockPanelLayout, 40224)

// Frame commands without a main-menu item: tab, panel, status-bar and view popups, toolbar buttons.
// The line-ending and hex-format ids are consecutive; the line endings come back from their popup.
#define QUILLDEX_FRAME_COMMANDS(X) \
    X(CopyFileDirectory, 50044) \
    X(CopyFileName, 50045) \
    X(CopyFullPath, 50046) \
    X(FileSummary, 40046) \
    X(NumberConverter, 40130) \
    X(SearchEverything, 40239) \
    X(QuickSearchBox, 40128) \
    X(OutputClearAll, 50042) \
    X(HexBinaryFormat, 50072) \
    X(HexDecimalFormat, 50073) \
    X(HexHexFormat, 50074) \
    X(HexOctFormat, 50075) \
    X(AddWordToDictionary, 50076) \
    X(ResultExpandAll, 51362) \
    X(ResultFoldAll, 51363) \
    X(LineEndingCrLf, 40082) \
    X(LineEndingCr, 40083) \
    X(LineEndingLf, 40084) \
    X(FtpSiteManager, 50078)

// HTML toolbar and its drop-down menus: all inside CommandRanges::HtmlToolbar.
#define QUILLDEX_HTML_TOOLBAR_COMMANDS(X) \
    X(HtmlPreview, 51400) \
    X(HtmlPreviewInBrowser, 51401) \
    X(HtmlItalic, 51402) \
    X(HtmlUnderline, 51403) \
    X(HtmlFont, 51404) \
    X(HtmlColor, 51405) \
    X(HtmlNonBreakingSpace, 51406) \
    X(HtmlBreak, 51407) \
    X(HtmlParagraph, 51408) \
    X(HtmlHeading, 51409) \
    X(HtmlImage, 51410) \
    X(HtmlLink, 51411) \
    X(HtmlHorizontalLine, 51412) \
    X(HtmlComment, 51413) \
    X(HtmlSpecialCharacter, 51414) \
    X(HtmlTable, 51415) \
    X(HtmlCenter, 51416) \
    X(HtmlBlockQuotation, 51417) \
    X(HtmlPreformat, 51418) \
    X(HtmlItemList, 51419) \
    X(HtmlStyle, 51420) \
    X(HtmlDiv, 51421) \
    X(HtmlSpan, 51422) \
    X(HtmlScript, 51423) \
    X(HtmlJavaApplet, 51424) \
    X(HtmlBold, 51425) \
    X(HtmlForm, 51426) \
    X(HtmlFormControl, 51427) \
    X(HtmlImageMap, 51428) \
    X(HtmlFrame, 51429) \
    X(HtmlH1, 51430) \
    X(HtmlH2, 51431) \
    X(HtmlH3, 51432) \
    X(HtmlH4, 51433) \
    X(HtmlH5, 51434) \
    X(HtmlH6, 51435) \
    X(HtmlTextBox, 51436) \
    X(HtmlNothing, 51437) \
    X(HtmlRadioButton, 51438) \
    X(HtmlCheckBox, 51439) \
    X(HtmlTextArea, 51440) \
    X(HtmlResetButton, 51441) \
    X(HtmlCommitButton, 51442) \
    X(HtmlPasswordBox, 51443) \
    X(HtmlHiddenField, 51444) \
    X(HtmlInputImage, 51445) \
    X(HtmlButton, 51446) \
    X(HtmlDropdown, 51447) \
    X(HtmlUnorderedList, 51448) \
    X(HtmlOrderedList, 51449) \
    X(HtmlDefinitionList, 51450) \
    X(HtmlImageTag, 51451) \
    X(HtmlImageFromFile, 51452)

// Browser toolbar: all inside CommandRanges::BrowserToolbar; BrowserBlank has no button.
#define QUILLDEX_BROWSER_TOOLBAR_COMMANDS(X) \
    X(BrowserBack, 51460) \
    X(BrowserForward, 51461) \
    X(BrowserRefresh, 51462) \
    X(BrowserStop, 51463) \
    X(BrowserHome, 51464) \
    X(BrowserBlank, 51466)

// Commands that panels handle themselves: their toolbars, context and drop-down menus.
#define QUILLDEX_PANEL_COMMANDS(X) \
    X(FunctionOutlineMode, 40204) \
    X(FunctionFoldUnfold, 40002) \
    X(FunctionParse, 40093) \
    X(FunctionSettings, 40088) \
    X(ExplorerBackward, 40041) \
    X(ExplorerUserFolder, 40039) \
    X(ExplorerLocateFile, 40038) \
    X(ExplorerRefresh, 40044) \
    X(ExplorerListRecursive, 40036) \
    X(ExplorerPanelLayout, 40045) \
    X(ExplorerShowHiddenFiles, 40043) \
    X(ExplorerManageFavorites, 50049) \
    X(ExplorerOpenSubFolder, 50014) \
    X(ExplorerOpenFile, 50015) \
    X(ProjectLoadOrCreate, 40099) \
    X(ProjectFileExplorer, 40095) \
    X(ProjectFileList, 40096) \
    X(ProjectSymbols, 40100) \
    X(ProjectLocateFile, 40097) \
    X(ProjectExplorerLayout, 40094) \
    X(ProjectUpdate, 40101) \
    X(FtpAbortTransfer, 40001) \
    X(FtpConnectDisconnect, 40003) \
    X(FtpFavorites, 50071) \
    X(FtpUploadFile, 40135) \
    X(FtpDownloadFile, 40004) \
    X(FtpRefresh, 40103) \
    X(FtpAddToFavorites, 50053) \
    X(FtpManageFavorites, 50054) \
    X(FtpDeleteFolder, 50057) \
    X(FtpDeleteFile, 50058) \
    X(FtpNewFolder, 50062) \
    X(FtpRenameFolder, 50067) \
    X(FtpRenameFile, 50068) \
    X(CodeLibAddLanguageFolder, 50026) \
    X(CodeLibNewSnippet, 50027) \
    X(CodeLibAddSubFolder, 50028) \
    X(CodeLibAddTag, 50029) \
    X(CodeLibShowSnippets, 50030) \
    X(CodeLibDeleteFolder, 50031) \
    X(CodeLibDeleteSnippet, 50032) \
    X(CodeLibDeleteTag, 50033) \
    X(CodeLibExpandTree, 50035) \
    X(CodeLibGoToFolder, 50036) \
    X(CodeLibRenameFolder, 50037) \
    X(CodeLibRenameTag, 50038) \
    X(CodeLibAttributes, 50039) \
    X(ClipGroupMenu, 50082) \
    X(ClipAdd, 50084) \
    X(ClipDelete, 50085) \
    X(ClipEdit, 50086)

// Every single id the main window routes (step 8 of its routing).
#define QUILLDEX_FRAME_ROUTED_COMMANDS(X) \
    QUILLDEX_FILE_COMMANDS(X) \
    QUILLDEX_EDIT_COMMANDS(X) \
    QUILLDEX_SEARCH_COMMANDS(X) \
    QUILLDEX_BOOKMARK_COMMANDS(X) \
    QUILLDEX_VIEW_COMMANDS(X) \
    QUILLDEX_FORMAT_COMMANDS(X) \
    QUILLDEX_TOOLS_COMMANDS(X) \
    QUILLDEX_WINDOW_COMMANDS(X) \
    QUILLDEX_FRAME_COMMANDS(X)

#define QUILLDEX_ALL_COMMANDS(X) \
    QUILLDEX_FRAME_ROUTED_COMMANDS(X) \
    QUILLDEX_HTML_TOOLBAR_COMMANDS(X) \
    QUILLDEX_BROWSER_TOOLBAR_COMMANDS(X) \
    QUILLDEX_PANEL_COMMANDS(X)

namespace CommandId {
#define QUILLDEX_DECLARE_COMMAND(name, id) inline constexpr int name = id;
QUILLDEX_ALL_COMMANDS(QUILLDEX_DECLARE_COMMAND)
#undef QUILLDEX_DECLARE_COMMAND

#define QUILLDEX_LIST_COMMAND(name, id) name,
inline constexpr int kFrameIds[] = {QUILLDEX_FRAME_ROUTED_COMMANDS(QUILLDEX_LIST_COMMAND)};
inline constexpr int kHtmlToolbarIds[] = {QUILLDEX_HTML_TOOLBAR_COMMANDS(QUILLDEX_LIST_COMMAND)};
inline constexpr int kBrowserToolbarIds[] = {QUILLDEX_BROWSER_TOOLBAR_COMMANDS(QUILLDEX_LIST_COMMAND)};
inline constexpr int kPanelIds[] = {QUILLDEX_PANEL_COMMANDS(QUILLDEX_LIST_COMMAND)};
#undef QUILLDEX_LIST_COMMAND
} // namespace CommandId

// A block of command ids, both bounds included.
struct CommandRange {
    int first;
    int last;
    constexpr bool Contains(int id) const { return id >= first && id <= last; }
    constexpr int Size() const { return last - first + 1; }
};

// The blocks the main window routes before its single ids, in routing order.
namespace CommandRanges {
inline constexpr CommandRange CompareWith{50100, 50300};    // document number id - first of the list
inline constexpr CommandRange ExternalTools{50301, 50320};  // handed out from the top down
inline constexpr CommandRange SavedMacros{50321, 50350};    // handed out from the top down
inline constexpr CommandRange RecentFiles{66, 80};          // the first is the menu's place-holder item
inline constexpr CommandRange HtmlToolbar{51400, 51452};
inline constexpr CommandRange BrowserToolbar{51460, 51466};
inline constexpr CommandRange kRouted[] = {CompareWith, ExternalTools, SavedMacros, RecentFiles, HtmlToolbar,
                                           BrowserToolbar};

// Popups that return their choice to the caller instead of routing it: first id plus the entry's index.
inline constexpr int kTemplateMenuFirst = 50401;
inline constexpr int kTagMatchMenuFirst = 51301;
} // namespace CommandRanges
