// The commands' help texts, one short sentence each.
#include "core/ids/CommandHelp.h"

#include "core/ids/CommandIds.h"

#include <algorithm>
#include <iterator>

namespace {

using namespace CommandId;

// Gives the short help sentence for a command id. CommandHelpText first tests the id against four
// ranges, where all ids of a range share one sentence, and then searches the table of single
// commands. An id found in neither gives null. The table is constant and the sentences are string
// literals, so no call has to come first, and a returned pointer stays valid for the whole run and
// must not be freed.
struct CommandHelp {
    // The lookup compares this field, so a row's position means nothing to it. Two rows with the
    // same id would compile without complaint, and the earlier one would win.
    int id;
    // Set in each row, so a null result from the lookup can only mean that the id was not found.
    // The sentences are imperative and have no full stop at the end; a new one should match them.
    const char* text;
};

// A new command needs one row here, and the array takes its size from the rows. Nothing checks
// that a command has a row: forgetting it shows only as a null result at run time. The groups and
// their order serve the reader, so a row can move freely. An id inside one of the ranges tested by
// CommandHelpText does not belong here, because the range answers first and the row would never be
// reached. For commands that switch something, the sentence names both directions, since it is the
// same whatever the present state is.
constexpr CommandHelp kHelp[] = {
    // File
    {New, "Create a new document"},
    {Open, "Open one or more existing files"},
    {Reload, "Load the document again from its file, dropping unsaved changes"},
    {Close, "Close the active document"},
    {CloseAll, "Close all open documents"},
    {CloseAllButThis, "Close every document except the active one"},
    {Save, "Save the active document"},
    {SaveAs, "Save the active document under a new name"},
    {SaveAll, "Save all modified documents"},
    {ExportAsHtml, "Write the active document with its colours to an HTML file"},
    {Print, "Print the active document"},
    {OpenAllRecentFiles, "Open every file of the recent file list"},
    {EmptyRecentFileList, "Remove every entry from the recent file list"},
    {Exit, "Quit the program, asking to save modified documents"},
    // Edit
    {Undo, "Undo the last action"},
    {Redo, "Redo the previously undone action"},
    {Cut, "Cut the selection and put it on the clipboard"},
    {Copy, "Copy the selection to the clipboard"},
    {Paste, "Insert the clipboard's contents"},
    {CopyAsText, "Copy the selected bytes to the clipboard as text"},
    {CopyAsHexBytes, "Copy the selected bytes to the clipboard as plain hex digits"},
    {CopyAsHtml, "Copy the selection to the clipboard as HTML with its colours"},
    {SelectAll, "Select the whole document"},
    {SelectBraceBlock, "Select the block between the matching braces around the caret"},
    {SelectWord, "Select the word at the caret"},
    {SelectLine, "Select the line at the caret"},
    {SelectToLineEnd, "Extend the selection to the end of the line"},
    {SelectToLineStart, "Extend the selection to the start of the line"},
    {SelectToDocumentEnd, "Extend the selection to the end of the document"},
    {SelectToDocumentStart, "Extend the selection to the start of the document"},
    {DeleteWord, "Delete the word at the caret"},
    {DeleteLine, "Delete the line at the caret"},
    {DeleteToWordStart, "Delete from the caret back to the start of the word"},
    {DeleteToWordEnd, "Delete from the caret to the end of the word"},
    {DeleteToLineStart, "Delete from the caret back to the start of the line"},
    {DeleteToLineEnd, "Delete from the caret to the end of the line"},
    {CutLine, "Cut the line at the caret and put it on the clipboard"},
    {CopyLine, "Copy the line at the caret to the clipboard"},
    {DuplicateLine, "Insert a copy of the line at the caret below it"},
    {MoveLineUp, "Move the line at the caret up by one line"},
    {JoinLines, "Join the selected lines into one line"},
    {WordCompletion, "Complete the word at the caret from the words of the document"},
    {TagCompletion, "Complete the word at the caret from the language's keywords and tags"},
    {ShowCallTip, "Show the parameters of the function at the caret"},
    {PreviousCandidate, "Select the previous entry of the completion list"},
    {NextCandidate, "Select the next entry of the completion list"},
    // Search
    {Find, "Find text in the active document"},
    {FindPrevious, "Find the previous occurrence of the searched text"},
    {FindNext, "Find the next occurrence of the searched text"},
    {FindPreviousWordOnCursor, "Find the previous occurrence of the word at the caret"},
    {FindNextWordOnCursor, "Find the next occurrence of the word at the caret"},
    {Replace, "Find text and replace it with other text"},
    {FindInFolder, "Find text in the files of a folder"},
    {SearchAllInCurrentFile, "List every match of the selection or the word at the caret in the document"},
    {SearchAllInCurrentFolder, "List every match of the selection or the word at the caret in the document's folder"},
    {SearchAllInCurrentProject, "List every match of the selection or the word at the caret in the project"},
    {LocateCursor, "Scroll the caret back into view"},
    {GoToLine, "Go to a line, or to an offset in hex mode"},
    {GoToMatchingBrace, "Move the caret to the brace matching the one at the caret"},
    {GoToDefinition, "Go to the definition of the word at the caret"},
    {GoWordStart, "Move the caret to the start of the word"},
    {GoWordEnd, "Move the caret to the end of the word"},
    {GoNextWord, "Move the caret to the next word"},
    {GoPreviousWord, "Move the caret to the previous word"},
    {GoLineStart, "Move the caret to the start of the line"},
    {GoLineEnd, "Move the caret to the end of the line"},
    {GoNextParagraph, "Move the caret to the next paragraph"},
    {GoPreviousParagraph, "Move the caret to the previous paragraph"},
    {GoDocumentStart, "Move the caret to the start of the document"},
    {GoDocumentEnd, "Move the caret to the end of the document"},
    {PreviousEditPosition, "Go back to the previous place the caret was"},
    {NextEditPosition, "Go forward to the next place the caret was"},
    // Bookmark
    {ToggleBookmark, "Set or remove a bookmark on the line at the caret"},
    {NextBookmark, "Go to the next bookmark"},
    {PreviousBookmark, "Go to the previous bookmark"},
    {ReverseBookmark, "Bookmark every line without a bookmark and remove the others"},
    {ClearAllBookmarks, "Remove every bookmark of the document"},
    {CopyBookmarkedLines, "Copy every bookmarked line to the clipboard"},
    {CutBookmarkedLines, "Cut every bookmarked line and put it on the clipboard"},
    {DeleteBookmarkedLines, "Delete every bookmarked line"},
    // View
    {ShowMainToolbar, "Show or hide the main toolbar"},
    {ShowHtmlToolbar, "Show or hide the HTML toolbar"},
    {ShowBrowserToolbar, "Show or hide the browser toolbar"},
    {ShowExternalToolbar, "Show or hide the external tools toolbar"},
    {ShowStatusBar, "Show or hide the status bar"},
    {ShowLocatorBar, "Show or hide the locator bar beside the text"},
    {CustomizeToolbar, "Choose the buttons of the main toolbar"},
    {LockToolbar, "Lock or unlock the place of the toolbars"},
    {ShowLineEndings, "Show or hide the line-end characters"},
    {ShowTabsAndSpaces, "Show or hide tabs and spaces"},
    {ShowAllInvisibles, "Show or hide tabs, spaces and line ends"},
    {ChangeCharset, "Read or write the document in another character set"},
    {LineWrap, "Wrap long lines at the window's edge or stop wrapping them"},
    {SpellCheck, "Check the spelling as you type, or stop checking it"},
    {ToggleCurrentFold, "Fold or unfold the block at the caret"},
    {FoldNone, "Unfold every block"},
    {FoldLevel1, "Fold the outermost blocks"},
    {FoldLevel2, "Fold the blocks nested 2 levels deep"},
    {FoldLevel3, "Fold the blocks nested 3 levels deep"},
    {FoldLevel4, "Fold the blocks nested 4 levels deep"},
    {FoldLevel5, "Fold the blocks nested 5 levels deep"},
    {FoldLevel6, "Fold the blocks nested 6 levels deep"},
    {LineMarker, "Mark lines holding the words of the line marker list"},
    {HighlightCurrentWord, "Highlight every occurrence of the word at the caret"},
    {ClearAllHighlights, "Remove every highlight of the document"},
    {HexMode, "Switch the document between text and hex mode"},
    {FullScreen, "Use the whole screen for the window, or give the space back"},
    {AlwaysOnTop, "Keep the window above other windows, or stop doing so"},
    // Format
    {IncreaseLineIndent, "Indent the selected lines by one more level"},
    {DecreaseLineIndent, "Indent the selected lines by one level less"},
    {TrimTrailingSpaces, "Remove spaces and tabs at the ends of lines"},
    {CompressSpaces, "Replace each run of spaces and tabs with one space"},
    {ConvertTabsToSpaces, "Replace tabs with spaces"},
    {ConvertSpacesToTabs, "Replace leading spaces with tabs"},
    {DeleteAllBlankLines, "Delete every empty line"},
    {MergeBlankLines, "Replace each run of empty lines with one empty line"},
    {DeleteFirstWord, "Delete the first word of each line"},
    {DeleteLastWord, "Delete the last word of each line"},
    {InsertNumbers, "Insert a series of numbers, one per line"},
    {AppendTextToLines, "Add text at the start or end of each selected line"},
    {ToggleBlockComment, "Comment out the selected lines, or uncomment them"},
    {StreamComment, "Put the selection inside a block comment"},
    {AlignByEquals, "Line up the selected lines at their equal signs"},
    {AlignByString, "Line up the selected lines at a text you choose"},
    {Uppercase, "Change the selection to upper case"},
    {Lowercase, "Change the selection to lower case"},
    {SortLines, "Sort the selected lines"},
    // Tools
    {Options, "Change the program's settings"},
    {RemoveReadOnly, "Make the document's file writable"},
    {OpenContainingFolder, "Open the folder that holds the document's file"},
    {OpenHeaderSourceFile, "Open the header or source file that belongs to the document"},
    {LanguageHelp, "Look up the word at the caret in the language's help"},
    {ExternalTools, "Set up the programs of the Tools menu"},
    // Macro
    {MacroStartRecording, "Start recording the keys and commands you use"},
    {MacroStopRecording, "Stop recording the macro"},
    {MacroPlayback, "Play the recorded macro once"},
    {MacroRunMultiple, "Play the recorded macro several times"},
    {MacroSave, "Save the recorded macro under a name"},
    {MacroManage, "Rename, change or delete saved macros"},
    // Window
    {PreviousWindow, "Show the previous document"},
    {NextWindow, "Show the next document"},
    {SplitHorizontally, "Split the view into an upper and a lower part, or join them"},
    {SplitVertically, "Split the view into a left and a right part, or join them"},
    {MoveToVerticalTabGroup, "Move the document to a tab group at the right"},
    {MoveToHorizontalTabGroup, "Move the document to a tab group at the bottom"},
    {RotateTabGroup, "Place the second tab group at the right or at the bottom"},
    {ShowFileList, "Show the list of open documents"},
    {ShowFunctionList, "Show the functions of the active document"},
    {ShowFileExplorer, "Show the file explorer"},
    {ShowFtpExplorer, "Show the FTP explorer"},
    {ShowProject, "Show the project explorer"},
    {ShowTextClip, "Show the text clips"},
    {ShowOutput, "Show the output of tools"},
    {ShowFtpTaskList, "Show the list of FTP transfers"},
    {ShowBookmarkList, "Show the list of bookmarks"},
    {ShowCodeLibrary, "Show the code library of saved snippets"},
    {ShowCodeSnippets, "Show the snippets the code library found"},
    {ShowComments, "Show a small pad for notes"},
    {NewFindResultWindow, "Open another find result window"},
    {ResetPanelLayout, "Put the panels back in their first places"},
    {LockPanelLayout, "Lock or unlock the places of the panels"},
    // Help
    {HelpHome, "Open the program's home page"},
    {CheckForUpdates, "Look for a newer version of the program"},
    {About, "Show the program's version and credits"},
    {DebugReplay, "Replay the recorded debug steps"},
    // Without a main-menu item.
    {CopyFileDirectory, "Copy the folder of the document's file to the clipboard"},
    {CopyFileName, "Copy the document's file name to the clipboard"},
    {CopyFullPath, "Copy the full path of the document's file to the clipboard"},
    {FileSummary, "Show the properties of the document's file"},
    {HelpForum, "Go to Quilldex's forum"},
    {NumberConverter, "Convert a number between decimal, hex, octal and binary"},
    {SearchEverything, "Find files, functions and text wherever they are"},
    {QuickSearchBox, "Type a text to find it in the active document"},
    {ShowFindResult, "Show the find results"},
    {OutputClearAll, "Clear the window's text"},
    {HexBinaryFormat, "Show the bytes in binary"},
    {HexDecimalFormat, "Show the bytes in decimal"},
    {HexHexFormat, "Show the bytes in hex"},
    {HexOctFormat, "Show the bytes in octal"},
    {ResultExpandAll, "Unfold every file of the results"},
    {ResultFoldAll, "Fold every file of the results"},
    {LineEndingCrLf, "End lines with CR and LF"},
    {LineEndingCr, "End lines with CR"},
    {LineEndingLf, "End lines with LF"},
};

} // namespace

// The answer depends on the id alone, not on the state of the document or the program. A caller
// therefore gets the same sentence for a command whether it can be used at the moment or not. Null
// has to be tested for before the result is read as a C string.
const char* CommandHelpText(int id)
{
    // The files behind these ids change as the program is used, so the sentence cannot name one
    // and serves the whole range. The two commands on the list as a whole, OpenAllRecentFiles and
    // EmptyRecentFileList, have their own rows in the table.
    if (CommandRanges::RecentFiles.Contains(id))
        return "Open this recently used file";
    // This range is not the single command of the same name: CommandId::ExternalTools, which sets
    // the tools up, has a row in the table, while the range holds the commands that run them. The
    // qualified name keeps the two apart. The single id has to lie outside the range, or its row
    // would be hidden by this test.
    if (CommandRanges::ExternalTools.Contains(id))
        return "Run this external tool";
    // Covers the macros saved under a name. Playing the macro just recorded is MacroPlayback or
    // MacroRunMultiple, which are found in the table.
    if (CommandRanges::SavedMacros.Contains(id))
        return "Play this saved macro";
    // The table has no row about comparing, so this range is the one source of that help. The
    // ranges are tested one after another; if two of them overlapped, the earlier test would
    // decide the sentence.
    if (CommandRanges::CompareWith.Contains(id))
        return "Compare the active document with this one";
    // A scan from the first row, because nothing keeps the rows sorted by id and a binary search
    // would miss some. Looking up Save compares seven rows, from New to Save itself; an unknown id
    // compares them all. That is cheap enough for showing one help text, but a caller that needs
    // many of them often would do better to keep the results, which stay valid.
    const auto it = std::find_if(std::begin(kHelp), std::end(kHelp), [id](const CommandHelp& help) { return help.id == id; });
    // The end test comes first because the end iterator points past the last row and must not be
    // read. Null, rather than an empty sentence, lets the caller tell an unknown id from a known
    // one.
    return it == std::end(kHelp) ? nullptr : it->text;
}
