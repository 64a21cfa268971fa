// Scintilla's range search record for SCI_FINDTEXT: the character range searched (backward when the
// minimum is past the maximum) and, on return, the span found.
#pragma once

struct ScintillaFindRequest {
    long cpMin;
    long cpMax;
    const char* text;
    long foundMin;
    long foundMax;
};
