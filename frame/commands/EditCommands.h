// The Edit, Bookmark and highlighting commands that act on a text view.
#pragma once

#include "frame/commands/CommandViews.h"

#include <QByteArray>
#include <QString>

#include <functional>

class CMyWebView;
class CommandRouter;

// With a preview lookup, the active document's shown HTML preview takes the clipboard and undo commands. The
// clipboard, undo, caret and selection commands act on the text view with the keyboard focus, the others on the
// active document's current view; the router is told which.
void RegisterEditCommands(CommandRouter& router, const CommandViews& views,
                                      std::function<CMyWebView*()> activePreview = {});

namespace EditCommands {
// Pastes the clipboard and shifts the pasted lines so that the first keeps its line's indentation.
// 0 when Scintilla runs out of memory.
int PasteReindented(CTextEditView& view);
// The text of the bookmarked lines with their line ends, in document order; with remove, the lines go
// too, as one undo step.
QByteArray TakeBookmarkedLines(CTextEditView& view, bool remove);
void HighlightCurrentWord(CTextEditView& view);
void ClearAllHighlights(CTextEditView& view);
} // namespace EditCommands
