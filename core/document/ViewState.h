// The caret and scroll state of a document, kept while it is open and in the file history.
#pragma once

// All zero means that there is nothing to restore. In hex mode anchor, caret and xOffset hold the hex
// selection start, the selection end and the cursor offset.
struct ViewState {
    int line = 0;
    int anchor = 0;
    int caret = 0;
    int xOffset = 0;
    int hexEditPane = 0;
    int scrollWidth = 0;
    int anchorColumn = 0;
    int caretColumn = 0;

    bool operator==(const ViewState&) const = default;
};
