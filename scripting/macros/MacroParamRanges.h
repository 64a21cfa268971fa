// The valid range of every numeric parameter of the messages a stored macro may send to a text view.
#pragma once

#include "core/types/ScintillaNotification.h"

#include <span>

namespace Macros {

enum class ParamRange : unsigned char {
    None,               // not a number (no parameter, or a string)
    Free,               // any value: a handle, a mask of markers, a state, a point; Scintilla bounds it itself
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
    MarkerSymbol,       // a marker shape (0 to 31) or a character (10000 plus its code point)
    Indicator,          // 0 to 35
    IndicatorStyle,     // an indicator's look, 0 to 21
    Margin,             // a margin the view has
    MarginType,         // symbols, numbers, back, fore, text, right text, colour: 0 to 6
    MarginCursor,       // the arrow (2) or the reversed arrow (7)
    Selection,          // a selection the view has
    Columns,            // indentation, tab and edge widths, virtual space: 0 to 10000
    SignedColumns,      // a count of columns either way
    MarginWidth,        // a margin's width: what the other margins leave of 384 pixels
    ScreenPixels,       // a width drawn on the screen (call-tip tabs, images): 0 to 256
    ContentPixels,      // a width of the text's own extent (scroll width, offset, wrap width): 0 to 1048576
    ScrollWidth,        // the width the horizontal scroll bar spans: 1 to 1048576
    Thickness,          // the caret's width, a white-space dot: 0 to 20
    Spacing,            // extra space above or below each line, blank space beside the text: 0 to 64
    Count,              // list rows, cache entries, style counts, slops: 0 to 65536
    FontSize,           // 1 to 200 points
    FractionalFontSize, // hundredths of a point, 1 to 20000
    FontWeight,         // 1 to 999
    Zoom,               // -10 to 20 points
    EolMode,            // CR LF, CR or LF: 0 to 2
    Milliseconds,       // 0 to 10000000 (Scintilla's "forever")
    Percent,            // 1 to 1000
    Tag,                // 0 to 9
    Flag,               // 0 or 1
    UpToTwo,            // an enumeration of three values, 0 to 2
    UpToThree,          // an enumeration of four values (or two flag bits), 0 to 3
    UpToFive,           // an enumeration of six values, 0 to 5
    UpToSeven,          // three flag bits, 0 to 7
    Colour,             // 0xBBGGRR, 0 to 0xFFFFFF
    Alpha,              // 0 (transparent) to 255 (opaque), or 256 (none)
    Character,          // one byte, 0 to 255
    ListType,           // a user list's type, 1 and up (0 is the completion list's)
    Reserved,           // a parameter that must be 0
    StyleBits,          // the style bits of old documents, 0 to 8
    SearchFlags,        // whole word, match case, word start, regular expression, POSIX, C++11
    FoldLevel,          // a level number (up to 0xFFF) with the white and header flags
    FoldLevelOrNone,    // a level number, or -1 (any)
    FoldFlags,          // the fold lines and the level and state columns
    VisiblePolicy,      // slop and strict
    CaretPolicy,        // slop, strict, even and jumps
    Status,             // none, failure, no memory, or one of the two warnings
    Cursor,             // normal (-1), arrow, wait, reversed arrow or hand
    ModifierKey,        // Ctrl, Alt or Super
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

// The ranges of a message below 4000 with a numeric parameter that a step may send; null for any other
// message (and for the messages the player refuses whatever their numbers).
const MessageParamRanges* FindParamRanges(int message);
// Every row, by message number.
std::span<const MessageParamRanges> AllParamRanges();

// The view a step plays on, as far as ranges depend on it.
struct ViewExtent {
    sptr_t length = 0;
    sptr_t lines = 1;
    sptr_t selections = 1;
    sptr_t margins = 0;
    sptr_t otherMarginsWidth = 0;  // the widths of the margins other than the one a step names
};

// Whether the value lies in the range in that view; true for None, Free, KeyCommand and the ranges the
// player bounds itself (TextLength, TypedLength).
bool RangeAllows(ParamRange range, sptr_t value, const ViewExtent& view);

} // namespace Macros
