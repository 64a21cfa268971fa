// The text view's side of its document: attaching a loaded document and answering what it tells.
#include "core/textview/TextEditView.h"

#include "core/document/Document.h"
#include "core/services/IChangeBar.h"
#include "core/services/Services.h"
#include "core/textview/UndoSteps.h"

// Registers the view with the document under its split index, then points the editor at the
// document's text. A first attach also resets undo recording and the save point, while a shared
// one leaves both alone, since they belong to the text and not to the view. Later changes of
// lexer, read-only state, line ends and saving arrive through the On... methods, and the view
// state methods carry caret and selection across.
void CTextEditView::AttachDocument(CDocument& doc, int splitIndex)
{
    doc.SetTextView(splitIndex, this);
    const ScintillaCalls calls = Calls();
    calls.SetUndoCollection(false);
    calls.EmptyUndoBuffer();
    calls.SetDocPointer(doc.EditorDocument());
    calls.SetSavePoint();
    calls.SetUndoCollection(true);
    Services::ChangeBar().OnDocumentShown(this);
    UpdateLineNumberWidth();
}

void CTextEditView::ShareDocument(CDocument& doc, int splitIndex)
{
    doc.SetTextView(splitIndex, this);
    Calls().SetDocPointer(doc.EditorDocument());
    if (LexerInfo* lexer = doc.CachedLexer())
        OnLexerChanged(lexer);
    OnReadOnlyChanged(doc.IsTextReadOnly());
    UpdateLineNumberWidth();
}

void CTextEditView::OnLexerChanged(LexerInfo* lexer)
{
    ApplyLanguage(lexer);
    ApplyTabSettings(lexer);
}

void CTextEditView::OnReadOnlyChanged(bool readOnly)
{
    Calls().SetReadOnly(readOnly);
}

void CTextEditView::OnEolModeChanged(int mode, bool convert)
{
    const ScintillaCalls calls = Calls();
    // Read before SetEOLMode overwrites it, as Undo needs it: converting CRLF to LF keeps CRLF
    // here, so Undo restores CRLF and Redo sets LF again.
    const int before = calls.EOLMode();
    // A conversion is one undo action with the mode it set: Undo and Redo give the document the mode back
    // with the text, so the lines typed next end as the text around them does.
    const bool recorded = convert && !calls.ReadOnly();
    if (recorded) {
        calls.BeginUndoAction();
        UndoSteps::Add(*this, [before, mode](CTextEditView& view, bool undone) {
            if (CDocument* doc = view.GetDocument())
                doc->RestoreEolMode(undone ? before : mode);
            else
                view.Calls().SetEOLMode(undone ? before : mode);
        });
    }
    calls.SetEOLMode(mode);
    // Setting the mode affects only line ends typed later; the existing ones change here, inside
    // the open undo action.
    if (convert)
        calls.ConvertEOLs(mode);
    if (recorded)
        calls.EndUndoAction();
}

void CTextEditView::OnTextReleased()
{
    // A null pointer makes Scintilla start a new empty document. The code page belongs to the
    // document, so it is set after the switch.
    Calls().SetDocPointer(0);
    Calls().SetCodePage(SC_CP_UTF8);
}

void CTextEditView::OnSaved()
{
    Calls().SetSavePoint();
    Services::ChangeBar().MarkAllSaved(this);
}

void CTextEditView::SaveViewState(ViewState& state)
{
    // The line and column fields stay untouched; RestoreViewState prefers them to these positions
    // when they are above zero.
    state.anchor = GetAnchor();
    state.caret = GetCaret();
    state.xOffset = Calls().XOffset();
    state.scrollWidth = Calls().ScrollWidth();
}

void CTextEditView::RestoreViewState(const ViewState& state, bool withSelection)
{
    sptr_t anchor = state.anchor;
    sptr_t caret = state.caret;
    if (state.caretColumn > 0) {
        const sptr_t lineStart = PositionFromLine(state.line);
        anchor = lineStart + state.anchorColumn;
        caret = lineStart + state.caretColumn;
    } else if (state.line > 0) {
        anchor = caret = PositionFromLine(state.line);
    }
    // Without the selection both ends meet at the caret. Neither call scrolls, so the view is
    // moved afterwards.
    Calls().SetAnchor(withSelection ? anchor : caret);
    Calls().SetCurrentPos(caret);
    EnsureLineVisibleCentered(LineFromPosition(caret));
    Calls().ScrollCaret();
}
