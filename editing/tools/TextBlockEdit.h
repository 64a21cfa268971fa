// Writes a rewritten block of text into a view as one change, keeping the line markers with their lines.
#pragma once

#include "core/types/ScintillaNotification.h"
#include "platform/LongWriteTurn.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CTextEditView;

namespace TextBlockEdit {

// The bytes [start, end) of the view, read in place: valid until the view's next change.
std::string_view Bytes(CTextEditView& view, sptr_t start, sptr_t end);

// The bytes from the start of firstLine to the end of lastLine (its line end excluded), or with
// withLastEol up to the start of the line after it.
struct Block {
    sptr_t start = 0;
    sptr_t end = 0;
    sptr_t firstLine = 0;
};
Block LinesBlock(CTextEditView& view, sptr_t firstLine, sptr_t lastLine, bool withLastEol = false);

// Replaces block by text, writing only the part that differs, as one undo action. The markers of the
// lines in that part go to their new lines: newLineOf gives, for each line of the block, its new number
// relative to the block's first line (-1: deleted); empty keeps every number. An Undo or Redo of it puts
// the bookmarks back on the lines they were on before or after it. Returns the change in length.
sptr_t Replace(CTextEditView& view, const Block& block, std::string_view text,
               const std::vector<long long>& newLineOf = {});

// Where the piece of text that starts at from ends: a large text is written in pieces of about a megabyte, each
// ending after a line feed, so that the document's buffer, the undo records and the window's waits stay small.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
std::size_t PieceEnd(std::string_view text, std::size_t from);

// From this size on a block's rewrite is made aside (MadeAside).
constexpr std::size_t kAsideBytes = std::size_t{1} << 20;

// make(bytes of block): for a large block made on a worker from a copy of its bytes while the window turns
// as in a long Replace (paints and timers run, input and the work that would change a document wait), so
// the window's thread is not busy with it; a small one at once. Should the bytes have changed all the same,
// it is made again from the bytes as they are.
template <typename Make>
auto MadeAside(CTextEditView& view, const Block& block, const Make& make)
{
    const std::string_view bytes = Bytes(view, block.start, block.end);
    if (bytes.size() < kAsideBytes)
        return make(bytes);
    const std::string copy(bytes);
    decltype(make(bytes)) made;
    Platform::RunAsideDuringLongWrite([&made, &make, &copy] { made = make(std::string_view(copy)); });
    if (Bytes(view, block.start, block.end) != copy)
        return make(Bytes(view, block.start, block.end));
    return made;
}

// A long Replace lets the event loop turn between its steps (Platform::TurnDuringLongWrite) about every
// 100 ms; tests set 0 to turn at every step.
void SetTurnInterval(int ms);

// Runs edit, a change inside the lines [firstLine, lastLine] that keeps their number (Scintilla's own case
// change), as Replace writes a block: one undo action, each line's markers kept on it through the change,
// its Undo and its Redo.
void EditKeepingLines(CTextEditView& view, sptr_t firstLine, sptr_t lastLine, const std::function<void()>& edit);

} // namespace TextBlockEdit
