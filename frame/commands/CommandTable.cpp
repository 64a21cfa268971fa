// The command table's entries: captions as the main menu shows them, the image order of the toolbar
// bitmap and the default shortcuts.
#include "frame/commands/CommandTable.h"

#include "core/ids/CommandIds.h"

#include <algorithm>

namespace {

using namespace CommandId;

// Each row pairs an id with its caption, and row order matters to whoever walks the span from
// CommandTable(): rows follow the menus from File to Help, and those after the last group comment
// have no main-menu item. A new command goes into its menu's group. Nothing checks for duplicates
// at compile time: a second row with the same id would appear in the span, while FindCommandInfo
// would still return the first. The recent files have a single row, under the first id of their
// range, so a lookup must use that id to find the caption.
constexpr CommandInfo kCommands[] = {
    // File
    {New, "&New"},
    {Open, "&Open..."},
    {Reload, "Re&load"},
    {Close, "&Close"},
    {CloseAll, "Cl&ose All"},
    {CloseAllButThis, "&Close All but This"},
    {Save, "&Save"},
    {SaveAs, "Save &As..."},
    {SaveAll, "Sav&e All"},
    {ExportAsHtml, "Export As HTML File..."},
    {Print, "Print..."},
    {CommandRanges::RecentFiles.first, "Recent Files"},
    {OpenAllRecentFiles, "Open All Recent Files"},
    {EmptyRecentFileList, "Empty Recent File List"},
    {Exit, "E&xit"},
    // Edit
    {Undo, "&Undo"},
    {Redo, "&Redo"},
    {Cut, "Cu&t"},
    {Copy, "&Copy"},
    {Paste, "&Paste"},
    {CopyAsText, "Copy As Text"},
    {CopyAsHexBytes, "Copy As Plain Hex Bytes"},
    {CopyAsHtml, "Copy As HTML Format"},
    {SelectAll, "Select A&ll"},
    {SelectBraceBlock, "Select &Brace Block"},
    {SelectWord, "Select Word"},
    {SelectLine, "Select Line"},
    {SelectToLineEnd, "Select to Line End"},
    {SelectToLineStart, "Select to Line Start"},
    {SelectToDocumentEnd, "Select to Document End"},
    {SelectToDocumentStart, "Select to Document Start"},
    {DeleteWord, "Delete Word"},
    {DeleteLine, "Delete Line"},
    {DeleteToWordStart, "Delete to Word Start"},
    {DeleteToWordEnd, "Delete to Word End"},
    {DeleteToLineStart, "Delete to Line Start"},
    {DeleteToLineEnd, "Delete to Line End"},
    {CutLine, "Cut Line"},
    {CopyLine, "Copy Line"},
    {DuplicateLine, "Duplicate Line"},
    {MoveLineUp, "Move Line Up"},
    {JoinLines, "Join Lines"},
    {WordCompletion, "Word Completion"},
    {TagCompletion, "Tag Completion"},
    {ShowCallTip, "Show Call Tip"},
    {PreviousCandidate, "Previous Candidate"},
    {NextCandidate, "Next Candidate"},
    // Search
    {Find, "&Find..."},
    {FindPrevious, "Find &Previous"},
    {FindNext, "Find &Next"},
    {FindPreviousWordOnCursor, "Find Previous Word on Cursor"},
    {FindNextWordOnCursor, "Find Next Word on Cursor"},
    {Replace, "&Replace..."},
    {FindInFolder, "Find in Folder..."},
    {SearchAllInCurrentFile, "Search All in Current File"},
    {SearchAllInCurrentFolder, "Search All in Current Folder"},
    {SearchAllInCurrentProject, "Search All in Current Project"},
    {LocateCursor, "Locate Cursor"},
    {GoToLine, "&Go to Line/Offset(Hex)..."},
    {GoToMatchingBrace, "Go to Matching Brace"},
    {GoToDefinition, "Go to Definition"},
    {GoWordStart, "Word Start"},
    {GoWordEnd, "Word End"},
    {GoNextWord, "Next Word"},
    {GoPreviousWord, "Previous Word"},
    {GoLineStart, "Line Start"},
    {GoLineEnd, "Line End"},
    {GoNextParagraph, "Next Paragraph"},
    {GoPreviousParagraph, "Previous Paragraph"},
    {GoDocumentStart, "Document Start"},
    {GoDocumentEnd, "Document End"},
    {PreviousEditPosition, "&Previous Edit Position"},
    {NextEditPosition, "&Next Edit Position"},
    // Bookmark
    {ToggleBookmark, "Toggle Bookmark"},
    {NextBookmark, "Next Bookmark"},
    {PreviousBookmark, "Previous Bookmark"},
    {ReverseBookmark, "Reverse Bookmark"},
    {ClearAllBookmarks, "Clear All Bookmarks"},
    {CopyBookmarkedLines, "Copy Bookmarked Lines"},
    {CutBookmarkedLines, "Cut Bookmarked Lines"},
    {DeleteBookmarkedLines, "Delete Bookmarked Lines"},
    // View
    {ShowMainToolbar, "Main Toolbar"},
    {ShowHtmlToolbar, "HTML Toolbar"},
    {ShowBrowserToolbar, "Browser Toolbar"},
    {ShowExternalToolbar, "External Toolbar"},
    {ShowStatusBar, "Status Bar"},
    {ShowLocatorBar, "Locator Bar"},
    {CustomizeToolbar, "Customize Toolbar"},
    {LockToolbar, "Lock Toolbar"},
    {ShowLineEndings, "Line Endings"},
    {ShowTabsAndSpaces, "Tab and Spaces"},
    {ShowAllInvisibles, "All Invisible Symbols"},
    {ChangeCharset, "Change Charset..."},
    {LineWrap, "Line Wrap"},
    {SpellCheck, "Spell Check"},
    {ToggleCurrentFold, "Current Level"},
    {FoldNone, "No Fold"},
    {FoldLevel1, "Level 1"},
    {FoldLevel2, "Level 2"},
    {FoldLevel3, "Level 3"},
    {FoldLevel4, "Level 4"},
    {FoldLevel5, "Level 5"},
    {FoldLevel6, "Level 6"},
    {LineMarker, "Line Marker"},
    {HighlightCurrentWord, "&Highlight Current Word"},
    {ClearAllHighlights, "Clear All Highlights"},
    {HexMode, "Hex Mode"},
    {FullScreen, "Full Screen"},
    {AlwaysOnTop, "Always on Top"},
    // Format
    {IncreaseLineIndent, "Increase Line Indent"},
    {DecreaseLineIndent, "Decrease Line Indent"},
    {TrimTrailingSpaces, "Trim Trailing Spaces"},
    {CompressSpaces, "Compress Spaces"},
    {ConvertTabsToSpaces, "Convert Tab to Spaces"},
    {ConvertSpacesToTabs, "Convert Spaces to Tab"},
    {DeleteAllBlankLines, "Delet All Blank Lines"},
    {MergeBlankLines, "Merge Blank Lines"},
    {DeleteFirstWord, "Delete First Word"},
    {DeleteLastWord, "Delete Last Word"},
    {InsertNumbers, "Insert Numbers..."},
    {AppendTextToLines, "Append Text to Lines..."},
    {ToggleBlockComment, "Toggle Block Comment"},
    {StreamComment, "Stream Comment"},
    {AlignByEquals, "Align By ="},
    {AlignByString, "Align By String..."},
    {Uppercase, "&Uppercase"},
    {Lowercase, "&Lowercase"},
    {SortLines, "Sort Lines..."},
    // Tools
    {Options, "Options..."},
    {RemoveReadOnly, "Remove Read-Only Attribute"},
    {OpenContainingFolder, "Open Containing Folder"},
    {OpenHeaderSourceFile, "Open Header/Source File"},
    {LanguageHelp, "Language Context Help..."},
    {ExternalTools, "External Tools..."},
    // Macro
    {MacroStartRecording, "Start Recording"},
    {MacroStopRecording, "Stop Recording"},
    {MacroPlayback, "Playback"},
    {MacroRunMultiple, "Run Macro Multiple Times..."},
    {MacroSave, "Save the Recorded Macro"},
    {MacroManage, "Manage Macro..."},
    // Window
    {PreviousWindow, "Previous Window"},
    {NextWindow, "Next Window"},
    {SplitHorizontally, "Split Window Horizontally"},
    {SplitVertically, "Split Window Vertically"},
    {MoveToVerticalTabGroup, "Move to Vertical Tab Group"},
    {MoveToHorizontalTabGroup, "Move to Horizontal Tab Group"},
    {RotateTabGroup, "Rotate Tab Group"},
    {ShowFileList, "File List"},
    {ShowFunctionList, "Function List"},
    {ShowFileExplorer, "File Explorer"},
    {ShowFtpExplorer, "FTP Explorer"},
    {ShowProject, "Project Explorer"},
    {ShowTextClip, "Text Clip"},
    {ShowOutput, "Output"},
    {ShowFtpTaskList, "Ftp Task List"},
    {ShowBookmarkList, "Bookmark List"},
    {NewFindResultWindow, "New Find Result Window"},
    {ResetPanelLayout, "Reset Panel Layout"},
    {LockPanelLayout, "Lock Panel Layout"},
    // Help
    {HelpHome, "Home..."},
    {CheckForUpdates, "Check for Updates..."},
    {About, "About..."},
    {DebugReplay, "Debug"},
    // Without a main-menu item.
    {CopyFileDirectory, "Copy File Directory"},
    {CopyFileName, "Copy File Name"},
    {CopyFullPath, "Copy Full Path"},
    {FileSummary, "File Summary"},
    {HelpForum, "Go to Quilldex's forum"},
    {NumberConverter, "Number Converter"},
    {SearchEverything, "Search Everything"},
    {QuickSearchBox, "Quick Search BomboBox"},
    {ShowFindResult, "Find Result"},
    {OutputClearAll, "Clear All"},
    {HexBinaryFormat, "Binary"},
    {HexDecimalFormat, "Decimal"},
    {HexHexFormat, "Hex"},
    {HexOctFormat, "Octal"},
    {ResultExpandAll, "Expand All"},
    {ResultFoldAll, "Fold All"},
    {LineEndingCrLf, "WIN(CRLF)"},
    {LineEndingCr, "MAC(CR)"},
    {LineEndingLf, "UNIX(LF)"},
};

// A command's image number is nowhere written down; it is simply its place in this list. The
// leading 1 takes place 0, so New is 1, Open 2, Close 3 and Save 4. The order has to stay in step
// with the pictures in the toolbar bitmap: putting an id between Open and Close would move Close
// to 4 and give each later command its neighbour's picture. Add a new id at the end, together with
// its picture. Commands that have no picture, such as Exit, are left out.
constexpr int kImages[] = {
    1, New, Open, Close, Save, SaveAll, Print, Cut, Copy, Paste, Undo, Redo, PreviousEditPosition,
    NextEditPosition, Find, FindPrevious, FindNext, FindNextWordOnCursor, FindPreviousWordOnCursor, FindInFolder,
    Replace, SearchAllInCurrentFile, SearchAllInCurrentFolder, SearchAllInCurrentProject, SearchEverything,
    ToggleBookmark, PreviousBookmark, NextBookmark, ClearAllBookmarks, ReverseBookmark, GoToMatchingBrace,
    DecreaseLineIndent, IncreaseLineIndent, ToggleBlockComment, LineWrap, ShowTabsAndSpaces, ShowLineEndings,
    ShowAllInvisibles, ToggleCurrentFold, LineMarker, HighlightCurrentWord, SpellCheck, Options, ExternalTools,
    SplitHorizontally, SplitVertically, HexMode, ShowFileList, ShowFunctionList, ShowFileExplorer, ShowFtpExplorer,
    ShowProject, ShowTextClip, ShowOutput, ShowFindResult, ShowFtpTaskList, ShowBookmarkList, NewFindResultWindow,
    Reload, SaveAs, RemoveReadOnly, OpenHeaderSourceFile, OpenContainingFolder, InsertNumbers, LocateCursor,
    GoToLine, SortLines, AlwaysOnTop, Lowercase, Uppercase, CloseAll, DeleteAllBlankLines, ChangeCharset,
    FullScreen, ConvertTabsToSpaces, TrimTrailingSpaces, MacroStartRecording, MacroStopRecording, MacroPlayback,
    MacroRunMultiple, MacroSave, MacroManage, QuickSearchBox, CheckForUpdates, TagCompletion, ShowCallTip,
    GoToDefinition, MergeBlankLines, StreamComment, LanguageHelp, MoveToVerticalTabGroup, MoveToHorizontalTabGroup,
    RotateTabGroup, PreviousWindow, NextWindow, ResetPanelLayout, LockPanelLayout, About, HelpHome,
};

// Order decides between rows that share a key. Ctrl+N stands first for NextCandidate and later for
// New, so New gets the key only while NextCandidate is disabled; swapping the two rows would
// reverse that. Each command has at most one row here, and many have none, SaveAll and
// IncreaseLineIndent among them. Keys are written in the form DocumentKeys::SequenceOf produces,
// which is why the entry reads Shift+Tab although Qt reports that key press as Backtab.
constexpr DefaultShortcut kShortcuts[] = {
    {"F2", NextBookmark}, {"Shift+F2", PreviousBookmark}, {"Ctrl+F2", ToggleBookmark}, {"Ctrl+C", Copy},
    {"Ctrl+Shift+T", CopyLine}, {"Ctrl+X", Cut}, {"Ctrl+L", CutLine}, {"Ctrl+Shift+Del", DeleteToLineEnd},
    {"Ctrl+Shift+Backspace", DeleteToLineStart}, {"Ctrl+Del", DeleteToWordEnd}, {"Ctrl+Backspace", DeleteToWordStart},
    {"Ctrl+Shift+L", DeleteLine}, {"Ctrl+D", DuplicateLine}, {"Alt+C", InsertNumbers}, {"Ctrl+J", JoinLines},
    {"Ctrl+Shift+Up", MoveLineUp}, {"Ctrl+N", NextCandidate}, {"Ctrl+V", Paste}, {"Ctrl+P", PreviousCandidate},
    {"Ctrl+Y", Redo}, {"Ctrl+Shift+A", SelectBraceBlock}, {"Ctrl+Shift+End", SelectToDocumentEnd},
    {"Ctrl+Shift+Home", SelectToDocumentStart}, {"Alt+Shift+End", SelectToLineEnd},
    {"Alt+Shift+Home", SelectToLineStart}, {"Ctrl+A", SelectAll}, {"Ctrl+Space", TagCompletion}, {"Ctrl+Z", Undo},
    {"Ctrl+Return", WordCompletion}, {"Ctrl+W", Close}, {"Ctrl+N", New}, {"Ctrl+O", Open}, {"Ctrl+S", Save},
    {"Ctrl+Shift+S", SaveAs}, {"Ctrl+U", Lowercase}, {"Ctrl+Shift+Q", StreamComment}, {"Ctrl+Q", ToggleBlockComment},
    {"Shift+Tab", DecreaseLineIndent}, {"Ctrl+Shift+U", Uppercase}, {"Ctrl+F", Find}, {"F3", FindNext},
    {"Shift+F3", FindPrevious}, {"Ctrl+End", GoDocumentEnd}, {"Ctrl+Home", GoDocumentStart}, {"End", GoLineEnd},
    {"Home", GoLineStart}, {"Ctrl+B", GoToMatchingBrace}, {"Ctrl+]", GoNextParagraph}, {"Ctrl+Right", GoNextWord},
    {"Ctrl+Left", GoPreviousWord}, {"Ctrl+[", GoPreviousParagraph}, {"Ctrl+\\", GoWordEnd}, {"Ctrl+/", GoWordStart},
    {"Ctrl+G", GoToLine}, {"Ctrl+H", Replace}, {"F1", LanguageHelp}, {"F12", FullScreen},
    {"Alt+Z", HighlightCurrentWord}, {"Ctrl+I", NextEditPosition}, {"Ctrl+T", PreviousEditPosition},
    {"Ctrl+F3", FindNextWordOnCursor}, {"Ctrl+Shift+F3", FindPreviousWordOnCursor},
};

} // namespace

// Hands out a view of the static array, not a copy, so callers may keep the span or pointers to
// its entries for as long as the program runs, and cannot change them.
std::span<const CommandInfo> CommandTable()
{
    // The span takes its length from the array type, so a row added to the table needs no count
    // updated here.
    return kCommands;
}

// Looks an id up by a linear scan, because the rows are in menu order and not sorted by id; a
// binary search would miss entries. Callers have to test for null before reading the caption,
// since an id without a row is an ordinary result and not an error.
const CommandInfo* FindCommandInfo(int id)
{
    // The comparison is on the id alone. Captions could not serve as a key, as they are display
    // text with mnemonics and may be reworded.
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [id](const CommandInfo& info) { return info.id == id; });
    // The end iterator must be tested before it is dereferenced. The address returned is that of
    // the row itself, which the caller must not free.
    return it == std::end(kCommands) ? nullptr : &*it;
}

// Gives the list in bitmap order, place-holder included, so that an index into the span equals the
// result of CommandImageIndex. A loop over commands has to start at 1, or it would take the
// place-holder for an id.
std::span<const int> CommandImageTable()
{
    // The whole array is returned on purpose: dropping the first element would shift each index by
    // one against CommandImageIndex.
    return kImages;
}

// The reverse of CommandImageTable: it turns an id into its place by searching the list. A result
// is either -1 or at least 1, never 0, so a test for a missing image must compare with -1 and not
// treat the number as a truth value.
int CommandImageIndex(int id)
{
    // The search begins one past the place-holder, so that an id equal to its value is not
    // reported as having image 0.
    const auto it = std::find(std::begin(kImages) + 1, std::end(kImages), id);
    // The distance is measured from the real start of the array, not from where the search began.
    // For Open the match lies at element 2 and the result is 2; counting from the search start
    // would give 1, the image of New.
    return it == std::end(kImages) ? -1 : static_cast<int>(it - std::begin(kImages));
}

// Returns the rows in their order of precedence. Code that sorts them or collects them into a map
// by key would lose the choice between the two Ctrl+N commands.
std::span<const DefaultShortcut> DefaultShortcuts()
{
    // As with the other tables, the span refers to constant data with static lifetime, and so do
    // the key texts it leads to.
    return kShortcuts;
}

// Goes from command to key, and says nothing about who wins a shared key: both New and
// NextCandidate yield "Ctrl+N". It knows the built-in defaults only, not a key the user has
// assigned.
const char* DefaultShortcutOf(int id)
{
    // Scans by id from the front, so if a command were ever given a second row, the earlier one
    // would be the key reported.
    const auto it = std::find_if(std::begin(kShortcuts), std::end(kShortcuts),
                                 [id](const DefaultShortcut& entry) { return entry.id == id; });
    // The pointer leads to a string literal and needs no release. Null is the normal answer for a
    // command such as SaveAll, so check it before building a string from it.
    return it == std::end(kShortcuts) ? nullptr : it->keys;
}
