// The valid range of every numeric parameter of the messages a played step may send to a text view.
#pragma once

#include "core/types/ScintillaNotification.h"

#include <span>

namespace Macros {

enum class ParamRange : unsigned char {
    None,            // not a number (no parameter, or a string)
    Free,            // any value: Scintilla takes the nearest valid one itself
    Position,        // a position read: 0 to the document's length
    Place,           // a position moved or written to: the player bounds it by the document
    PlaceOrNone,     // also -1 (the caret, or no selection)
    Line,            // 0 to the last line
    Flag,            // 0 or 1
    SelectionMode,   // stream, rectangle, lines or thin: 0 to 3
    SearchFlags,     // whole word, match case, word start, regular expression, POSIX, C++11
    TextLength,      // the length of the step's own text (the player bounds it by the text)
    LineBuffer,      // a buffer for a line and its terminator: 1 and up (the player sizes it)
    TextBuffer,      // a buffer for text: 0 and up (the player sizes it)
};

struct MessageParamRanges {
    int message;
    ParamRange wParam;
    ParamRange lParam;
};

// The ranges of a playable message with a numeric parameter; null for any other message.
const MessageParamRanges* FindParamRanges(int message);
// Whether the message's wParam is the length of its lParam text.
bool TakesTextLength(int message);
// Every row, by message number.
std::span<const MessageParamRanges> AllParamRanges();

// The document a step plays on, as far as ranges depend on it.
struct ViewExtent {
    sptr_t length = 0;
    sptr_t lines = 1;
};

// Whether the value lies in the range in that view; true for None, Free and the ranges the player bounds
// itself (Place, PlaceOrNone, TextLength).
bool RangeAllows(ParamRange range, sptr_t value, const ViewExtent& view);

} // namespace Macros
