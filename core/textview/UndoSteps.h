// Steps of the program's own in a document's undo history. Scintilla undoes and redoes the text only; a change
// of state that goes with a change of the text (the bookmarks of rewritten lines, the line-end mode of a
// conversion) adds a step to the same undo action, and the step puts that state back when an Undo or a Redo
// passes it.
#pragma once

#include "core/types/ScintillaNotification.h"

#include <functional>

class CTextEditView;

namespace UndoSteps {

// Runs when an Undo (undone true) or a Redo passes the step, once, in the first text view of the document.
using Action = std::function<void(CTextEditView& view, bool undone)>;

// Adds the step to the undo action under way in the view (the caller opens one around its change). A
// document left its save point by it is told so, as by a change of its text.
void Add(CTextEditView& view, Action action);

// A notification of a modification: runs the step it undoes or redoes, when it is one of these.
void OnStep(CTextEditView& view, const SCNotification& scn);

} // namespace UndoSteps
