// Typed Scintilla calls on one view: one method per message, named after it, values and spans returned.
#pragma once

#include "core/types/ScintillaNotification.h"
#include "core/types/Span.h"

#include <Qsci/qsciscintillabase.h>
#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>

// Wraps Scintilla's numbered messages in typed methods. As a rule a method packs its arguments
// into the two message integers, with W for numbers and Ptr for addresses, sends them through
// Call, and narrows the result to an int, a bool or a QByteArray. TextBytes carries text into the
// document together with its length. A ScintillaCalls object holds nothing but the pointer to its
// target, so its methods are const even where they change the document. Settings such as the
// target, the search flags or the current indicator live in Scintilla and stay in force between
// calls.
class CTextEditView;
class QImage;
class QPainter;
class QRect;

// Text handed to the document: bytes with their length. A QByteArray, a view made with its length, or a string
// literal (its whole size) convert; a bare C string does not, for its length would be wherever its first NUL
// happens to be.
class TextBytes {
public:
    // Keeps a view of the array, not a copy. A temporary array lasts until the end of the full
    // call expression, which is enough for an argument, but a named TextBytes must not outlive its
    // bytes.
    TextBytes(const QByteArray& bytes) : m_bytes(bytes) {}
    // A const char* argument would need two user-defined conversions in a row, first to a Qt type
    // and then to this one, which C++ does not do implicitly.
    TextBytes(QByteArrayView bytes) : m_bytes(bytes) {}
    // N includes the literal's closing NUL, so one byte is taken off: "ab" has N = 3 and gives 2
    // bytes, "a\0b" has N = 4 and gives 3. A char array used as a buffer would also count whole,
    // not up to its first NUL.
    template <std::size_t N>
    TextBytes(const char (&literal)[N]) : m_bytes(literal, static_cast<qsizetype>(N - 1))
    {
    }

    // Never null: Scintilla takes no null pointer, not even with a length of 0.
    const char* data() const { return m_bytes.data() != nullptr ? m_bytes.data() : ""; }
    // Bytes, not characters: one accented letter in UTF-8 counts as two.
    qsizetype size() const { return m_bytes.size(); }
    // Unlike data(), this may hold a null pointer when the size is 0.
    QByteArrayView view() const { return m_bytes; }

private:
    // Not owned; the bytes belong to the caller and must stay in place until the message has
    // returned.
    QByteArrayView m_bytes;
};

// Every call goes through the view's one door (CTextEditView::SendEditorTo): direct on the UI thread, a
// blocking queued call from another thread, 0 for a view that is gone. A plain QsciScintillaBase (the
// print view) is called directly. Positions and lines are bytes and line numbers of the document.
class ScintillaCalls {
public:
    // Leaves m_plain null, which makes Call take the view's door.
    explicit ScintillaCalls(CTextEditView* view) : m_view(view) {}
    // Takes a reference, so m_plain is set and Call goes straight to the widget.
    explicit ScintillaCalls(QsciScintillaBase& plain) : m_plain(&plain) {}

    // The raw door, for messages recorded or replayed by number.
    sptr_t Call(unsigned message, uptr_t wParam = 0, sptr_t lParam = 0) const;

    // Document and text.
    sptr_t Length() const { return Call(Sci::SCI_GETLENGTH); }
    // Scintilla gives the same number as for SCI_GETLENGTH: the bytes of the document, without a
    // closing NUL.
    sptr_t TextLength() const { return Call(Sci::SCI_GETTEXTLENGTH); }
    // At least 1, since an empty document still has one line. Valid line numbers run from 0 to
    // this value less 1.
    sptr_t LineCount() const { return Call(Sci::SCI_GETLINECOUNT); }
    // One byte, not one character: within a UTF-8 sequence it is just a part of it. A position
    // outside the document gives 0, which a NUL in the text gives as well.
    int CharacterAt(sptr_t pos) const { return static_cast<int>(Call(Sci::SCI_GETCHARAT, W(pos))); }
    // An empty or reversed span gives an empty array without a message. Otherwise the buffer has
    // one byte more than the span for Scintilla's closing NUL, and the result is cut to the count
    // copied: 3 to 8 uses 6 bytes and returns at most 5.
    QByteArray StringOfRange(Span span) const;
    // Two bytes per position (character, style) over the span.
    QByteArray StyledText(Span span) const;
    // Points into Scintilla's own buffer and copies nothing. The run has no closing NUL of its
    // own, and the pointer must not be used after a later change of the text or another call that
    // may move the buffer's gap.
    const char* RangePointer(sptr_t start, sptr_t lengthRange) const
    {
        return reinterpret_cast<const char*>(Call(Sci::SCI_GETRANGEPOINTER, W(start), lengthRange));
    }
    // Scintilla first moves its buffer gap out of the way so that the whole text lies in one run,
    // which can shift many bytes in a large document. The pointer goes stale with the next change.
    const char* CharacterPointer() const { return reinterpret_cast<const char*>(Call(Sci::SCI_GETCHARACTERPOINTER)); }
    // Text goes into the document only through the calls below, always as bytes with their length (TextBytes):
    // neither a NUL nor the text's size can cut it. A C string has no way in, and no other code sends the
    // messages that take one (a test scans the sources).
    // The whole text replaced, as one undo action; the caret at the start.
    void SetText(TextBytes text) const;
    // Has no effect while the document is read-only.
    void ClearAll() const { Call(Sci::SCI_CLEARALL); }
    // At a position (-1: the caret); the selection collapses to the caret, which moves with the text when it
    // stood after the position.
    void InsertText(sptr_t pos, TextBytes text) const;
    // At the caret, which goes after the text.
    void AddText(TextBytes text) const { Ptr(Sci::SCI_ADDTEXT, W(text.size()), text.data()); }
    // Adds at the end of the document and leaves the selection and the scroll position alone.
    void AppendText(TextBytes text) const { Ptr(Sci::SCI_APPENDTEXT, W(text.size()), text.data()); }
    // The selection replaced and the caret after the text, through the view's own replacement (a plain
    // selection is written without laying a long line out whole).
    void ReplaceSel(TextBytes text) const;
    // Scintilla's own replacement of the selection: every selection cleared, the text at the main caret. For
    // the view's replacement of a selection that is not one plain range, and the print view.
    void ScintillaReplaceSel(TextBytes text) const;
    // The second argument is a length, not an end: to remove 10 up to but not including 14, pass
    // 10 and 4.
    void DeleteRange(sptr_t start, sptr_t lengthDelete) const { Call(Sci::SCI_DELETERANGE, W(start), lengthDelete); }
    // The pointer comes without a reference of its own. To keep the document after the view shows
    // another one, call AddRefDocument first.
    sptr_t DocPointer() const { return Call(Sci::SCI_GETDOCPOINTER); }
    // The view drops its reference to the old document and takes one to the new. An old document
    // with no other reference is freed at that moment; 0 gives the view a new empty document.
    void SetDocPointer(sptr_t doc) const { Call(Sci::SCI_SETDOCPOINTER, 0, doc); }
    int CodePage() const { return static_cast<int>(Call(Sci::SCI_GETCODEPAGE)); }
    // Changes how the bytes are grouped into characters; the bytes themselves are not converted.
    void SetCodePage(int codePage) const { Call(Sci::SCI_SETCODEPAGE, W(codePage)); }
    int EOLMode() const { return static_cast<int>(Call(Sci::SCI_GETEOLMODE)); }
    // Sets the line end for lines typed from now on. Those already in the text stay until
    // ConvertEOLs rewrites them.
    void SetEOLMode(int mode) const { Call(Sci::SCI_SETEOLMODE, W(mode)); }
    void ConvertEOLs(int mode) const { Call(Sci::SCI_CONVERTEOLS, W(mode)); }
    bool ReadOnly() const { return Call(Sci::SCI_GETREADONLY) != 0; }
    // The flag belongs to the Scintilla document, so another view of the same document becomes
    // read-only too.
    void SetReadOnly(bool readOnly) const { Call(Sci::SCI_SETREADONLY, static_cast<uptr_t>(readOnly)); }
    // Compares the undo position with the save point, so undoing back to the saved state makes it
    // false again.
    bool Modify() const { return Call(Sci::SCI_GETMODIFY) != 0; }
    void SetSavePoint() const { Call(Sci::SCI_SETSAVEPOINT); }
    // An error stays recorded until it is cleared: set the status to 0 before the call to be
    // checked, then read it here.
    int Status() const { return static_cast<int>(Call(Sci::SCI_GETSTATUS)); }
    void SetStatus(int status) const { Call(Sci::SCI_SETSTATUS, W(status)); }

    // Lines and positions.
    sptr_t LineFromPosition(sptr_t pos) const { return Call(Sci::SCI_LINEFROMPOSITION, W(pos)); }
    // LineCount() as the line gives the end of the document, and a larger line gives -1.
    sptr_t PositionFromLine(sptr_t line) const { return Call(Sci::SCI_POSITIONFROMLINE, W(line)); }
    // Stops before the line-end characters; on the last line this is the end of the document.
    sptr_t LineEndPosition(sptr_t line) const { return Call(Sci::SCI_GETLINEENDPOSITION, W(line)); }
    // Counts the line-end characters: "ab\r\n" gives 4, while LineEndPosition less
    // PositionFromLine gives 2.
    sptr_t LineLength(sptr_t line) const { return Call(Sci::SCI_LINELENGTH, W(line)); }
    // Steps over a whole character: with a three-byte UTF-8 character before position 10 the
    // answer is 7. At the start of the document it stays 0.
    sptr_t PositionBefore(sptr_t pos) const { return Call(Sci::SCI_POSITIONBEFORE, W(pos)); }
    // The same step forward; it stops at the end of the document.
    sptr_t PositionAfter(sptr_t pos) const { return Call(Sci::SCI_POSITIONAFTER, W(pos)); }
    // With onlyWordCharacters set, the search runs while it meets word characters. Without it, the
    // class of the first character decides, so a run of spaces or punctuation counts as a word
    // too.
    sptr_t WordStartPosition(sptr_t pos, bool onlyWordCharacters) const
    {
        return Call(Sci::SCI_WORDSTARTPOSITION, W(pos), onlyWordCharacters);
    }
    sptr_t WordEndPosition(sptr_t pos, bool onlyWordCharacters) const
    {
        return Call(Sci::SCI_WORDENDPOSITION, W(pos), onlyWordCharacters);
    }
    // Counts tabs by their width on screen: with a tab width of 4, the position after "a\t" is
    // column 4 although only two bytes precede it.
    sptr_t Column(sptr_t pos) const { return Call(Sci::SCI_GETCOLUMN, W(pos)); }
    // The way back from Column; a column beyond the text of the line gives the line's end.
    sptr_t FindColumn(sptr_t line, sptr_t column) const { return Call(Sci::SCI_FINDCOLUMN, W(line), column); }
    // In columns, not bytes: a single leading tab of width 8 gives 8.
    int LineIndentation(sptr_t line) const { return static_cast<int>(Call(Sci::SCI_GETLINEINDENTATION, W(line))); }
    void SetLineIndentation(sptr_t line, int indentation) const
    {
        Call(Sci::SCI_SETLINEINDENTATION, W(line), indentation);
    }
    // The position just after the leading blanks, which on a line of blanks alone is its end.
    sptr_t LineIndentPosition(sptr_t line) const { return Call(Sci::SCI_GETLINEINDENTPOSITION, W(line)); }
    int TabWidth() const { return static_cast<int>(Call(Sci::SCI_GETTABWIDTH)); }
    // The width of one indentation step; 0 means the tab width.
    int IndentWidth() const { return static_cast<int>(Call(Sci::SCI_GETINDENT)); }
    bool UseTabs() const { return Call(Sci::SCI_GETUSETABS) != 0; }
    // Gives -1 when there is no match. A brace in a different style, such as one inside a string
    // or a comment, is passed over, so the answer depends on the styling done so far.
    sptr_t BraceMatch(sptr_t pos) const { return Call(Sci::SCI_BRACEMATCH, W(pos), 0); }
    // Passing -1 for both positions takes the highlight away.
    void BraceHighlight(sptr_t posA, sptr_t posB) const { Call(Sci::SCI_BRACEHIGHLIGHT, W(posA), posB); }
    void BraceBadLight(sptr_t pos) const { Call(Sci::SCI_BRACEBADLIGHT, W(pos)); }
    // Column 0 takes the highlight off the guides.
    void SetHighlightGuide(sptr_t column) const { Call(Sci::SCI_SETHIGHLIGHTGUIDE, W(column)); }

    // Caret and selection.
    sptr_t CurrentPos() const { return Call(Sci::SCI_GETCURRENTPOS); }
    sptr_t Anchor() const { return Call(Sci::SCI_GETANCHOR); }
    // The anchor comes first here, the caret first in SetSelection. This call also scrolls the
    // caret into view, and a caret of -1 means the end of the document.
    void SetSel(sptr_t anchor, sptr_t caret) const { Call(Sci::SCI_SETSEL, W(anchor), caret); }
    // Moves one end and leaves the caret where it is, so a selection appears between them; nothing
    // is scrolled. SetCurrentPos does the same for the other end.
    void SetAnchor(sptr_t anchor) const { Call(Sci::SCI_SETANCHOR, W(anchor)); }
    void SetCurrentPos(sptr_t caret) const { Call(Sci::SCI_SETCURRENTPOS, W(caret)); }
    // The selected text, NULs included.
    QByteArray SelText() const;
    // UTF-16 code units of a byte range, and the position that many units away from a position.
    sptr_t CountCodeUnits(sptr_t start, sptr_t end) const { return Call(Sci::SCI_COUNTCODEUNITS, W(start), end); }
    // A negative count goes backwards. A character outside the Basic Multilingual Plane takes four
    // UTF-8 bytes but two units. A target outside the document gives 0, which is also the answer
    // for its start.
    sptr_t PositionRelativeCodeUnits(sptr_t pos, sptr_t units) const
    {
        return Call(Sci::SCI_POSITIONRELATIVECODEUNITS, W(pos), units);
    }
    // Drops the selection and scrolls the caret into view, unlike SetCurrentPos.
    void GotoPos(sptr_t caret) const { Call(Sci::SCI_GOTOPOS, W(caret)); }
    // A line outside the document is taken as the first or the last one.
    void GotoLine(sptr_t line) const { Call(Sci::SCI_GOTOLINE, W(line)); }
    // The lower end, whichever way the selection was made. Use Anchor and CurrentPos where the
    // direction matters.
    sptr_t SelectionStart() const { return Call(Sci::SCI_GETSELECTIONSTART); }
    sptr_t SelectionEnd() const { return Call(Sci::SCI_GETSELECTIONEND); }
    // Start then end, as two calls.
    Span Selection() const
    {
        const sptr_t start = SelectionStart();
        return {start, SelectionEnd()};
    }
    // The anchor goes to this position, and the caret follows only if it stood before it: with
    // anchor 5 and caret 8, a start of 10 leaves both at 10.
    void SetSelectionStart(sptr_t anchor) const { Call(Sci::SCI_SETSELECTIONSTART, W(anchor)); }
    // The caret goes to this position, and the anchor is pulled back only if it stood after it.
    void SetSelectionEnd(sptr_t caret) const { Call(Sci::SCI_SETSELECTIONEND, W(caret)); }
    // Selections are numbered from 0 to Selections() less 1; a rectangle counts one for each of
    // its lines.
    sptr_t SelectionNStart(sptr_t selection) const { return Call(Sci::SCI_GETSELECTIONNSTART, W(selection)); }
    sptr_t SelectionNEnd(sptr_t selection) const { return Call(Sci::SCI_GETSELECTIONNEND, W(selection)); }
    // True only if every one of several selections is empty.
    bool SelectionEmpty() const { return Call(Sci::SCI_GETSELECTIONEMPTY) != 0; }
    int SelectionMode() const { return static_cast<int>(Call(Sci::SCI_GETSELECTIONMODE)); }
    bool SelectionIsRectangle() const { return Call(Sci::SCI_SELECTIONISRECTANGLE) != 0; }
    // Gives -1 for a line that the selection does not touch.
    sptr_t LineSelEndPosition(sptr_t line) const { return Call(Sci::SCI_GETLINESELENDPOSITION, W(line)); }
    // At least 1, for there is always a main selection, even if it is only a caret.
    sptr_t Selections() const { return Call(Sci::SCI_GETSELECTIONS); }
    bool MultipleSelection() const { return Call(Sci::SCI_GETMULTIPLESELECTION) != 0; }
    void SetMultipleSelection(bool multipleSelection) const
    {
        Call(Sci::SCI_SETMULTIPLESELECTION, static_cast<uptr_t>(multipleSelection));
    }
    // When off, typed text goes to the main selection alone, even while others are shown.
    void SetAdditionalSelectionTyping(bool additionalSelectionTyping) const
    {
        Call(Sci::SCI_SETADDITIONALSELECTIONTYPING, static_cast<uptr_t>(additionalSelectionTyping));
    }
    // Decides whether a paste goes into the main selection only or into each one.
    void SetMultiPaste(int multiPaste) const { Call(Sci::SCI_SETMULTIPASTE, W(multiPaste)); }
    sptr_t SelectionNAnchor(sptr_t selection) const { return Call(Sci::SCI_GETSELECTIONNANCHOR, W(selection)); }
    sptr_t SelectionNCaret(sptr_t selection) const { return Call(Sci::SCI_GETSELECTIONNCARET, W(selection)); }
    // The number of spaces the anchor stands beyond the end of its line. The position alone stops
    // at the line end, so both are needed to restore such a selection.
    sptr_t SelectionNAnchorVirtualSpace(sptr_t selection) const
    {
        return Call(Sci::SCI_GETSELECTIONNANCHORVIRTUALSPACE, W(selection));
    }
    sptr_t SelectionNCaretVirtualSpace(sptr_t selection) const
    {
        return Call(Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE, W(selection));
    }
    // Replaces all selections by this one; the caret is the first argument.
    void SetSelection(sptr_t caret, sptr_t anchor) const { Call(Sci::SCI_SETSELECTION, W(caret), anchor); }
    // The new range becomes the main selection and the others are kept. Because one selection
    // always exists, a set is built with SetSelection for the first range and this call for the
    // rest.
    void AddSelection(sptr_t caret, sptr_t anchor) const { Call(Sci::SCI_ADDSELECTION, W(caret), anchor); }
    // Leaves one empty selection at position 0 rather than none.
    void ClearSelections() const { Call(Sci::SCI_CLEARSELECTIONS); }
    // A corner of the rectangle as a whole, where SelectionNCaret gives the caret of a single
    // line.
    sptr_t RectangularSelectionCaret() const { return Call(Sci::SCI_GETRECTANGULARSELECTIONCARET); }
    sptr_t RectangularSelectionAnchor() const { return Call(Sci::SCI_GETRECTANGULARSELECTIONANCHOR); }
    sptr_t RectangularSelectionCaretVirtualSpace() const
    {
        return Call(Sci::SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE);
    }
    sptr_t RectangularSelectionAnchorVirtualSpace() const
    {
        return Call(Sci::SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE);
    }
    // Scintilla works out the range of each line again from the two corners, so setting either of
    // them makes the selection rectangular.
    void SetRectangularSelectionCaret(sptr_t caret) const { Call(Sci::SCI_SETRECTANGULARSELECTIONCARET, W(caret)); }
    void SetRectangularSelectionAnchor(sptr_t anchor) const
    {
        Call(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, W(anchor));
    }
    bool Overtype() const { return Call(Sci::SCI_GETOVERTYPE) != 0; }

    // Target.
    void SetTargetStart(sptr_t start) const { Call(Sci::SCI_SETTARGETSTART, W(start)); }
    void SetTargetEnd(sptr_t end) const { Call(Sci::SCI_SETTARGETEND, W(end)); }
    // The target is a working range apart from the selection. It is shared by every user of the
    // view, which is why SetText and InsertText put back the one they found.
    void SetTargetRange(Span span) const { Call(Sci::SCI_SETTARGETRANGE, W(span.start), span.end); }
    // After a successful search the target is the match, and after a replacement it is the new
    // text, so both ends are worth reading again.
    sptr_t TargetStart() const { return Call(Sci::SCI_GETTARGETSTART); }
    sptr_t TargetEnd() const { return Call(Sci::SCI_GETTARGETEND); }
    // Start then end, as two calls.
    Span TargetRange() const
    {
        const sptr_t start = TargetStart();
        return {start, TargetEnd()};
    }
    void TargetFromSelection() const { Call(Sci::SCI_TARGETFROMSELECTION); }
    // The target replaced by the text; its length.
    sptr_t ReplaceTarget(TextBytes text) const { return Ptr(Sci::SCI_REPLACETARGET, W(text.size()), text.data()); }
    // Stays set for later searches in the target, so set the flags before each search that depends
    // on them.
    void SetSearchFlags(int searchFlags) const { Call(Sci::SCI_SETSEARCHFLAGS, W(searchFlags)); }
    int SearchFlags() const { return static_cast<int>(Call(Sci::SCI_GETSEARCHFLAGS)); }
    // Gives the start of the match and moves the target onto it, or -1 when there is none. A
    // target whose start lies after its end is searched backwards. The length is passed along, so
    // the text needs no closing NUL.
    sptr_t SearchInTarget(sptr_t length, const char* text) const
    {
        return Ptr(Sci::SCI_SEARCHINTARGET, W(length), text);
    }
    // The target replaced by the pattern's text with the groups of the last search put in; its length.
    sptr_t ReplaceTargetRE(TextBytes text) const
    {
        return Ptr(Sci::SCI_REPLACETARGETRE, W(text.size()), text.data());
    }

    // Undo and clipboard.
    void BeginUndoAction() const { Call(Sci::SCI_BEGINUNDOACTION); }
    // Pairs may be nested, and only the outermost end closes the undo step. A missing end would
    // join later edits to the same step.
    void EndUndoAction() const { Call(Sci::SCI_ENDUNDOACTION); }
    bool CanUndo() const { return Call(Sci::SCI_CANUNDO) != 0; }
    bool CanRedo() const { return Call(Sci::SCI_CANREDO) != 0; }
    // False for a read-only document.
    bool CanPaste() const { return Call(Sci::SCI_CANPASTE) != 0; }
    void Undo() const { Call(Sci::SCI_UNDO); }
    void Redo() const { Call(Sci::SCI_REDO); }
    void Cut() const { Call(Sci::SCI_CUT); }
    void Copy() const { Call(Sci::SCI_COPY); }
    void Paste() const { Call(Sci::SCI_PASTE); }
    // Also moves the save point to the present state, so Modify gives false afterwards.
    void EmptyUndoBuffer() const { Call(Sci::SCI_EMPTYUNDOBUFFER); }
    // Changes made while this is off are missing from the history, so older undo steps no longer
    // fit the text. EmptyUndoBuffer belongs with it.
    void SetUndoCollection(bool collectUndo) const { Call(Sci::SCI_SETUNDOCOLLECTION, static_cast<uptr_t>(collectUndo)); }
    // Only reserves room, which spares repeated growth while a large text is added; the text and
    // its length stay the same.
    void Allocate(sptr_t bytes) const { Call(Sci::SCI_ALLOCATE, static_cast<uptr_t>(bytes)); }
    // The loader is not tied to the shown document. Its text can be shown only after the loader
    // has been converted to a document, which is then given to SetDocPointer.
    void* CreateLoader(sptr_t bytes) const { return reinterpret_cast<void*>(Call(Sci::SCI_CREATELOADER, static_cast<uptr_t>(bytes))); }
    // Each reference added here needs one ReleaseDocument, or the document is never freed.
    void AddRefDocument(sptr_t doc) const { Call(Sci::SCI_ADDREFDOCUMENT, 0, doc); }
    void ReleaseDocument(sptr_t doc) const { Call(Sci::SCI_RELEASEDOCUMENT, 0, doc); }
    int ModEventMask() const { return static_cast<int>(Call(Sci::SCI_GETMODEVENTMASK)); }
    // The mask belongs to this view and not to the document. ModificationRelay reads it with
    // ModEventMask, narrows it while quiet and puts the saved value back.
    void SetModEventMask(int mask) const { Call(Sci::SCI_SETMODEVENTMASK, static_cast<uptr_t>(mask)); }

    // Keyboard commands, which take no arguments.
    using Command = void (ScintillaCalls::*)() const;
    // The methods from here to EditToggleOvertype share the Command signature, so a pointer such
    // as &ScintillaCalls::LineDown can be stored and run as (calls.*command)().
    void LineDown() const { Call(Sci::SCI_LINEDOWN); }
    void LineUp() const { Call(Sci::SCI_LINEUP); }
    void LineEnd() const { Call(Sci::SCI_LINEEND); }
    void LineEndExtend() const { Call(Sci::SCI_LINEENDEXTEND); }
    // Goes to the first column, before any indentation.
    void Home() const { Call(Sci::SCI_HOME); }
    void HomeExtend() const { Call(Sci::SCI_HOMEEXTEND); }
    void DocumentStart() const { Call(Sci::SCI_DOCUMENTSTART); }
    void DocumentStartExtend() const { Call(Sci::SCI_DOCUMENTSTARTEXTEND); }
    void DocumentEnd() const { Call(Sci::SCI_DOCUMENTEND); }
    void DocumentEndExtend() const { Call(Sci::SCI_DOCUMENTENDEXTEND); }
    void WordLeft() const { Call(Sci::SCI_WORDLEFT); }
    void WordRight() const { Call(Sci::SCI_WORDRIGHT); }
    void WordPartLeft() const { Call(Sci::SCI_WORDPARTLEFT); }
    // Stops inside a word where the case changes or an underscore stands: from the start of
    // "fooBar" it goes to 3.
    void WordPartRight() const { Call(Sci::SCI_WORDPARTRIGHT); }
    void ParaUp() const { Call(Sci::SCI_PARAUP); }
    void ParaDown() const { Call(Sci::SCI_PARADOWN); }
    // Deletes the selection if there is one, otherwise the character before the caret.
    void DeleteBack() const { Call(Sci::SCI_DELETEBACK); }
    void DelWordLeft() const { Call(Sci::SCI_DELWORDLEFT); }
    void DelWordRight() const { Call(Sci::SCI_DELWORDRIGHT); }
    void DelLineLeft() const { Call(Sci::SCI_DELLINELEFT); }
    void DelLineRight() const { Call(Sci::SCI_DELLINERIGHT); }
    void LineDelete() const { Call(Sci::SCI_LINEDELETE); }
    // Takes whole lines with their line ends, even if only part of a line is selected.
    void LineCut() const { Call(Sci::SCI_LINECUT); }
    void LineCopy() const { Call(Sci::SCI_LINECOPY); }
    void LineDuplicate() const { Call(Sci::SCI_LINEDUPLICATE); }
    // Swaps the caret's line with the one above it.
    void LineTranspose() const { Call(Sci::SCI_LINETRANSPOSE); }
    // Joins the lines of the target, not of the selection, so TargetFromSelection or
    // SetTargetRange has to come first. A space is put in where two words would otherwise touch.
    void LinesJoin() const { Call(Sci::SCI_LINESJOIN); }
    // Indents the lines when the selection spans several; otherwise the selection is replaced by a
    // tab or by spaces.
    void Tab() const { Call(Sci::SCI_TAB); }
    void BackTab() const { Call(Sci::SCI_BACKTAB); }
    void UpperCase() const { Call(Sci::SCI_UPPERCASE); }
    void LowerCase() const { Call(Sci::SCI_LOWERCASE); }
    void SelectAll() const { Call(Sci::SCI_SELECTALL); }
    void EditToggleOvertype() const { Call(Sci::SCI_EDITTOGGLEOVERTYPE); }
    // The key (key code + modifiers * 65536) no longer runs a command.
    void ClearCmdKey(int keyDefinition) const { Call(Sci::SCI_CLEARCMDKEY, W(keyDefinition)); }

    // Character classes.
    QByteArray WordChars() const { return StringResult(Sci::SCI_GETWORDCHARS, 0); }
    QByteArray WhitespaceChars() const { return StringResult(Sci::SCI_GETWHITESPACECHARS, 0); }
    // Resets the whitespace set to its default, so SetWhitespaceChars has to be called after this
    // and not before.
    void SetWordChars(const char* characters) const { Ptr(Sci::SCI_SETWORDCHARS, 0, characters); }
    void SetWhitespaceChars(const char* characters) const { Ptr(Sci::SCI_SETWHITESPACECHARS, 0, characters); }

    // Lexer and styles.
    int Lexer() const { return static_cast<int>(Call(Sci::SCI_GETLEXER)); }
    void SetLexer(int lexer) const { Call(Sci::SCI_SETLEXER, W(lexer)); }
    // The name of the lexer that styles the text ("null" for none).
    QByteArray LexerLanguage() const { return StringResult(Sci::SCI_GETLEXERLANGUAGE, 0); }
    // The key travels as an address in the first integer and the value in the second. Both are C
    // strings and must stay in place until the call returns.
    void SetProperty(const char* key, const char* value) const
    {
        Ptr(Sci::SCI_SETPROPERTY, reinterpret_cast<uptr_t>(key), value);
    }
    // A property that was never set and one set to an empty text both give an empty array.
    QByteArray Property(const char* key) const
    {
        return StringResult(Sci::SCI_GETPROPERTY, reinterpret_cast<uptr_t>(key));
    }
    // The number picks one of the lexer's word lists, and what each list means differs between
    // lexers. The words are separated by blanks.
    void SetKeyWords(int keyWordSet, const char* keyWords) const { Ptr(Sci::SCI_SETKEYWORDS, W(keyWordSet), keyWords); }
    // Also resets the folding, so the whole text has to be styled again.
    void ClearDocumentStyle() const { Call(Sci::SCI_CLEARDOCUMENTSTYLE); }
    // Text the lexer has not reached yet has no reliable style; call EnsureStyledTo first when the
    // answer matters.
    int StyleAt(sptr_t pos) const { return static_cast<int>(Call(Sci::SCI_GETSTYLEAT, W(pos))); }
    sptr_t EndStyled() const { return Call(Sci::SCI_GETENDSTYLED); }
    // An end of -1 means the end of the document.
    void Colourise(sptr_t start, sptr_t end) const { Call(Sci::SCI_COLOURISE, W(start), end); }
    // Styles what the lexer has not styled yet before the end (text typed since the last paint). From the
    // start of the line where styling stopped, as Scintilla itself does: a lexer started in the middle of a
    // token reads "//" typed one character at a time as two operators.
    void EnsureStyledTo(sptr_t end) const
    {
        // With styling stopped at 120 on a line that starts at 100, an end of 150 styles 100 to
        // 150. When styling has already reached the end, nothing is sent.
        if (const sptr_t styled = EndStyled(); styled < end)
            Colourise(Call(Sci::SCI_POSITIONFROMLINE, W(Call(Sci::SCI_LINEFROMPOSITION, W(styled)))), end);
    }
    // The level number is combined with flags for header and blank lines. Mask it with
    // SC_FOLDLEVELNUMBERMASK before comparing depths.
    int FoldLevel(sptr_t line) const { return static_cast<int>(Call(Sci::SCI_GETFOLDLEVEL, W(line))); }
    // Gives -1 for a line that no fold contains.
    sptr_t FoldParent(sptr_t line) const { return Call(Sci::SCI_GETFOLDPARENT, W(line)); }
    // A level of -1 stands for the level of the line itself.
    sptr_t LastChild(sptr_t line, int level) const { return Call(Sci::SCI_GETLASTCHILD, W(line), level); }
    bool FoldExpanded(sptr_t line) const { return Call(Sci::SCI_GETFOLDEXPANDED, W(line)) != 0; }
    void ToggleFold(sptr_t line) const { Call(Sci::SCI_TOGGLEFOLD, W(line)); }
    void FoldLine(sptr_t line, int action) const { Call(Sci::SCI_FOLDLINE, W(line), action); }
    void FoldAll(int action) const { Call(Sci::SCI_FOLDALL, W(action)); }
    void SetFoldFlags(int flags) const { Call(Sci::SCI_SETFOLDFLAGS, W(flags)); }
    // The position goes in the second integer, as the first is unused by this message. The pixels
    // are relative to the view and change as it scrolls.
    int PointXFromPosition(sptr_t pos) const { return static_cast<int>(Call(Sci::SCI_POINTXFROMPOSITION, 0, pos)); }
    int PointYFromPosition(sptr_t pos) const { return static_cast<int>(Call(Sci::SCI_POINTYFROMPOSITION, 0, pos)); }
    // Gives the nearest position even for a point beside or below the text, so it does not tell
    // whether the point was on a character.
    sptr_t PositionFromPoint(int x, int y) const { return Call(Sci::SCI_POSITIONFROMPOINT, W(x), y); }
    // Pixel width of the text drawn in the style.
    int TextWidth(int style, const char* text) const
    {
        return static_cast<int>(Ptr(Sci::SCI_TEXTWIDTH, W(style), text));
    }
    // Copies the default style over all the others. Set up STYLE_DEFAULT first, then call this,
    // then set what differs in single styles; another order loses those settings.
    void StyleClearAll() const { Call(Sci::SCI_STYLECLEARALL); }
    void StartStyling(sptr_t start) const { Call(Sci::SCI_STARTSTYLING, W(start)); }
    // Starts where StartStyling or the last call left off and moves that point on: after
    // StartStyling(10), lengths 3 and 2 style 10 to 12 and 13 to 14.
    void SetStyling(sptr_t length, int style) const { Call(Sci::SCI_SETSTYLING, W(length), style); }
    QByteArray StyleGetFont(int style) const { return StringResult(Sci::SCI_STYLEGETFONT, W(style)); }
    void StyleSetFont(int style, const char* fontName) const { Ptr(Sci::SCI_STYLESETFONT, W(style), fontName); }
    int StyleGetSize(int style) const { return static_cast<int>(Call(Sci::SCI_STYLEGETSIZE, W(style))); }
    void StyleSetSize(int style, int sizePoints) const { Call(Sci::SCI_STYLESETSIZE, W(style), sizePoints); }
    int StyleGetSizeFractional(int style) const { return static_cast<int>(Call(Sci::SCI_STYLEGETSIZEFRACTIONAL, W(style))); }
    // In hundredths of a point: 10.5 points is 1050.
    void StyleSetSizeFractional(int style, int sizeHundredthPoints) const
    {
        Call(Sci::SCI_STYLESETSIZEFRACTIONAL, W(style), sizeHundredthPoints);
    }
    int StyleGetWeight(int style) const { return static_cast<int>(Call(Sci::SCI_STYLEGETWEIGHT, W(style))); }
    void StyleSetWeight(int style, int weight) const { Call(Sci::SCI_STYLESETWEIGHT, W(style), weight); }
    bool StyleGetBold(int style) const { return Call(Sci::SCI_STYLEGETBOLD, W(style)) != 0; }
    // Shares one setting with StyleSetWeight: true makes the weight 700, false 400, and a finer
    // weight set before is lost.
    void StyleSetBold(int style, bool bold) const { Call(Sci::SCI_STYLESETBOLD, W(style), bold); }
    bool StyleGetItalic(int style) const { return Call(Sci::SCI_STYLEGETITALIC, W(style)) != 0; }
    void StyleSetItalic(int style, bool italic) const { Call(Sci::SCI_STYLESETITALIC, W(style), italic); }
    bool StyleGetUnderline(int style) const { return Call(Sci::SCI_STYLEGETUNDERLINE, W(style)) != 0; }
    void StyleSetUnderline(int style, bool underline) const { Call(Sci::SCI_STYLESETUNDERLINE, W(style), underline); }
    int StyleGetFore(int style) const { return static_cast<int>(Call(Sci::SCI_STYLEGETFORE, W(style))); }
    // Red is in the lowest byte, so pure red is 0x0000FF. A QRgb has red and blue the other way
    // round.
    void StyleSetFore(int style, int fore) const { Call(Sci::SCI_STYLESETFORE, W(style), fore); }
    int StyleGetBack(int style) const { return static_cast<int>(Call(Sci::SCI_STYLEGETBACK, W(style))); }
    void StyleSetBack(int style, int back) const { Call(Sci::SCI_STYLESETBACK, W(style), back); }
    bool StyleGetEOLFilled(int style) const { return Call(Sci::SCI_STYLEGETEOLFILLED, W(style)) != 0; }
    // Carries the background of the line's last character on to the right edge of the view.
    void StyleSetEOLFilled(int style, bool eolFilled) const { Call(Sci::SCI_STYLESETEOLFILLED, W(style), eolFilled); }
    int StyleGetCase(int style) const { return static_cast<int>(Call(Sci::SCI_STYLEGETCASE, W(style))); }
    // Changes only how the letters are drawn; the text in the document keeps its case.
    void StyleSetCase(int style, int caseVisible) const { Call(Sci::SCI_STYLESETCASE, W(style), caseVisible); }
    bool StyleGetVisible(int style) const { return Call(Sci::SCI_STYLEGETVISIBLE, W(style)) != 0; }
    void StyleSetVisible(int style, bool visible) const { Call(Sci::SCI_STYLESETVISIBLE, W(style), visible); }
    void StyleSetHotSpot(int style, bool hotspot) const { Call(Sci::SCI_STYLESETHOTSPOT, W(style), hotspot); }
    // With useSetting false the colour is ignored.
    void SetSelFore(bool useSetting, int fore) const { Call(Sci::SCI_SETSELFORE, static_cast<uptr_t>(useSetting), fore); }
    void SetSelBack(bool useSetting, int back) const { Call(Sci::SCI_SETSELBACK, static_cast<uptr_t>(useSetting), back); }

    // Look of the view.
    void UsePopUp(int popUpMode) const { Call(Sci::SCI_USEPOPUP, W(popUpMode)); }
    void SetCaretLineVisible(bool show) const { Call(Sci::SCI_SETCARETLINEVISIBLE, static_cast<uptr_t>(show)); }
    void SetCaretWidth(int pixelWidth) const { Call(Sci::SCI_SETCARETWIDTH, W(pixelWidth)); }
    void SetCaretLineBack(int back) const { Call(Sci::SCI_SETCARETLINEBACK, W(back)); }
    // Keeps the caret line marked even while the view does not have the focus.
    void SetCaretLineVisibleAlways(bool alwaysVisible) const
    {
        Call(Sci::SCI_SETCARETLINEVISIBLEALWAYS, static_cast<uptr_t>(alwaysVisible));
    }
    void SetCaretFore(int fore) const { Call(Sci::SCI_SETCARETFORE, W(fore)); }
    void SetCaretStyle(int caretStyle) const { Call(Sci::SCI_SETCARETSTYLE, W(caretStyle)); }
    int Cursor() const { return static_cast<int>(Call(Sci::SCI_GETCURSOR)); }
    // SC_CURSORNORMAL, which is negative, gives the pointer back to Scintilla; W keeps its bits,
    // so it arrives intact.
    void SetCursor(int cursorType) const { Call(Sci::SCI_SETCURSOR, W(cursorType)); }
    void SetMouseDwellTime(int periodMilliseconds) const { Call(Sci::SCI_SETMOUSEDWELLTIME, W(periodMilliseconds)); }
    void SetViewWS(int viewWS) const { Call(Sci::SCI_SETVIEWWS, W(viewWS)); }
    void SetViewEOL(bool visible) const { Call(Sci::SCI_SETVIEWEOL, static_cast<uptr_t>(visible)); }
    void SetIndentationGuides(int indentView) const { Call(Sci::SCI_SETINDENTATIONGUIDES, W(indentView)); }
    // Alters how tabs are shown and measured, not the text, but columns worked out earlier no
    // longer hold.
    void SetTabWidth(int tabWidth) const { Call(Sci::SCI_SETTABWIDTH, W(tabWidth)); }
    // Applies to indentation made from now on; blanks already in the text are not converted.
    void SetUseTabs(bool useTabs) const { Call(Sci::SCI_SETUSETABS, static_cast<uptr_t>(useTabs)); }
    void SetFoldMarginColour(bool useSetting, int back) const
    {
        Call(Sci::SCI_SETFOLDMARGINCOLOUR, static_cast<uptr_t>(useSetting), back);
    }
    // The fold margin is drawn as a fine pattern of this colour and that of SetFoldMarginColour,
    // so a plain margin needs both set alike.
    void SetFoldMarginHiColour(bool useSetting, int fore) const
    {
        Call(Sci::SCI_SETFOLDMARGINHICOLOUR, static_cast<uptr_t>(useSetting), fore);
    }
    void SetEdgeMode(int edgeMode) const { Call(Sci::SCI_SETEDGEMODE, W(edgeMode)); }
    void SetEdgeColumn(sptr_t column) const { Call(Sci::SCI_SETEDGECOLUMN, W(column)); }
    void SetEdgeColour(int edgeColour) const { Call(Sci::SCI_SETEDGECOLOUR, W(edgeColour)); }
    void SetHScrollBar(bool visible) const { Call(Sci::SCI_SETHSCROLLBAR, static_cast<uptr_t>(visible)); }
    // An assumed width in pixels, not a measurement of the longest line, unless tracking widens
    // it.
    int ScrollWidth() const { return static_cast<int>(Call(Sci::SCI_GETSCROLLWIDTH)); }
    void SetLayoutCache(int level) const { Call(Sci::SCI_SETLAYOUTCACHE, static_cast<uptr_t>(level)); }
    // Widens the scroll range for the lines that get displayed but never narrows it, so the range
    // stays wide after a long line is gone.
    void SetScrollWidthTracking(bool tracking) const
    {
        Call(Sci::SCI_SETSCROLLWIDTHTRACKING, static_cast<uptr_t>(tracking));
    }
    void SetVScrollBar(bool visible) const { Call(Sci::SCI_SETVSCROLLBAR, static_cast<uptr_t>(visible)); }
    void SetVirtualSpaceOptions(int options) const { Call(Sci::SCI_SETVIRTUALSPACEOPTIONS, W(options)); }
    int WrapMode() const { return static_cast<int>(Call(Sci::SCI_GETWRAPMODE)); }
    // Wrapping lets one document line take several display lines, which shifts the numbers used by
    // FirstVisibleLine and SetFirstVisibleLine.
    void SetWrapMode(int wrapMode) const { Call(Sci::SCI_SETWRAPMODE, W(wrapMode)); }
    int WrapIndentMode() const { return static_cast<int>(Call(Sci::SCI_GETWRAPINDENTMODE)); }
    void SetWrapIndentMode(int wrapIndentMode) const { Call(Sci::SCI_SETWRAPINDENTMODE, W(wrapIndentMode)); }
    int WrapStartIndent() const { return static_cast<int>(Call(Sci::SCI_GETWRAPSTARTINDENT)); }
    void SetWrapStartIndent(int indent) const { Call(Sci::SCI_SETWRAPSTARTINDENT, W(indent)); }
    int WrapVisualFlags() const { return static_cast<int>(Call(Sci::SCI_GETWRAPVISUALFLAGS)); }
    void SetWrapVisualFlags(int wrapVisualFlags) const { Call(Sci::SCI_SETWRAPVISUALFLAGS, W(wrapVisualFlags)); }
    int WrapVisualFlagsLocation() const { return static_cast<int>(Call(Sci::SCI_GETWRAPVISUALFLAGSLOCATION)); }
    void SetWrapVisualFlagsLocation(int location) const { Call(Sci::SCI_SETWRAPVISUALFLAGSLOCATION, W(location)); }
    // A display line, not a document line. With folded or wrapped text, pass it through
    // DocLineFromVisible before using it with the line calls.
    sptr_t FirstVisibleLine() const { return Call(Sci::SCI_GETFIRSTVISIBLELINE); }
    void SetFirstVisibleLine(sptr_t line) const { Call(Sci::SCI_SETFIRSTVISIBLELINE, W(line)); }
    int XOffset() const { return static_cast<int>(Call(Sci::SCI_GETXOFFSET)); }
    void SetXOffset(int offset) const { Call(Sci::SCI_SETXOFFSET, W(offset)); }
    sptr_t LinesOnScreen() const { return Call(Sci::SCI_LINESONSCREEN); }
    bool LineVisible(sptr_t line) const { return Call(Sci::SCI_GETLINEVISIBLE, W(line)) != 0; }
    // Opens the folds that hide the line but does not scroll to it; EnsureVisibleEnforcePolicy
    // scrolls as well.
    void EnsureVisible(sptr_t line) const { Call(Sci::SCI_ENSUREVISIBLE, W(line)); }
    void EnsureVisibleEnforcePolicy(sptr_t line) const { Call(Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, W(line)); }
    sptr_t VisibleFromDocLine(sptr_t docLine) const { return Call(Sci::SCI_VISIBLEFROMDOCLINE, W(docLine)); }
    sptr_t DocLineFromVisible(sptr_t displayLine) const { return Call(Sci::SCI_DOCLINEFROMVISIBLE, W(displayLine)); }
    // Both numbers are relative, columns first, and negative ones scroll left or up. The caret
    // stays where it is.
    void LineScroll(sptr_t columns, sptr_t lines) const { Call(Sci::SCI_LINESCROLL, W(columns), lines); }
    void ScrollCaret() const { Call(Sci::SCI_SCROLLCARET); }
    void ShowLines(sptr_t lineStart, sptr_t lineEnd) const { Call(Sci::SCI_SHOWLINES, W(lineStart), lineEnd); }
    void HideLines(sptr_t lineStart, sptr_t lineEnd) const { Call(Sci::SCI_HIDELINES, W(lineStart), lineEnd); }

    // Margins.
    void SetMarginTypeN(int margin, int marginType) const { Call(Sci::SCI_SETMARGINTYPEN, W(margin), marginType); }
    // A width of 0 hides the margin.
    void SetMarginWidthN(int margin, int pixelWidth) const { Call(Sci::SCI_SETMARGINWIDTHN, W(margin), pixelWidth); }
    // Bit n lets marker n show in this margin: for marker 3 alone the mask is 8.
    void SetMarginMaskN(int margin, int mask) const { Call(Sci::SCI_SETMARGINMASKN, W(margin), mask); }
    // Makes clicks in the margin arrive as notifications instead of selecting lines.
    void SetMarginSensitiveN(int margin, bool sensitive) const
    {
        Call(Sci::SCI_SETMARGINSENSITIVEN, W(margin), sensitive);
    }
    void SetMarginCursorN(int margin, int cursor) const { Call(Sci::SCI_SETMARGINCURSORN, W(margin), cursor); }
    void MarginSetText(sptr_t line, const char* text) const { Ptr(Sci::SCI_MARGINSETTEXT, W(line), text); }
    QByteArray MarginGetText(sptr_t line) const { return StringResult(Sci::SCI_MARGINGETTEXT, W(line)); }
    void MarginSetStyle(sptr_t line, int style) const { Call(Sci::SCI_MARGINSETSTYLE, W(line), style); }
    void MarginTextClearAll() const { Call(Sci::SCI_MARGINTEXTCLEARALL); }

    // Markers.
    void MarkerDefine(int markerNumber, int markerSymbol) const
    {
        Call(Sci::SCI_MARKERDEFINE, W(markerNumber), markerSymbol);
    }
    void MarkerSetBack(int markerNumber, int back) const { Call(Sci::SCI_MARKERSETBACK, W(markerNumber), back); }
    void MarkerSetFore(int markerNumber, int fore) const { Call(Sci::SCI_MARKERSETFORE, W(markerNumber), fore); }
    // Used for the fold block that is highlighted, and so only has an effect with
    // MarkerEnableHighlight on.
    void MarkerSetBackSelected(int markerNumber, int back) const
    {
        Call(Sci::SCI_MARKERSETBACKSELECTED, W(markerNumber), back);
    }
    void MarkerSetAlpha(int markerNumber, int alpha) const { Call(Sci::SCI_MARKERSETALPHA, W(markerNumber), alpha); }
    void MarkerEnableHighlight(bool enabled) const
    {
        Call(Sci::SCI_MARKERENABLEHIGHLIGHT, static_cast<uptr_t>(enabled));
    }
    // Gives a handle, or -1 on failure. The handle stays with the marker as lines are added or
    // removed above it, so MarkerLineFromHandle can find it again.
    int MarkerAdd(sptr_t line, int markerNumber) const
    {
        return static_cast<int>(Call(Sci::SCI_MARKERADD, W(line), markerNumber));
    }
    // Takes a bit set, not a marker number: markers 1 and 4 together are 18.
    void MarkerAddSet(sptr_t line, unsigned markerSet) const { Call(Sci::SCI_MARKERADDSET, W(line), markerSet); }
    // Marker number -1 removes every marker from the line.
    void MarkerDelete(sptr_t line, int markerNumber) const { Call(Sci::SCI_MARKERDELETE, W(line), markerNumber); }
    void MarkerDeleteAll(int markerNumber) const { Call(Sci::SCI_MARKERDELETEALL, W(markerNumber)); }
    // Bit n is set when marker n is on the line, so test it with a shift and not by comparing with
    // the number.
    unsigned MarkerGet(sptr_t line) const { return static_cast<unsigned>(Call(Sci::SCI_MARKERGET, W(line))); }
    // The starting line itself is searched too, so pass the found line plus 1 to go on. The mask
    // is a bit set, and -1 means no further marker.
    sptr_t MarkerNext(sptr_t lineStart, sptr_t markerMask) const { return Call(Sci::SCI_MARKERNEXT, W(lineStart), markerMask); }
    sptr_t MarkerPrevious(sptr_t lineStart, sptr_t markerMask) const
    {
        return Call(Sci::SCI_MARKERPREVIOUS, W(lineStart), markerMask);
    }
    // Gives -1 once the marker no longer exists.
    sptr_t MarkerLineFromHandle(sptr_t markerHandle) const { return Call(Sci::SCI_MARKERLINEFROMHANDLE, W(markerHandle)); }

    // Indicators.
    void IndicSetStyle(int indicator, int indicatorStyle) const
    {
        Call(Sci::SCI_INDICSETSTYLE, W(indicator), indicatorStyle);
    }
    void IndicSetFore(int indicator, int fore) const { Call(Sci::SCI_INDICSETFORE, W(indicator), fore); }
    void IndicSetAlpha(int indicator, int alpha) const { Call(Sci::SCI_INDICSETALPHA, W(indicator), alpha); }
    // Draws the indicator beneath the text instead of over it.
    void IndicSetUnder(int indicator, bool under) const { Call(Sci::SCI_INDICSETUNDER, W(indicator), under); }
    // Chooses the indicator that IndicatorFillRange and IndicatorClearRange work on, so it must be
    // called before them.
    void SetIndicatorCurrent(int indicator) const { Call(Sci::SCI_SETINDICATORCURRENT, W(indicator)); }
    void SetIndicatorValue(int value) const { Call(Sci::SCI_SETINDICATORVALUE, W(value)); }
    // Takes a start and a length and writes the value last given to SetIndicatorValue.
    void IndicatorFillRange(sptr_t start, sptr_t lengthFill) const
    {
        Call(Sci::SCI_INDICATORFILLRANGE, W(start), lengthFill);
    }
    void IndicatorClearRange(sptr_t start, sptr_t lengthClear) const
    {
        Call(Sci::SCI_INDICATORCLEARRANGE, W(start), lengthClear);
    }
    // Gives 0 where the indicator is not set.
    int IndicatorValueAt(int indicator, sptr_t pos) const
    {
        return static_cast<int>(Call(Sci::SCI_INDICATORVALUEAT, W(indicator), pos));
    }
    // The start of the run around the position in which the value stays the same. A stretch
    // without the indicator is such a run as well, so check IndicatorValueAt before taking it as a
    // marked range.
    sptr_t IndicatorStart(int indicator, sptr_t pos) const { return Call(Sci::SCI_INDICATORSTART, W(indicator), pos); }
    sptr_t IndicatorEnd(int indicator, sptr_t pos) const { return Call(Sci::SCI_INDICATOREND, W(indicator), pos); }
    // The indicators on the position, as a bit set.
    int IndicatorAllOnFor(sptr_t pos) const { return static_cast<int>(Call(Sci::SCI_INDICATORALLONFOR, W(pos))); }

    // Completion list and call tips.
    bool AutoCActive() const { return Call(Sci::SCI_AUTOCACTIVE) != 0; }
    sptr_t AutoCPosStart() const { return Call(Sci::SCI_AUTOCPOSSTART); }
    // lengthEntered is how many bytes before the caret are already typed. The items are one
    // string, split at the character set with AutoCSetSeparator.
    void AutoCShow(sptr_t lengthEntered, const char* itemList) const
    {
        Ptr(Sci::SCI_AUTOCSHOW, W(lengthEntered), itemList);
    }
    void AutoCCancel() const { Call(Sci::SCI_AUTOCCANCEL); }
    QByteArray AutoCCurrentText() const { return StringResult(Sci::SCI_AUTOCGETCURRENTTEXT, 0); }
    // The index of the item the list shows highlighted; -1 when it highlights none.
    sptr_t AutoCCurrent() const { return Call(Sci::SCI_AUTOCGETCURRENT); }
    // Must be set before the list is shown, and must be a character that occurs in no item.
    void AutoCSetSeparator(int separatorCharacter) const { Call(Sci::SCI_AUTOCSETSEPARATOR, W(separatorCharacter)); }
    // Separates an item from the number of its picture: with '?', "name?2" shows the picture
    // registered as type 2.
    void AutoCSetTypeSeparator(int separatorCharacter) const
    {
        Call(Sci::SCI_AUTOCSETTYPESEPARATOR, W(separatorCharacter));
    }
    void AutoCSetIgnoreCase(bool ignoreCase) const { Call(Sci::SCI_AUTOCSETIGNORECASE, static_cast<uptr_t>(ignoreCase)); }
    void AutoCSetCaseInsensitiveBehaviour(int behaviour) const
    {
        Call(Sci::SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR, W(behaviour));
    }
    void AutoCSetAutoHide(bool autoHide) const { Call(Sci::SCI_AUTOCSETAUTOHIDE, static_cast<uptr_t>(autoHide)); }
    void AutoCSetDropRestOfWord(bool dropRestOfWord) const
    {
        Call(Sci::SCI_AUTOCSETDROPRESTOFWORD, static_cast<uptr_t>(dropRestOfWord));
    }
    // With SC_ORDER_PRESORTED Scintilla searches the list as it comes, so an unsorted list makes
    // it miss items.
    void AutoCSetOrder(int order) const { Call(Sci::SCI_AUTOCSETORDER, W(order)); }
    void AutoCSetMaxHeight(int rowCount) const { Call(Sci::SCI_AUTOCSETMAXHEIGHT, W(rowCount)); }
    void RGBAImageSetWidth(int width) const { Call(Sci::SCI_RGBAIMAGESETWIDTH, W(width)); }
    void RGBAImageSetHeight(int height) const { Call(Sci::SCI_RGBAIMAGESETHEIGHT, W(height)); }
    // A completion-list picture. QScintilla's list takes a QImage here, not the raw pixels of other ports.
    void RegisterRGBAImage(int type, const QImage& image) const { Ptr(Sci::SCI_REGISTERRGBAIMAGE, W(type), &image); }
    void CallTipShow(sptr_t pos, const char* definition) const { Ptr(Sci::SCI_CALLTIPSHOW, W(pos), definition); }
    void CallTipCancel() const { Call(Sci::SCI_CALLTIPCANCEL); }
    bool CallTipActive() const { return Call(Sci::SCI_CALLTIPACTIVE) != 0; }
    // Byte offsets into the tip's own text, not into the document: in "f(int a)", 2 to 7 marks the
    // parameter.
    void CallTipSetHlt(sptr_t highlightStart, sptr_t highlightEnd) const
    {
        Call(Sci::SCI_CALLTIPSETHLT, W(highlightStart), highlightEnd);
    }
    void CallTipSetBack(int back) const { Call(Sci::SCI_CALLTIPSETBACK, W(back)); }
    void CallTipSetFore(int fore) const { Call(Sci::SCI_CALLTIPSETFORE, W(fore)); }
    void CallTipSetForeHlt(int fore) const { Call(Sci::SCI_CALLTIPSETFOREHLT, W(fore)); }

    // Printing: one page of [from, to) drawn (or measured) into the area; the next position to print.
    sptr_t FormatRange(bool draw, QPainter& painter, const QRect& area, sptr_t from, sptr_t to) const;
    // Frees what FormatRange cached.
    void FormatRangeDone() const { Call(Sci::SCI_FORMATRANGE, 0, 0); }
    void SetPrintColourMode(int mode) const { Call(Sci::SCI_SETPRINTCOLOURMODE, W(mode)); }

private:
    using Sci = QsciScintillaBase;
    // Keeps the bits of a negative number, so a -1 that Scintilla reads as "none" or "end" passes
    // through the unsigned argument unharmed.
    static uptr_t W(sptr_t value) { return static_cast<uptr_t>(value); }
    // Sends an address as the second integer. Scintilla reads or fills the memory during the call,
    // and Call waits for it on any thread, so a local buffer is enough.
    sptr_t Ptr(unsigned message, uptr_t wParam, const void* pointer) const
    {
        return Call(message, wParam, reinterpret_cast<sptr_t>(pointer));
    }
    // A text that Scintilla copies out: its length first, then the bytes when there are any.
    QByteArray StringResult(unsigned message, uptr_t wParam) const;

    // A constructor sets one of these two pointers and leaves the other null; Call tests m_plain
    // to choose the route.
    CTextEditView* m_view = nullptr;
    QsciScintillaBase* m_plain = nullptr;
};
