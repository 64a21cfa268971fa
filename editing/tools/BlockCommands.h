// The Format menu's rewrites of the selected lines of a text view, each one undo step.
#pragma once

#include <QString>

class CTextEditView;

namespace BlockCommands {

// False (nothing done) when the command's condition is not met: a marker missing, no selection.
bool ToggleBlockComment(CTextEditView& view, const QString& marker);
bool StreamComment(CTextEditView& view, const QString& open, const QString& close);
void TrimTrailingSpaces(CTextEditView& view);
// Inside the selection only; false without one.
bool ConvertTabsSpaces(CTextEditView& view, bool toSpaces);
void CompressSpaces(CTextEditView& view);
void DeleteFirstWord(CTextEditView& view);
void DeleteLastWord(CTextEditView& view);
// Needs a selection; with merge, the first line of each run of blank lines stays.
bool DeleteBlankLines(CTextEditView& view, bool merge);
// "\n", "\r" and "\t" in text are expanded, "\n" to the document's line end. Needs text and a selection.
bool AppendTextToLines(CTextEditView& view, const QString& text);

// Join Lines over the selection: each line end becomes a space (none after a space), as one replacement
// whose undo and redo keep the bookmarks; the joined lines' bookmarks gather on the line they make.
void JoinLines(CTextEditView& view);
// Uppercase or Lowercase of the selection, and the line indentation commands (Tab and Back Tab over lines,
// written at once), each one undo action that leaves every line's markers on it, also through its undo and redo.
void ChangeCase(CTextEditView& view, bool upper);
void IndentLines(CTextEditView& view, bool forwards);
// Align By: spaces before the first occurrence of text on each selected line bring every occurrence to the
// column of the rightmost one; a line without it, or with it at its start, is left alone.
void AlignLines(CTextEditView& view, const QString& text);

} // namespace BlockCommands
