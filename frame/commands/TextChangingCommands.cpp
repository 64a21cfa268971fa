// The commands that change the active document's text.
#include "frame/commands/TextChangingCommands.h"

#include "core/ids/CommandIds.h"

#include <algorithm>
#include <iterator>

namespace {

using namespace CommandId;

// Decides whether a command id stands for a change to the text, by looking it up in two id ranges
// and two fixed tables. The first table is generated from the Format command list, so a command
// added there counts without a change here.
#define QUILLDEX_LIST_COMMAND(name, id) name,
constexpr int kFormatIds[] = {QUILLDEX_FORMAT_COMMANDS(QUILLDEX_LIST_COMMAND)};
#undef QUILLDEX_LIST_COMMAND

// Written out by hand: a new editing command outside the Format list and the two ranges has to be
// added here, or it is taken for one that leaves the text alone.
constexpr int kEditingIds[] = {
    Undo, Redo, Cut, Paste, DeleteWord, DeleteLine, DeleteToWordStart, DeleteToWordEnd, DeleteToLineStart,
    DeleteToLineEnd, CutLine, DuplicateLine, MoveLineUp, JoinLines, WordCompletion, TagCompletion,
    CutBookmarkedLines, DeleteBookmarkedLines, LineEndingCrLf, LineEndingCr, LineEndingLf, MacroPlayback,
};

bool Listed(const int* first, const int* last, int id)
{
    return std::find(first, last, id) != last;
}

} // namespace

bool ChangesDocumentText(int id)
{
    // The preview buttons of the HTML toolbar only show the document.
    const bool htmlInsertion = CommandRanges::HtmlToolbar.Contains(id) && id != HtmlPreview && id != HtmlPreviewInBrowser;
    return htmlInsertion || CommandRanges::SavedMacros.Contains(id) ||
           Listed(std::begin(kFormatIds), std::end(kFormatIds), id) ||
           Listed(std::begin(kEditingIds), std::end(kEditingIds), id);
}
