// The main menu: every built-in command in its place.
#include "frame/commands/MainMenu.h"

#include "core/ids/CommandIds.h"
#include "core/services/Registries.h"
#include "frame/panels/PanelTable.h"

#include <functional>
#include <iterator>

namespace {

using namespace CommandId;

// The caption stays null because an item takes its text from the command table; the id has to be
// above 0, or the node would read as a separator.
MenuNode Item(int id)
{
    return MenuNode{id, nullptr, false, {}};
}

// Sets only the starting state; enabling the command later does not go through the layout.
MenuNode Grayed(int id)
{
    return MenuNode{id, nullptr, true, {}};
}

// The default node has id 0 and no caption, which is exactly what IsSeparator tests for.
MenuNode Sep()
{
    return MenuNode{};
}

// The id is 0 as in a separator, so the caption alone tells the two apart: with a null one the
// node would read as a separator and its children would be passed over. Only the pointer is kept,
// so the text has to outlive the node, as a string literal does.
MenuNode Sub(const char* caption, std::vector<MenuNode> children)
{
    return MenuNode{0, caption, false, std::move(children)};
}

// Both lists come in by value, so the nodes of the second can be moved, with whole submenus,
// instead of copied. No separator is put between the two; callers pass one as a list of its own.
std::vector<MenuNode> Joined(std::vector<MenuNode> first, std::vector<MenuNode> second)
{
    first.insert(first.end(), std::make_move_iterator(second.begin()), std::make_move_iterator(second.end()));
    return first;
}

// The registered panels' show commands: the default layout's groups in their tab order, then the
// panels outside it in registration order, a separator between groups. The find results are opened
// by New Find Result Window, which stands last.
std::vector<MenuNode> PanelItems()
{
    std::vector<std::vector<int>> groups = DefaultPanelGroups();
    std::vector<int> unplaced;
    // Panels outside the default layout are in none of its groups, so they are gathered here into
    // one more group at the end.
    for (const IPanel* panel : Registries::Panels().Items()) {
        if (!panel->DefaultPlace().InDefaultLayout())
            unplaced.push_back(panel->Info().id);
    }
    groups.push_back(unplaced);
    std::vector<MenuNode> items;
    for (const std::vector<int>& group : groups) {
        // The size before the group shows afterwards whether it added anything. If a first group
        // adds two items, the list grows from 0 to 2 and a separator makes it 3; a next group
        // without show commands leaves it at 3 and gets no separator, so two never stand together.
        const std::size_t before = items.size();
        for (int panel : group) {
            const PanelInfo* info = FindPanelInfo(panel);
            // Leaves out panels without information or a show command, and the find results, whose
            // entry is added after the loop.
            if (info != nullptr && info->showCommand != 0 && info->showCommand != ShowFindResult)
                items.push_back(Item(info->showCommand));
        }
        if (items.size() > before)
            items.push_back(Sep());
    }
    // Follows the separator of the last group that added items, and stands alone when none did.
    // The list therefore never ends in a separator, and callers can append one of their own.
    items.push_back(Item(NewFindResultWindow));
    return items;
}

// The toolbars and bars the window shows or hides.
std::vector<MenuNode> BarItems()
{
    // Shared by View > Show and the right-click menus, so a bar added here appears in all of them.
    return {Item(ShowMainToolbar), Item(ShowHtmlToolbar), Item(ShowBrowserToolbar),
            Item(ShowExternalToolbar), Item(ShowStatusBar), Item(ShowLocatorBar)};
}

// The commands that change the toolbars themselves.
std::vector<MenuNode> ToolbarCommandItems()
{
    // Kept apart from the bars because the menu for panels and bars leaves these commands out,
    // while View > Show and the toolbar menu append them.
    return {Item(CustomizeToolbar), Item(LockToolbar)};
}

std::vector<MenuNode> BuildMainMenu()
{
    // The order here is the order on screen. An ampersand marks the mnemonic letter: Format uses
    // its "o" because File has the "F". The Macro caption is also what MacroCommands searches for
    // to add the saved macros, so the two have to change together. Of the recent files only the
    // first id of their range stands here.
    return {
        Sub("&File", {Item(New), Item(Open), Item(Reload), Sep(), Item(Close), Item(CloseAll), Item(CloseAllButThis),
                      Sep(), Item(Save), Item(SaveAs), Item(SaveAll), Sep(), Item(ExportAsHtml), Item(Print), Sep(),
                      Item(CommandRanges::RecentFiles.first), Sep(), Item(OpenAllRecentFiles),
                      Item(EmptyRecentFileList), Sep(), Item(Exit)}),
        Sub("&Edit",
            {Grayed(Undo), Grayed(Redo), Sep(), Grayed(Cut), Grayed(Copy), Grayed(Paste),
             Sub("Copy As", {Grayed(CopyAsText), Grayed(CopyAsHexBytes), Grayed(CopyAsHtml)}), Sep(),
             Item(SelectAll),
             Sub("Select", {Item(SelectBraceBlock), Sep(), Item(SelectWord), Item(SelectLine), Sep(),
                            Item(SelectToLineEnd), Item(SelectToLineStart), Sep(), Item(SelectToDocumentEnd),
                            Item(SelectToDocumentStart)}),
             Sub("Delete", {Item(DeleteWord), Item(DeleteLine), Sep(), Item(DeleteToWordStart), Item(DeleteToWordEnd),
                            Sep(), Item(DeleteToLineStart), Item(DeleteToLineEnd)}),
             Sep(), Item(CutLine), Item(CopyLine), Item(DuplicateLine), Item(MoveLineUp), Item(JoinLines), Sep(),
             Item(WordCompletion), Item(TagCompletion), Item(ShowCallTip), Item(PreviousCandidate),
             Item(NextCandidate)}),
        Sub("&Search",
            {Item(Find), Item(FindPrevious), Item(FindNext), Item(FindPreviousWordOnCursor),
             Item(FindNextWordOnCursor), Sep(), Item(Replace), Item(FindInFolder), Sep(),
             Item(SearchAllInCurrentFile), Item(SearchAllInCurrentFolder), Item(SearchAllInCurrentProject),
             Item(SearchEverything), Sep(),
             Item(LocateCursor), Item(GoToLine), Item(GoToMatchingBrace), Item(GoToDefinition), Sep(),
             Sub("Go To", {Item(GoWordStart), Item(GoWordEnd), Sep(), Item(GoNextWord), Item(GoPreviousWord), Sep(),
                           Item(GoLineStart), Item(GoLineEnd), Sep(), Item(GoNextParagraph),
                           Item(GoPreviousParagraph), Sep(), Item(GoDocumentStart), Item(GoDocumentEnd)}),
             Sep(), Item(PreviousEditPosition), Item(NextEditPosition)}),
        Sub("&Bookmark", {Item(ToggleBookmark), Grayed(NextBookmark), Grayed(PreviousBookmark),
                          Grayed(ReverseBookmark), Grayed(ClearAllBookmarks), Sep(), Grayed(CopyBookmarkedLines),
                          Grayed(CutBookmarkedLines), Grayed(DeleteBookmarkedLines)}),
        Sub("&View",
            {Sub("Show", Joined(BarItems(), Joined({Sep()}, ToolbarCommandItems()))),
             Sep(), Item(ShowLineEndings), Item(ShowTabsAndSpaces), Item(ShowAllInvisibles), Item(ChangeCharset),
             Sep(), Item(LineWrap), Item(SpellCheck),
             Sub("Toggle Fold", {Item(ToggleCurrentFold), Sep(), Item(FoldNone), Item(FoldLevel1), Item(FoldLevel2),
                                 Item(FoldLevel3), Item(FoldLevel4), Item(FoldLevel5), Item(FoldLevel6)}),
             Sep(), Item(LineMarker), Item(HighlightCurrentWord), Item(ClearAllHighlights), Sep(), Item(HexMode),
             Sep(), Item(FullScreen), Item(AlwaysOnTop)}),
        Sub("F&ormat", {Item(IncreaseLineIndent), Item(DecreaseLineIndent), Sep(), Item(TrimTrailingSpaces),
                        Item(CompressSpaces), Sep(), Item(ConvertTabsToSpaces), Item(ConvertSpacesToTabs), Sep(),
                        Item(DeleteAllBlankLines), Item(MergeBlankLines), Sep(), Item(DeleteFirstWord),
                        Item(DeleteLastWord), Sep(), Item(InsertNumbers), Item(AppendTextToLines), Sep(),
                        Item(ToggleBlockComment), Item(StreamComment), Sep(), Item(AlignByEquals),
                        Item(AlignByString), Sep(), Item(Uppercase), Item(Lowercase), Sep(), Item(SortLines)}),
        Sub("&Tools", {Item(Options), Sep(), Item(RemoveReadOnly), Item(OpenContainingFolder),
                       Item(OpenHeaderSourceFile), Item(LanguageHelp), Item(ExternalTools)}),
        Sub("&Macro", {Item(MacroStartRecording), Item(MacroStopRecording), Item(MacroPlayback),
                       Item(MacroRunMultiple), Sep(), Item(MacroSave), Item(MacroManage)}),
        Sub("&Window",
            {Item(PreviousWindow), Item(NextWindow), Sep(), Item(SplitHorizontally), Item(SplitVertically), Sep(),
             Item(MoveToVerticalTabGroup), Item(MoveToHorizontalTabGroup), Item(RotateTabGroup), Sep(),
             Sub("Panels", PanelItems()),
             Item(ResetPanelLayout), Item(LockPanelLayout)}),
        Sub("&Help", {Item(HelpHome), Item(CheckForUpdates), Sep(), Item(About)}),
    };
}

} // namespace

// Builds the tree anew on each call, so Window > Panels shows the panels registered at that
// moment; a result taken earlier does not follow later registrations.
std::vector<MenuNode> MainMenuLayout()
{
    return BuildMainMenu();
}

std::vector<MenuNode> PanelsAndBarsMenu()
{
    // The separator is needed because PanelItems ends with an item, not with a separator of its
    // own.
    return Joined(PanelItems(), Joined({Sep()}, BarItems()));
}

std::vector<MenuNode> ToolbarMenu()
{
    // Extends the shared menu instead of listing it again, so the two agree: panels, separator,
    // bars, separator, toolbar commands.
    return Joined(PanelsAndBarsMenu(), Joined({Sep()}, ToolbarCommandItems()));
}

// Walks the tree depth first, so a submenu's ids stand where the submenu does: in Edit, the ids of
// Copy As come between Paste and Select All. Separators and the submenus themselves add nothing,
// and an id placed twice would be listed twice.
std::vector<int> MainMenuCommandIds()
{
    std::vector<int> found;
    // Held in a std::function because the lambda has to call itself by name; the references it
    // captures are good only within this call.
    const std::function<void(const std::vector<MenuNode>&)> walk = [&found, &walk](const std::vector<MenuNode>& nodes) {
        for (const MenuNode& node : nodes) {
            if (node.IsSubMenu())
                walk(node.children);
            else if (!node.IsSeparator())
                found.push_back(node.id);
        }
    };
    // The temporary layout lives until this call returns, and only ids are kept from it.
    walk(MainMenuLayout());
    return found;
}
