// The valid range of every numeric parameter of the messages a stored macro may send to a text view.
#pragma once

#include "core/types/ScintillaNotification.h"

#include <optional>
#include <span>

namespace Macros {

enum class ParamRange : unsigned char {
    None,               // not a number (no parameter, or a string)
    Free,               // any value: Scintilla bounds it itself, or it is a colour, a flag or a switch
    Position,           // 0 to the document's length
    PositionOrNone,     // also -1 (no position, or the caret)
    Length,             // a length of text, 0 to the document's length
    Relative,           // a count of characters either way, no more than the document holds
    Line,               // 0 to the last line
    SignedLines,        // a count of lines either way, no more than the document holds
    Style,              // 0 to 255
    StyleOffset,        // where extended styles start, 0 to 1024
    Marker,             // 0 to 31
    MarkerOrAll,        // also -1 (every marker)
    Indicator,          // 0 to 35
    Margin,             // a margin the view has
    Selection,          // a selection the view has
    Columns,            // indentation, tab and edge widths, virtual space: 0 to 10000
    SignedColumns,      // a count of columns either way
    Pixels,             // 0 to 1048576
    SignedPixels,       // either way
    Count,              // list rows, cache entries, style counts, slops: 0 to 65536
    FontSize,           // 1 to 1000 points
    FractionalFontSize, // hundredths of a point, 1 to 100000
    FontWeight,         // 1 to 999
    Zoom,               // -10 to 20 points
    EolMode,            // 0 to 2
    Milliseconds,       // 0 to 10000000 (Scintilla's "forever")
    Percent,            // 1 to 1000
    Tag,                // 0 to 9
    KeyCommand,         // a message without parameters that a step may send
    TextLength,         // the length of the step's own text (the player bounds it by the text)
    TypedLength,        // characters before the caret (the player bounds it by the caret)
    LineBuffer,         // a buffer for a line and its terminator: 1 and up (the player sizes it)
    TextBuffer,         // a buffer for text: 0 and up (the player sizes it)
};

struct MessageParamRanges {
    int message;
    ParamRange wParam;
    ParamRange lParam;
};

// The ranges of a message below 4000 with a numeric parameter; null for any other message.
const MessageParamRanges* FindParamRanges(int message);
// Every row, by message number.
std::span<const MessageParamRanges> AllParamRanges();

// The view a step plays on, as far as ranges depend on it.
struct ViewExtent {
    sptr_t length = 0;
    sptr_t lines = 1;
    sptr_t selections = 1;
    sptr_t margins = 0;
};

struct Bounds {
    sptr_t low;
    sptr_t high;
    bool Contain(sptr_t value) const { return value >= low && value <= high; }
};

// The bounds of the range in that view; none for None, Free, KeyCommand and the ranges the player
// bounds itself (TextLength, TypedLength).
std::optional<Bounds> RangeBounds(ParamRange range, const ViewExtent& view);

} // namespace Macros
