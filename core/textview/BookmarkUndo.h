// Bookmarks kept with the undo history of a rewrite of many lines. Scintilla moves a marker only with its
// line: a rewrite that replaces lines as one text, undone or redone, gathers their bookmarks on one line
// or drops them. The rewrite records which of its lines held bookmarks before and after it as two steps of
// its own in the undo action; undoing the first or redoing the second puts the bookmarks back.
#pragma once

#include "core/types/ScintillaNotification.h"

#include <vector>

class CTextEditView;

namespace BookmarkUndo {

// Made inside the undo action of a rewrite, before the change: records the bookmarks of the lines
// [first, lastBefore] for the Undo. Done, after the change, records those of [first, lastAfter] for the Redo.
// A read-only view records nothing (it takes no change).
class Rewrite {
public:
    Rewrite(CTextEditView& view, sptr_t first, sptr_t lastBefore);
    void Done(sptr_t lastAfter);

private:
    CTextEditView& m_view;
    sptr_t m_first;
    bool m_recording;
};

} // namespace BookmarkUndo
