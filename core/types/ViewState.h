// The caret and scroll state of a document, kept while it is open and in the file history.
#pragma once

#include <cstdint>

// All zero means that there is nothing to restore. In hex mode anchor, caret and xOffset hold the hex
// selection start, the selection end and the cursor offset.
// Positions are 64-bit: a text or a hex file may be larger than 2 GiB.
struct ViewState {
    int64_t line = 0;
    int64_t anchor = 0;
    int64_t caret = 0;
    int64_t xOffset = 0;
    int hexEditPane = 0;
    int scrollWidth = 0;
    int64_t anchorColumn = 0;
    int64_t caretColumn = 0;

    bool operator==(const ViewState&) const = default;
};
