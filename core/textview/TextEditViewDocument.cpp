// The text view's side of its document: attaching a loaded document and answering what it tells.
#include "core/textview/TextEditView.h"

#include "core/document/Document.h"
#include "core/services/IChangeBar.h"
#include "core/services/Services.h"

void CTextEditView::AttachDocument(CDocument& doc, int splitIndex)
{
    doc.SetTextView(splitIndex, this);
    const ScintillaCalls calls = Calls();
    calls.SetUndoCollection(false);
    calls.EmptyUndoBuffer();
    calls.SetDocPointer(doc.EditorDocument());
    calls.SetSavePoint();
    calls.SetUndoCollection(true);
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
    Calls().SetEOLMode(mode);
    if (convert)
        Calls().ConvertEOLs(mode);
}

void CTextEditView::OnTextReleased()
{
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
    Calls().SetAnchor(withSelection ? anchor : caret);
    Calls().SetCurrentPos(caret);
    EnsureLineVisibleCentered(LineFromPosition(caret));
    Calls().ScrollCaret();
}
