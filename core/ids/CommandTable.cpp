// The command table's rows: captions as the main menu shows them, the picture's place in the toolbar
// bitmap and the default shortcuts; the image table and the shortcut list are read from them.
#include "core/ids/CommandTable.h"

#include "core/ids/CommandIds.h"

#include <algorithm>
#include <vector>

namespace {

using namespace CommandId;

// {id, caption, image, {shortcut, its place in the shortcut list}}
constexpr CommandInfo kCommands[] = {
    // File
    {New, "&New", 1, {"Ctrl+N", 30}},
    {Open, "&Open...", 2, {"Ctrl+O", 31}},
    {Reload, "Re&load", 58},
    {Close, "&Close", 3, {"Ctrl+W", 29}},
    {CloseAll, "Cl&ose All", 70},
    {CloseAllButThis, "&Close All but This"},
    {Save, "&Save", 4, {"Ctrl+S", 32}},
    {SaveAs, "Save &As...", 59, {"Ctrl+Shift+S", 33}},
    {SaveAll, "Sav&e All", 5},
    {ExportAsHtml, "Export As HTML File..."},
    {Print, "Print...", 6},
    {CommandRanges::RecentFiles.first, "Recent Files"},
    {OpenAllRecentFiles, "Open All Recent Files"},
    {EmptyRecentFileList, "Empty Recent File List"},
    {Exit, "E&xit"},
    // Edit
    {Undo, "&Undo", 10, {"Ctrl+Z", 27}},
    {Redo, "&Redo", 11, {"Ctrl+Y", 19}},
    {Cut, "Cu&t", 7, {"Ctrl+X", 5}},
    {Copy, "&Copy", 8, {"Ctrl+C", 3}},
    {Paste, "&Paste", 9, {"Ctrl+V", 17}},
    {CopyAsText, "Copy As Text"},
    {CopyAsHexBytes, "Copy As Plain Hex Bytes"},
    {CopyAsHtml, "Copy As HTML Format"},
    {SelectAll, "Select A&ll", -1, {"Ctrl+A", 25}},
    {SelectBraceBlock, "Select &Brace Block", -1, {"Ctrl+Shift+A", 20}},
    {SelectWord, "Select Word"},
    {SelectLine, "Select Line"},
    {SelectToLineEnd, "Select to Line End", -1, {"Alt+Shift+End", 23}},
    {SelectToLineStart, "Select to Line Start", -1, {"Alt+Shift+Home", 24}},
    {SelectToDocumentEnd, "Select to Document End", -1, {"Ctrl+Shift+End", 21}},
    {SelectToDocumentStart, "Select to Document Start", -1, {"Ctrl+Shift+Home", 22}},
    {DeleteWord, "Delete Word"},
    {DeleteLine, "Delete Line", -1, {"Ctrl+Shift+L", 11}},
    {DeleteToWordStart, "Delete to Word Start", -1, {"Ctrl+Backspace", 10}},
    {DeleteToWordEnd, "Delete to Word End", -1, {"Ctrl+Del", 9}},
    {DeleteToLineStart, "Delete to Line Start", -1, {"Ctrl+Shift+Backspace", 8}},
    {DeleteToLineEnd, "Delete to Line End", -1, {"Ctrl+Shift+Del", 7}},
    {CutLine, "Cut Line", -1, {"Ctrl+L", 6}},
    {CopyLine, "Copy Line", -1, {"Ctrl+Shift+T", 4}},
    {DuplicateLine, "Duplicate Line", -1, {"Ctrl+D", 12}},
    {MoveLineUp, "Move Line Up", -1, {"Ctrl+Shift+Up", 15}},
    {JoinLines, "Join Lines", -1, {"Ctrl+J", 14}},
    {WordCompletion, "Word Completion", -1, {"Ctrl+Return", 28}},
    {TagCompletion, "Tag Completion", 84, {"Ctrl+Space", 26}},
    {ShowCallTip, "Show Call Tip", 85},
    {PreviousCandidate, "Previous Candidate", -1, {"Ctrl+P", 18}},
    {NextCandidate, "Next Candidate", -1, {"Ctrl+N", 16}},
    // Search
    {Find, "&Find...", 14, {"Ctrl+F", 39}},
    {FindPrevious, "Find &Previous", 15, {"Shift+F3", 41}},
    {FindNext, "Find &Next", 16, {"F3", 40}},
    {FindPreviousWordOnCursor, "Find Previous Word on Cursor", 18, {"Ctrl+Shift+F3", 61}},
    {FindNextWordOnCursor, "Find Next Word on Cursor", 17, {"Ctrl+F3", 60}},
    {Replace, "&Replace...", 20, {"Ctrl+H", 54}},
    {FindInFolder, "Find in Folder...", 19},
    {SearchAllInCurrentFile, "Search All in Current File", 21},
    {SearchAllInCurrentFolder, "Search All in Current Folder", 22},
    {SearchAllInCurrentProject, "Search All in Current Project", 23},
    {SearchEverything, "Search Everything...", 24},
    {LocateCursor, "Locate Cursor", 64},
    {GoToLine, "&Go to Line/Offset(Hex)...", 65, {"Ctrl+G", 53}},
    {GoToMatchingBrace, "Go to Matching Brace", 30, {"Ctrl+B", 46}},
    {GoToDefinition, "Go to Definition", 86},
    {GoWordStart, "Word Start", -1, {"Ctrl+/", 52}},
    {GoWordEnd, "Word End", -1, {"Ctrl+\\", 51}},
    {GoNextWord, "Next Word", -1, {"Ctrl+Right", 48}},
    {GoPreviousWord, "Previous Word", -1, {"Ctrl+Left", 49}},
    {GoLineStart, "Line Start", -1, {"Home", 45}},
    {GoLineEnd, "Line End", -1, {"End", 44}},
    {GoNextParagraph, "Next Paragraph", -1, {"Ctrl+]", 47}},
    {GoPreviousParagraph, "Previous Paragraph", -1, {"Ctrl+[", 50}},
    {GoDocumentStart, "Document Start", -1, {"Ctrl+Home", 43}},
    {GoDocumentEnd, "Document End", -1, {"Ctrl+End", 42}},
    {PreviousEditPosition, "&Previous Edit Position", 12, {"Ctrl+T", 59}},
    {NextEditPosition, "&Next Edit Position", 13, {"Ctrl+I", 58}},
    // Bookmark
    {ToggleBookmark, "Toggle Bookmark", 25, {"Ctrl+F2", 2}},
    {NextBookmark, "Next Bookmark", 27, {"F2", 0}},
    {PreviousBookmark, "Previous Bookmark", 26, {"Shift+F2", 1}},
    {ReverseBookmark, "Reverse Bookmark", 29},
    {ClearAllBookmarks, "Clear All Bookmarks", 28},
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
    {ShowLineEndings, "Line Endings", 36},
    {ShowTabsAndSpaces, "Tab and Spaces", 35},
    {ShowAllInvisibles, "All Invisible Symbols", 37},
    {ChangeCharset, "Change Charset...", 72},
    {LineWrap, "Line Wrap", 34},
    {SpellCheck, "Spell Check", 41},
    {ToggleCurrentFold, "Current Level", 38},
    {FoldNone, "No Fold"},
    {FoldLevel1, "Level 1"},
    {FoldLevel2, "Level 2"},
    {FoldLevel3, "Level 3"},
    {FoldLevel4, "Level 4"},
    {FoldLevel5, "Level 5"},
    {FoldLevel6, "Level 6"},
    {LineMarker, "Line Marker", 39},
    {HighlightCurrentWord, "&Highlight Current Word", 40, {"Alt+Z", 57}},
    {ClearAllHighlights, "Clear All Highlights"},
    {HexMode, "Hex Mode", 46},
    {FullScreen, "Full Screen", 73, {"F12", 56}},
    {AlwaysOnTop, "Always on Top", 67},
    // Format
    {IncreaseLineIndent, "Increase Line Indent", 32},
    {DecreaseLineIndent, "Decrease Line Indent", 31, {"Shift+Tab", 37}},
    {TrimTrailingSpaces, "Trim Trailing Spaces", 75},
    {CompressSpaces, "Compress Spaces"},
    {ConvertTabsToSpaces, "Convert Tab to Spaces", 74},
    {ConvertSpacesToTabs, "Convert Spaces to Tab"},
    {DeleteAllBlankLines, "Delete All Blank Lines", 71},
    {MergeBlankLines, "Merge Blank Lines", 87},
    {DeleteFirstWord, "Delete First Word"},
    {DeleteLastWord, "Delete Last Word"},
    {InsertNumbers, "Insert Numbers...", 63, {"Alt+C", 13}},
    {AppendTextToLines, "Append Text to Lines..."},
    {ToggleBlockComment, "Toggle Block Comment", 33, {"Ctrl+Q", 36}},
    {StreamComment, "Stream Comment", 88, {"Ctrl+Shift+Q", 35}},
    {AlignByEquals, "Align By ="},
    {AlignByString, "Align By String..."},
    {Uppercase, "&Uppercase", 69, {"Ctrl+Shift+U", 38}},
    {Lowercase, "&Lowercase", 68, {"Ctrl+U", 34}},
    {SortLines, "Sort Lines...", 66},
    // Tools
    {Options, "Options...", 42},
    {RemoveReadOnly, "Remove Read-Only Attribute", 60},
    {OpenContainingFolder, "Open Containing Folder", 62},
    {OpenHeaderSourceFile, "Open Header/Source File", 61},
    {LanguageHelp, "Language Context Help...", 89, {"F1", 55}},
    {ExternalTools, "External Tools...", 43},
    // Macro
    {MacroStartRecording, "Start Recording", 76},
    {MacroStopRecording, "Stop Recording", 77},
    {MacroPlayback, "Playback", 78},
    {MacroRunMultiple, "Run Macro Multiple Times...", 79},
    {MacroSave, "Save the Recorded Macro", 80},
    {MacroManage, "Manage Macro...", 81},
    // Window
    {PreviousWindow, "Previous Window", 93},
    {NextWindow, "Next Window", 94},
    {SplitHorizontally, "Split Window Horizontally", 44},
    {SplitVertically, "Split Window Vertically", 45},
    {MoveToVerticalTabGroup, "Move to Vertical Tab Group", 90},
    {MoveToHorizontalTabGroup, "Move to Horizontal Tab Group", 91},
    {RotateTabGroup, "Rotate Tab Group", 92},
    {ShowFileList, "File List", 47},
    {ShowFunctionList, "Function List", 48},
    {ShowFileExplorer, "File Explorer", 49},
    {ShowFtpExplorer, "FTP Explorer", 50},
    {ShowProject, "Project Explorer", 51},
    {ShowTextClip, "Text Clip", 52},
    {ShowOutput, "Output", 53},
    {ShowFtpTaskList, "Ftp Task List", 55},
    {ShowBookmarkList, "Bookmark List", 56},
    {ShowCodeLibrary, "Code Library"},
    {ShowCodeSnippets, "Code Snippets"},
    {ShowComments, "Comments"},
    {NewFindResultWindow, "New Find Result Window", 57},
    {ResetPanelLayout, "Reset Panel Layout", 95},
    {LockPanelLayout, "Lock Panel Layout", 96},
    // Help
    {HelpHome, "Home...", 98},
    {CheckForUpdates, "Check for Updates...", 83},
    {About, "About...", 97},
    {DebugReplay, "Debug"},
    // Without a main-menu item.
    {CopyFileDirectory, "Copy File Directory"},
    {CopyFileName, "Copy File Name"},
    {CopyFullPath, "Copy Full Path"},
    {FileSummary, "File Summary"},
    {HelpForum, "Go to Quilldex's forum"},
    {NumberConverter, "Number Converter"},
    {QuickSearchBox, "Quick Search ComboBox", 82},
    {ShowFindResult, "Find Result", 54},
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

// The first image of the strip stands for no command; its slot holds this place-holder.
constexpr int kImagePlaceholder = 1;

} // namespace

std::span<const CommandInfo> CommandTable()
{
    return kCommands;
}

const CommandInfo* FindCommandInfo(int id)
{
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [id](const CommandInfo& info) { return info.id == id; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

std::span<const int> CommandImageTable()
{
    static const std::vector<int> images = [] {
        std::vector<int> table{kImagePlaceholder};
        for (const CommandInfo& info : kCommands) {
            if (info.image < 0)
                continue;
            const auto slot = static_cast<std::size_t>(info.image);
            if (table.size() <= slot)
                table.resize(slot + 1, 0);
            table[slot] = info.id;
        }
        return table;
    }();
    return images;
}

int CommandImageIndex(int id)
{
    const CommandInfo* info = FindCommandInfo(id);
    return info != nullptr ? info->image : -1;
}

std::span<const DefaultShortcut> DefaultShortcuts()
{
    static const std::vector<DefaultShortcut> shortcuts = [] {
        std::vector<const CommandInfo*> rows;
        for (const CommandInfo& info : kCommands) {
            if (info.shortcut.keys != nullptr)
                rows.push_back(&info);
        }
        std::sort(rows.begin(), rows.end(),
                  [](const CommandInfo* a, const CommandInfo* b) { return a->shortcut.order < b->shortcut.order; });
        std::vector<DefaultShortcut> list;
        for (const CommandInfo* info : rows)
            list.push_back({info->shortcut.keys, info->id});
        return list;
    }();
    return shortcuts;
}

const char* DefaultShortcutOf(int id)
{
    const CommandInfo* info = FindCommandInfo(id);
    return info != nullptr ? info->shortcut.keys : nullptr;
}

namespace {

using namespace CommandId;

constexpr int kDefaultToolbarIds[] = {
    New, Open, Close, Save, SaveAll, 0, Cut, Copy, Paste, Undo, Redo, 0, PreviousEditPosition,
    NextEditPosition, 0, Find, FindPrevious, FindNext, FindInFolder, 0, ToggleBookmark, PreviousBookmark,
    NextBookmark, ClearAllBookmarks, GoToMatchingBrace, 0, DecreaseLineIndent, IncreaseLineIndent,
    ToggleBlockComment, 0, LineWrap, ShowAllInvisibles, ToggleCurrentFold, LineMarker, HighlightCurrentWord,
    SpellCheck, Options, 0, SplitHorizontally, SplitVertically, HexMode,
};

} // namespace

std::span<const int> DefaultToolbarIds()
{
    return kDefaultToolbarIds;
}
