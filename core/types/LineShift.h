// How one edit of a text view moved its document's lines, for those who keep line numbers of their own.
#pragma once

#include "core/types/ScintillaNotification.h"

class CTextEditView;

struct LineShift {
    // The view whose modification this is; every view of a document reports the same edit.
    const CTextEditView* view = nullptr;
    // The view is its document's first: who follows the edit once takes this report.
    bool firstView = false;
    // The line where the text went in or out.
    sptr_t line = 0;
    // Lines added (negative: removed below that line).
    sptr_t linesAdded = 0;
    // The text went in at the very start of the line, which then moves down with what follows it.
    bool atLineStart = false;

    // Where a line of the document before the edit is after it: lines removed join the edited line, as
    // Scintilla's markers do.
    sptr_t Apply(sptr_t before) const
    {
        if (linesAdded > 0 && (before > line || (before == line && atLineStart)))
            return before + linesAdded;
        if (linesAdded < 0 && before > line)
            return before > line - linesAdded ? before + linesAdded : line;
        return before;
    }
};
