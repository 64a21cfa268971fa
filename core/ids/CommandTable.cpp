// The command table's rows: captions as the main menu shows them, help texts, the picture's place in the
// toolbar bitmap and the default shortcuts; the image table and the shortcut list are read from them.
#include "core/ids/CommandTable.h"

#include "core/ids/CommandIds.h"

#include <algorithm>
#include <vector>

namespace {

using namespace CommandId;

// {id, caption, help, state rule, image, {shortcut, its place in the shortcut list}, popup caption}
constexpr CommandInfo kCommands[] = {
    // File
    {New, "&New", "Create a new document", StateRule::Own, 1, {"Ctrl+N", 30}},
    {Open, "&Open...", "Open one or more existing files", StateRule::Own, 2, {"Ctrl+O", 31}},
    {Reload, "Re&load", "Load the document again from its file, dropping unsaved changes", StateRule::Own, 58},
    {Close, "&Close", "Close the active document", StateRule::Document, 3, {"Ctrl+W", 29}},
    {CloseAll, "Cl&ose All", "Close all open documents", StateRule::Document, 70},
    {CloseAllButThis, "&Close All but This", "Close every document except the active one"},
    {Save, "&Save", "Save the active document", StateRule::Own, 4, {"Ctrl+S", 32}},
    {SaveAs, "Save &As...", "Save the active document under a new name", StateRule::Document, 59, {"Ctrl+Shift+S", 33}},
    {SaveAll, "Sav&e All", "Save all modified documents", StateRule::Own, 5},
    {ExportAsHtml, "Export As HTML File...", "Write the active document with its colours to an HTML file"},
    {Print, "Print...", "Print the active document", StateRule::Text, 6},
    {CommandRanges::RecentFiles.first, "Recent Files", nullptr},
    {OpenAllRecentFiles, "Open All Recent Files", "Open every file of the recent file list", StateRule::RecentFiles},
    {EmptyRecentFileList, "Empty Recent File List", "Remove every entry from the recent file list",
     StateRule::RecentFiles},
    {Exit, "E&xit", "Quit the program, asking to save modified documents"},
    // Edit
    {Undo, "&Undo", "Undo the last action", StateRule::Own, 10, {"Ctrl+Z", 27}},
    {Redo, "&Redo", "Redo the previously undone action", StateRule::Own, 11, {"Ctrl+Y", 19}},
    {Cut, "Cu&t", "Cut the selection and put it on the clipboard", StateRule::Own, 7, {"Ctrl+X", 5}},
    {Copy, "&Copy", "Copy the selection to the clipboard", StateRule::Own, 8, {"Ctrl+C", 3}},
    {Paste, "&Paste", "Insert the clipboard's contents", StateRule::Own, 9, {"Ctrl+V", 17}},
    {CopyAsText, "Copy As Text", "Copy the selected bytes to the clipboard as text"},
    {CopyAsHexBytes, "Copy As Plain Hex Bytes", "Copy the selected bytes to the clipboard as plain hex digits"},
    {CopyAsHtml, "Copy As HTML Format", "Copy the selection to the clipboard as HTML with its colours"},
    {SelectAll, "Select A&ll", "Select the whole document", StateRule::Own, -1, {"Ctrl+A", 25}},
    {SelectBraceBlock, "Select &Brace Block", "Select the block between the matching braces around the caret",
     StateRule::Own, -1, {"Ctrl+Shift+A", 20}},
    {SelectWord, "Select Word", "Select the word at the caret", StateRule::Text},
    {SelectLine, "Select Line", "Select the line at the caret", StateRule::Text},
    {SelectToLineEnd, "Select to Line End", "Extend the selection to the end of the line",
     StateRule::Text, -1, {"Alt+Shift+End", 23}},
    {SelectToLineStart, "Select to Line Start", "Extend the selection to the start of the line",
     StateRule::Text, -1, {"Alt+Shift+Home", 24}},
    {SelectToDocumentEnd, "Select to Document End", "Extend the selection to the end of the document",
     StateRule::Text, -1, {"Ctrl+Shift+End", 21}},
    {SelectToDocumentStart, "Select to Document Start", "Extend the selection to the start of the document",
     StateRule::Text, -1, {"Ctrl+Shift+Home", 22}},
    {DeleteWord, "Delete Word", "Delete the word at the caret", StateRule::Text},
    {DeleteLine, "Delete Line", "Delete the line at the caret", StateRule::Text, -1, {"Ctrl+Shift+L", 11}},
    {DeleteToWordStart, "Delete to Word Start", "Delete from the caret back to the start of the word",
     StateRule::Text, -1, {"Ctrl+Backspace", 10}},
    {DeleteToWordEnd, "Delete to Word End", "Delete from the caret to the end of the word",
     StateRule::Text, -1, {"Ctrl+Del", 9}},
    {DeleteToLineStart, "Delete to Line Start", "Delete from the caret back to the start of the line",
     StateRule::Text, -1, {"Ctrl+Shift+Backspace", 8}},
    {DeleteToLineEnd, "Delete to Line End", "Delete from the caret to the end of the line",
     StateRule::Text, -1, {"Ctrl+Shift+Del", 7}},
    {CutLine, "Cut Line", "Cut the line at the caret and put it on the clipboard", StateRule::Text, -1, {"Ctrl+L", 6}},
    {CopyLine, "Copy Line", "Copy the line at the caret to the clipboard", StateRule::Text, -1, {"Ctrl+Shift+T", 4}},
    {DuplicateLine, "Duplicate Line", "Insert a copy of the line at the caret below it",
     StateRule::WholeLines, -1, {"Ctrl+D", 12}},
    {MoveLineUp, "Move Line Up", "Move the line at the caret up by one line",
     StateRule::Text, -1, {"Ctrl+Shift+Up", 15}},
    {JoinLines, "Join Lines", "Join the selected lines into one line", StateRule::Own, -1, {"Ctrl+J", 14}},
    {WordCompletion, "Word Completion", "Complete the word at the caret from the words of the document",
     StateRule::Text, -1, {"Ctrl+Return", 28}},
    {TagCompletion, "Tag Completion", "Complete the word at the caret from the language's keywords and tags",
     StateRule::Text, 84, {"Ctrl+Space", 26}},
    {ShowCallTip, "Show Call Tip", "Show the parameters of the function at the caret", StateRule::Own, 85},
    {PreviousCandidate, "Previous Candidate", "Select the previous entry of the completion list",
     StateRule::Own, -1, {"Ctrl+P", 18}},
    {NextCandidate, "Next Candidate", "Select the next entry of the completion list",
     StateRule::Own, -1, {"Ctrl+N", 16}},
    // Search
    {Find, "&Find...", "Find text in the active document", StateRule::Document, 14, {"Ctrl+F", 39}},
    {FindPrevious, "Find &Previous", "Find the previous occurrence of the searched text",
     StateRule::Document, 15, {"Shift+F3", 41}},
    {FindNext, "Find &Next", "Find the next occurrence of the searched text", StateRule::Document, 16, {"F3", 40}},
    {FindPreviousWordOnCursor, "Find Previous Word on Cursor", "Find the previous occurrence of the word at the caret",
     StateRule::Text, 18, {"Ctrl+Shift+F3", 61}},
    {FindNextWordOnCursor, "Find Next Word on Cursor", "Find the next occurrence of the word at the caret",
     StateRule::Text, 17, {"Ctrl+F3", 60}},
    {Replace, "&Replace...", "Find text and replace it with other text", StateRule::Document, 20, {"Ctrl+H", 54}},
    {FindInFolder, "Find in Folder...", "Find text in the files of a folder", StateRule::Document, 19},
    {SearchAllInCurrentFile, "Search All in Current File", "List every match of the selection or the word at the caret in the document",
     StateRule::Text, 21},
    {SearchAllInCurrentFolder, "Search All in Current Folder", "List every match of the selection or the word at the caret in the document's folder",
     StateRule::Own, 22},
    {SearchAllInCurrentProject, "Search All in Current Project", "List every match of the selection or the word at the caret in the project",
     StateRule::Own, 23},
    {SearchEverything, "Search Everything...", "Find open and project files, symbols and external tools by name", StateRule::Own, 24},
    {LocateCursor, "Locate Cursor", "Scroll the caret back into view", StateRule::Own, 64},
    {GoToLine, "&Go to Line/Offset(Hex)...", "Go to a line, or to an offset in hex mode",
     StateRule::Document, 65, {"Ctrl+G", 53}},
    {GoToMatchingBrace, "Go to Matching Brace", "Move the caret to the brace matching the one at the caret",
     StateRule::Own, 30, {"Ctrl+B", 46}},
    {GoToDefinition, "Go to Definition", "Go to the definition of the word at the caret", StateRule::Text, 86},
    {GoWordStart, "Word Start", "Move the caret to the start of the word", StateRule::Text, -1, {"Ctrl+/", 52}},
    {GoWordEnd, "Word End", "Move the caret to the end of the word", StateRule::Text, -1, {"Ctrl+\\", 51}},
    {GoNextWord, "Next Word", "Move the caret to the next word", StateRule::Text, -1, {"Ctrl+Right", 48}},
    {GoPreviousWord, "Previous Word", "Move the caret to the previous word", StateRule::Text, -1, {"Ctrl+Left", 49}},
    {GoLineStart, "Line Start", "Move the caret to the start of the line", StateRule::Text, -1, {"Home", 45}},
    {GoLineEnd, "Line End", "Move the caret to the end of the line", StateRule::Text, -1, {"End", 44}},
    {GoNextParagraph, "Next Paragraph", "Move the caret to the next paragraph", StateRule::Text, -1, {"Ctrl+]", 47}},
    {GoPreviousParagraph, "Previous Paragraph", "Move the caret to the previous paragraph",
     StateRule::Text, -1, {"Ctrl+[", 50}},
    {GoDocumentStart, "Document Start", "Move the caret to the start of the document",
     StateRule::Text, -1, {"Ctrl+Home", 43}},
    {GoDocumentEnd, "Document End", "Move the caret to the end of the document", StateRule::Text, -1, {"Ctrl+End", 42}},
    {PreviousEditPosition, "&Previous Edit Position", "Go back to the previous place the caret was",
     StateRule::Own, 12, {"Ctrl+T", 59}},
    {NextEditPosition, "&Next Edit Position", "Go forward to the next place the caret was",
     StateRule::Own, 13, {"Ctrl+I", 58}},
    // Bookmark
    {ToggleBookmark, "Toggle Bookmark", "Set or remove a bookmark on the line at the caret",
     StateRule::Text, 25, {"Ctrl+F2", 2}},
    {NextBookmark, "Next Bookmark", "Go to the next bookmark", StateRule::Bookmarks, 27, {"F2", 0}},
    {PreviousBookmark, "Previous Bookmark", "Go to the previous bookmark", StateRule::Bookmarks, 26, {"Shift+F2", 1}},
    {ReverseBookmark, "Reverse Bookmark", "Bookmark every line without a bookmark and remove the others",
     StateRule::Text, 29},
    {ClearAllBookmarks, "Clear All Bookmarks", "Remove every bookmark of the document", StateRule::Bookmarks, 28},
    {CopyBookmarkedLines, "Copy Bookmarked Lines", "Copy every bookmarked line to the clipboard", StateRule::Bookmarks},
    {CutBookmarkedLines, "Cut Bookmarked Lines", "Cut every bookmarked line and put it on the clipboard",
     StateRule::Bookmarks},
    {DeleteBookmarkedLines, "Delete Bookmarked Lines", "Delete every bookmarked line", StateRule::Bookmarks},
    // View
    {ShowMainToolbar, "Main Toolbar", "Show or hide the main toolbar"},
    {ShowHtmlToolbar, "HTML Toolbar", "Show or hide the HTML toolbar"},
    {ShowBrowserToolbar, "Browser Toolbar", "Show or hide the browser toolbar"},
    {ShowExternalToolbar, "External Toolbar", "Show or hide the external tools toolbar"},
    {ShowStatusBar, "Status Bar", "Show or hide the status bar"},
    {ShowLocatorBar, "Locator Bar", "Show or hide the locator bar beside the text"},
    {CustomizeToolbar, "Customize Toolbar", "Choose the buttons of the main toolbar"},
    {LockToolbar, "Lock Toolbar", "Lock or unlock the place of the toolbars"},
    {ShowLineEndings, "Line Endings", "Show or hide the line-end characters", StateRule::Text, 36},
    {ShowTabsAndSpaces, "Tab and Spaces", "Show or hide tabs and spaces", StateRule::Text, 35},
    {ShowAllInvisibles, "All Invisible Symbols", "Show or hide tabs, spaces and line ends", StateRule::Own, 37},
    {ChangeCharset, "Change Charset...", "Read or write the document in another character set", StateRule::Text, 72},
    {LineWrap, "Line Wrap", "Wrap long lines at the window's edge or stop wrapping them", StateRule::Text, 34},
    {SpellCheck, "Spell Check", "Check the spelling as you type, or stop checking it", StateRule::Text, 41},
    {ToggleCurrentFold, "Current Level", "Fold or unfold the block at the caret", StateRule::Text, 38},
    {FoldNone, "No Fold", "Unfold every block", StateRule::Text},
    {FoldLevel1, "Level 1", "Fold the outermost blocks", StateRule::Text},
    {FoldLevel2, "Level 2", "Fold the blocks nested 2 levels deep", StateRule::Text},
    {FoldLevel3, "Level 3", "Fold the blocks nested 3 levels deep", StateRule::Text},
    {FoldLevel4, "Level 4", "Fold the blocks nested 4 levels deep", StateRule::Text},
    {FoldLevel5, "Level 5", "Fold the blocks nested 5 levels deep", StateRule::Text},
    {FoldLevel6, "Level 6", "Fold the blocks nested 6 levels deep", StateRule::Text},
    {LineMarker, "Line Marker", "Mark lines holding the words of the line marker list", StateRule::Text, 39},
    {HighlightCurrentWord, "&Highlight Current Word", "Highlight every occurrence of the word at the caret",
     StateRule::Text, 40, {"Alt+Z", 57}},
    {ClearAllHighlights, "Clear All Highlights", "Remove every highlight of the document", StateRule::Text},
    {HexMode, "Hex Mode", "Switch the document between text and hex mode", StateRule::Own, 46},
    {FullScreen, "Full Screen", "Use the whole screen for the window, or give the space back",
     StateRule::Own, 73, {"F12", 56}},
    {AlwaysOnTop, "Always on Top", "Keep the window above other windows, or stop doing so", StateRule::Own, 67},
    // Format
    {IncreaseLineIndent, "Increase Line Indent", "Indent the selected lines by one more level",
     StateRule::WholeLines, 32},
    {DecreaseLineIndent, "Decrease Line Indent", "Indent the selected lines by one level less",
     StateRule::WholeLines, 31, {"Shift+Tab", 37}},
    {TrimTrailingSpaces, "Trim Trailing Spaces", "Remove spaces and tabs at the ends of lines",
     StateRule::WholeLines, 75},
    {CompressSpaces, "Compress Spaces", "Replace each run of spaces and tabs with one space", StateRule::WholeLines},
    {ConvertTabsToSpaces, "Convert Tab to Spaces", "Replace tabs with spaces", StateRule::WholeLines, 74},
    {ConvertSpacesToTabs, "Convert Spaces to Tab", "Replace leading spaces with tabs", StateRule::WholeLines},
    {DeleteAllBlankLines, "Delete All Blank Lines", "Delete every empty line", StateRule::WholeLines, 71},
    {MergeBlankLines, "Merge Blank Lines", "Replace each run of empty lines with one empty line",
     StateRule::WholeLines, 87},
    {DeleteFirstWord, "Delete First Word", "Delete the first word of each line", StateRule::WholeLines},
    {DeleteLastWord, "Delete Last Word", "Delete the last word of each line", StateRule::WholeLines},
    {InsertNumbers, "Insert Numbers...", "Insert a series of numbers, one per line",
     StateRule::Text, 63, {"Alt+C", 13}},
    {AppendTextToLines, "Append Text to Lines...", "Add text at the start or end of each selected line",
     StateRule::Text},
    {ToggleBlockComment, "Toggle Block Comment", "Comment out the selected lines, or uncomment them",
     StateRule::WholeLineSelection, 33, {"Ctrl+Q", 36}},
    {StreamComment, "Stream Comment", "Put the selection inside a block comment",
     StateRule::WholeLineSelection, 88, {"Ctrl+Shift+Q", 35}},
    {AlignByEquals, "Align By =", "Line up the selected lines at their equal signs", StateRule::WholeLineSelection},
    {AlignByString, "Align By String...", "Line up the selected lines at a text you choose",
     StateRule::WholeLineSelection},
    {Uppercase, "&Uppercase", "Change the selection to upper case", StateRule::WholeLines, 69, {"Ctrl+Shift+U", 38}},
    {Lowercase, "&Lowercase", "Change the selection to lower case", StateRule::WholeLines, 68, {"Ctrl+U", 34}},
    {SortLines, "Sort Lines...", "Sort the selected lines", StateRule::Selection, 66},
    // Tools
    {Options, "Options...", "Change the program's settings", StateRule::Own, 42},
    {RemoveReadOnly, "Remove Read-Only Attribute", "Make the document's file writable", StateRule::Own, 60},
    {OpenContainingFolder, "Open Containing Folder", "Open the folder that holds the document's file",
     StateRule::NamedDocument, 62},
    {OpenHeaderSourceFile, "Open Header/Source File", "Open the header or source file that belongs to the document",
     StateRule::Own, 61},
    {LanguageHelp, "Language Context Help...", "Look up the word at the caret in the language's help",
     StateRule::Own, 89, {"F1", 55}},
    {ExternalTools, "External Tools...", "Set up the programs of the Tools menu", StateRule::Own, 43},
    // Macro
    {MacroStartRecording, "Start Recording", "Start recording the keys and commands you use", StateRule::Own, 76},
    {MacroStopRecording, "Stop Recording", "Stop recording the macro", StateRule::Own, 77},
    {MacroPlayback, "Playback", "Play the recorded macro once", StateRule::Own, 78},
    {MacroRunMultiple, "Run Macro Multiple Times...", "Play the recorded macro several times", StateRule::Text, 79},
    {MacroSave, "Save the Recorded Macro", "Save the recorded macro under a name", StateRule::Own, 80},
    {MacroManage, "Manage Macro...", "Rename, change or delete saved macros", StateRule::Text, 81},
    // Window
    {PreviousWindow, "Previous Window", "Show the previous document", StateRule::Own, 93},
    {NextWindow, "Next Window", "Show the next document", StateRule::Own, 94},
    {SplitHorizontally, "Split Window Horizontally", "Split the view into an upper and a lower part, or join them",
     StateRule::Own, 44},
    {SplitVertically, "Split Window Vertically", "Split the view into a left and a right part, or join them",
     StateRule::Own, 45},
    {MoveToVerticalTabGroup, "Move to Vertical Tab Group", "Move the document to a tab group at the right",
     StateRule::Own, 90, {}, "Move To Vertical Tab Group"},
    {MoveToHorizontalTabGroup, "Move to Horizontal Tab Group", "Move the document to a tab group at the bottom",
     StateRule::Own, 91, {}, "Move To Horizontal Tab Group"},
    {RotateTabGroup, "Rotate Tab Group", "Place the second tab group at the right or at the bottom",
     StateRule::Own, 92},
    {ShowFileList, "File List", "Show the list of open documents", StateRule::Own, 47},
    {ShowFunctionList, "Function List", "Show the functions of the active document", StateRule::Own, 48},
    {ShowFileExplorer, "File Explorer", "Show the file explorer", StateRule::Own, 49},
    {ShowFtpExplorer, "FTP Explorer", "Show the FTP explorer", StateRule::Own, 50},
    {ShowProject, "Project", "Show the Project panel", StateRule::Own, 51},
    {ShowTextClip, "Text Clips", "Show the text clips", StateRule::Own, 52},
    {ShowOutput, "Output", "Show the output of tools", StateRule::Own, 53},
    {ShowFtpTaskList, "FTP Task List", "Show the list of FTP transfers", StateRule::Own, 55},
    {ShowBookmarkList, "Bookmark List", "Show the list of bookmarks", StateRule::Own, 56},
    {ShowCodeLibrary, "Code Library", "Show the code library of saved snippets"},
    {ShowCodeSnippets, "Code Snippets", "Show the snippets the code library found"},
    {ShowComments, "Comments", "Show a small pad for notes"},
    {NewFindResultWindow, "New Find Result Window", "Open another find result window", StateRule::Own, 57},
    {ResetPanelLayout, "Reset Panel Layout", "Put the panels back in their first places", StateRule::Own, 95},
    {LockPanelLayout, "Lock Panel Layout", "Lock or unlock the places of the panels", StateRule::Own, 96},
    // Help
    {HelpHome, "Home...", "Open the program's home page", StateRule::Own, 98},
    {CheckForUpdates, "Check for Updates...", "Look for a newer version of the program", StateRule::Own, 83},
    {About, "About...", "Show the program's version and credits", StateRule::Own, 97},
    {DebugReplay, "Debug", "Replay the recorded debug steps"},
    // Without a main-menu item.
    {CopyFileDirectory, "Copy File Directory", "Copy the folder of the document's file to the clipboard",
     StateRule::NamedDocument, -1, {}, nullptr, "Tab Menu"},
    {CopyFileName, "Copy File Name", "Copy the document's file name to the clipboard", StateRule::NamedDocument, -1, {},
     nullptr, "Tab Menu"},
    {CopyFullPath, "Copy Full File Path", "Copy the full path of the document's file to the clipboard",
     StateRule::NamedDocument, -1, {}, nullptr, "Tab Menu"},
    {FileSummary, "File Summary", "Show the properties of the document's file", StateRule::Own, -1, {}, nullptr,
     "File List"},
    {HelpForum, "Go to Quilldex's forum", "Go to Quilldex's forum", StateRule::Own, -1, {}, nullptr, "Help"},
    {NumberConverter, "Number Converter", "Convert a number between decimal, hex, octal and binary", StateRule::Own,
     -1, {}, nullptr, "Toolbar"},
    {QuickSearchBox, "Quick Search ComboBox", "Type a text to find it in the active document", StateRule::Own, 82, {},
     nullptr, "Toolbar"},
    {ShowFindResult, "Find Result", "Show the find results", StateRule::Own, 54, {}, nullptr, "Toolbar"},
    {OutputClearAll, "Clear All", "Clear the window's text", StateRule::Own, -1, {}, nullptr, "Find Result"},
    {HexBinaryFormat, "Binary", "Show the bytes in binary", StateRule::Own, -1, {}, nullptr, "Hex View"},
    {HexDecimalFormat, "Decimal", "Show the bytes in decimal", StateRule::Own, -1, {}, nullptr, "Hex View"},
    {HexHexFormat, "Hex", "Show the bytes in hex", StateRule::Own, -1, {}, nullptr, "Hex View"},
    {HexOctFormat, "Octal", "Show the bytes in octal", StateRule::Own, -1, {}, nullptr, "Hex View"},
    {ResultExpandAll, "Expand All", "Unfold every file of the results", StateRule::Own, -1, {}, nullptr, "Find Result"},
    {ResultFoldAll, "Fold All", "Fold every file of the results", StateRule::Own, -1, {}, nullptr, "Find Result"},
    {LineEndingCrLf, "WIN(CRLF)", "End lines with CR and LF", StateRule::Own, -1, {}, nullptr, "Status Bar"},
    {LineEndingCr, "MAC(CR)", "End lines with CR", StateRule::Own, -1, {}, nullptr, "Status Bar"},
    {LineEndingLf, "UNIX(LF)", "End lines with LF", StateRule::Own, -1, {}, nullptr, "Status Bar"},
};

// The first image of the strip stands for no command; its slot holds this place-holder.
constexpr int kImagePlaceholder = 1;

} // namespace

// Hands out a view of the static rows, so nothing is copied and the view stays good for the whole
// run. The rows come in menu order, File to Help, followed by those without a main-menu item.
// Walking them does not visit every id of CommandIds.h: the HTML toolbar, browser toolbar and
// panel commands have no row, nor do a few frame commands such as FormatUnlabelled and
// AddWordToDictionary.
std::span<const CommandInfo> CommandTable()
{
    // The array converts to a span that carries its length, so a row added to kCommands reaches
    // callers without a count to update.
    return kCommands;
}

// Looks an id up by walking the rows from the top and returns a pointer into the static table,
// which callers may keep but not change. The other lookups by id in this file go through here, so
// they share its answer for an id without a row: null, which each of them has to test before
// reading a field.
const CommandInfo* FindCommandInfo(int id)
{
    // The rows are ordered by menu and not by id (New is 40053, Close further down is 40048), so a
    // binary search would miss entries. The first match wins: a second row with the same id would
    // never be found here, yet the loops that build the image table and the shortcut list would
    // still read it.
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [id](const CommandInfo& info) { return info.id == id; });
    // The end position is no row and must not be dereferenced, hence the test before the address
    // is taken.
    return it == std::end(kCommands) ? nullptr : &*it;
}

// Answers for the id ranges first and falls back to the table for single ids. Ids inside a range
// are handed out while the program runs, so they share one fixed sentence per range instead of
// having rows of their own. The result is a string literal or null; the caller has nothing to free
// and must expect null.
const char* CommandHelpText(int id)
{
    // This test has to come before the table lookup. The range is 66 to 80, and its first id, 66,
    // also has a row: the "Recent Files" place-holder, whose help is null. Looked up in the table,
    // 66 would give null; here it gets the same sentence as 67 to 80.
    if (CommandRanges::RecentFiles.Contains(id))
        return "Open this recently used file";
    // This range and the next two touch without overlapping: 50300 is still a document to compare
    // with, 50301 to 50320 are tools, and 50321 is the first macro. The order of these tests is
    // therefore free, but moving a bound in CommandRanges without its neighbour would let the
    // earlier test take the shared ids.
    if (CommandRanges::ExternalTools.Contains(id))
        return "Run this external tool";
    // Covers all 30 ids from 50321 to 50350, whether or not a macro currently holds the id; the
    // text does not depend on what is saved.
    if (CommandRanges::SavedMacros.Contains(id))
        return "Play this saved macro";
    // The sentence cannot name the document: the id carries just its number in the list, id -
    // 50100, so 50103 means number 3, and no list is consulted here.
    if (CommandRanges::CompareWith.Contains(id))
        return "Compare the active document with this one";
    // No range matched, so the id is a single command or unknown.
    const CommandInfo* info = FindCommandInfo(id);
    // Null has two sources, an id without a row and a row whose help is null. Both mean that there
    // is nothing to show, so the caller need not tell them apart.
    return info != nullptr ? info->help : nullptr;
}

// Builds the caption for a place other than the main menu. A row's own popup caption wins;
// otherwise the menu caption is used with its mnemonic marks taken out. The caller gets its own
// string, so changing it leaves the table as it is.
std::string CommandPopupCaption(int id)
{
    // Toolbar and panel ids such as HtmlBold or FtpRefresh have no row, so a null result is an
    // ordinary case here.
    const CommandInfo* info = FindCommandInfo(id);
    // An empty string, and not null, reports an id without a row; callers can test it with
    // empty().
    if (info == nullptr)
        return {};
    // Used where the wording differs from the main menu, as for MoveToVerticalTabGroup: the menu
    // says "Move to Vertical Tab Group", the popup "Move To Vertical Tab Group". This text is
    // returned exactly as written, so an '&' put into a popup caption would stay in it.
    if (info->popupCaption != nullptr)
        return info->popupCaption;
    // Works on a copy because the table's text is constant. Building a string from a null pointer
    // is undefined, so every row needs a caption, even one that appears in no menu.
    std::string caption = info->caption;
    // In a menu caption '&' marks the next letter as the mnemonic. "&Go to Line/Offset(Hex)..."
    // becomes "Go to Line/Offset(Hex)...": the dots stay. Every '&' goes, so a doubled "&&", which
    // Windows menus draw as one ampersand, would vanish as well and cannot be used for a literal
    // one.
    std::erase(caption, '&');
    return caption;
}

// Turns the rows round into a list indexed by image: the value at position n is the id of the
// command drawn with image n. CommandImageIndex answers the opposite question, so for Reload the
// two fit together as CommandImageIndex(40057) == 58 and CommandImageTable()[58] == 40057.
std::span<const int> CommandImageTable()
{
    // Built on the first call and kept from then on. The language makes the initialisation of a
    // local static run once even when threads race for it, and since the vector is constant
    // afterwards, the spans handed out stay valid.
    static const std::vector<int> images = [] {
        // Slot 0 is filled before the loop so that real images start at 1. A row given image 0
        // would overwrite the place-holder.
        std::vector<int> table{kImagePlaceholder};
        // Rows arrive in menu order, not image order, so slots are filled out of sequence and the
        // table grows whenever a higher image turns up.
        for (const CommandInfo& info : kCommands) {
            // A negative image means that the command has no picture. It must be skipped before
            // the conversion to an unsigned slot, where -1 would become a huge index.
            if (info.image < 0)
                continue;
            // Not negative at this point, so the conversion keeps the value and the comparison
            // with size() is between unsigned numbers.
            const auto slot = static_cast<std::size_t>(info.image);
            // Grows just far enough for this slot and fills the gap with 0, which is no command's
            // id. After New and Open the size is 3; Reload with image 58 resizes it to 59 and
            // leaves slots 3 to 57 at 0, until Close fills slot 3 and later rows the others. An
            // image number that no row uses would keep its 0, and readers would meet it as an
            // entry without a command.
            if (table.size() <= slot)
                table.resize(slot + 1, 0);
            // Image numbers should be unique among the rows. If two shared one, the later row
            // would own the slot, while CommandImageIndex would go on giving that image for both.
            table[slot] = info.id;
        }
        // The length is the highest image number plus one: with the last image at 98 it is 99,
        // place-holder included.
        return table;
    }();
    // The span refers to the static vector, not to a copy, so returning it by value is cheap and
    // leaves no dangling view.
    return images;
}

// Gives a command's place in the toolbar bitmap, read straight from its row without building the
// image table. A negative result means no picture and must not be used as an index.
int CommandImageIndex(int id)
{
    // A linear search on each call; code that needs the images of many commands can walk
    // CommandImageTable once instead.
    const CommandInfo* info = FindCommandInfo(id);
    // An id without a row gives the same -1 that rows use for "no picture", so a caller needs one
    // test for both.
    return info != nullptr ? info->image : -1;
}

// Collects the rows that have a shortcut and lists them by their order number, which is
// independent of the menu order: F2 for NextBookmark has 0 and comes first, although its row
// stands far below New with 30. Keys may repeat: "Ctrl+N" belongs to both NextCandidate and New,
// so a lookup by key has to allow for more than one command.
std::span<const DefaultShortcut> DefaultShortcuts()
{
    // As with the images, the list is made once, on first use, and stays unchanged, so callers may
    // hold on to the span.
    static const std::vector<DefaultShortcut> shortcuts = [] {
        // Pointers are sorted rather than the rows themselves, since kCommands is constant and its
        // menu order has to survive. They stay valid because the table is static.
        std::vector<const CommandInfo*> rows;
        // The whole table is read, including the rows without a main-menu item, so a shortcut
        // given to one of those would be listed too.
        for (const CommandInfo& info : kCommands) {
            // Null keys mark a command without a default shortcut. Its order number has no meaning
            // and must not reach the sort.
            if (info.shortcut.keys != nullptr)
                rows.push_back(&info);
        }
        // The order numbers run from 0 to 61 without a repeat. Keep new ones unique: std::sort
        // does not preserve the sequence of equal elements, so two rows with the same number could
        // come out either way round. The order also settles which holder of a repeated key is
        // listed first: NextCandidate with 16 precedes New with 30.
        std::sort(rows.begin(), rows.end(),
                  [](const CommandInfo* a, const CommandInfo* b) { return a->shortcut.order < b->shortcut.order; });
        // The order number is used up by the sort and is not passed on; from here a shortcut's
        // place in the list is its position.
        std::vector<DefaultShortcut> list;
        // The rows are already in their final sequence, so appending keeps it. The first entries
        // are F2, Shift+F2 and Ctrl+F2 with their bookmark commands.
        for (const CommandInfo* info : rows)
            list.push_back({info->shortcut.keys, info->id});
        // Leaves the lambda as the value of the static; the helper vector of pointers ends with
        // this call.
        return list;
    }();
    // Callers see the built-in defaults through a read-only view, so keys changed by the user have
    // to be kept elsewhere.
    return shortcuts;
}

// Gives the key text of one command from its row, bypassing the sorted list. The text need not be
// unique: New and NextCandidate both return "Ctrl+N".
const char* DefaultShortcutOf(int id)
{
    // Searches by id, so the rows' order numbers play no part here.
    const CommandInfo* info = FindCommandInfo(id);
    // Null stands for an id without a row as well as for a row without keys, SaveAll for example.
    // Test it before building a string from it.
    return info != nullptr ? info->shortcut.keys : nullptr;
}

namespace {

using namespace CommandId;

// The main toolbar's buttons from left to right. A 0 is no command: it separates two groups, and
// since no row has id 0, FindCommandInfo(0) gives null and code walking the list has to handle it
// first. The commands listed all have an image in their rows, 1 for New up to 46 for HexMode; one
// added here without a picture would get -1 from CommandImageIndex.
constexpr int kDefaultToolbarIds[] = {
    New, Open, Close, Save, SaveAll, 0, Cut, Copy, Paste, Undo, Redo, 0, PreviousEditPosition,
    NextEditPosition, 0, Find, FindPrevious, FindNext, FindInFolder, 0, ToggleBookmark, PreviousBookmark,
    NextBookmark, ClearAllBookmarks, GoToMatchingBrace, 0, DecreaseLineIndent, IncreaseLineIndent,
    ToggleBlockComment, 0, LineWrap, ShowAllInvisibles, ToggleCurrentFold, LineMarker, HighlightCurrentWord,
    SpellCheck, Options, 0, SplitHorizontally, SplitVertically, HexMode,
};

} // namespace

// Gives the default set of buttons, separators included, so the length of the span is not the
// number of buttons. The view is constant: a customised toolbar needs its own copy of the ids.
std::span<const int> DefaultToolbarIds()
{
    // The array is static, so the span outlives the call.
    return kDefaultToolbarIds;
}
