// The text view's side of its document: attaching a loaded document and answering what it tells.
#include "core/textview/TextEditView.h"

#include "core/document/Document.h"
#include "core/services/IChangeBar.h"
#include "core/services/Services.h"

void CTextEditView::AttachDocument(CDocument& doc, int splitIndex)
{
    doc.SetTextView(splitIndex, this);
    SendEditor(SCI_SETUNDOCOLLECTION, 0);
    SendEditor(SCI_EMPTYUNDOBUFFER);
    SendEditor(SCI_SETDOCPOINTER, 0, doc.EditorDocument());
    SendEditor(SCI_SETSAVEPOINT);
    SendEditor(SCI_SETUNDOCOLLECTION, 1);
    UpdateLineNumberWidth();
}

void CTextEditView::ShareDocument(CDocument& doc, int splitIndex)
{
    doc.SetTextView(splitIndex, this);
    SendEditor(SCI_SETDOCPOINTER, 0, doc.EditorDocument());
    if (LexerInfo* lexer = doc.CachedLexer())
        OnLexerChanged(lexer);
    OnReadOnlyChanged(doc.IsReadOnly());
    UpdateLineNumberWidth();
}

void CTextEditView::OnLexerChanged(LexerInfo* lexer)
{
    ApplyLanguage(lexer);
    ApplyTabSettings(lexer);
}

void CTextEditView::OnReadOnlyChanged(bool readOnly)
{
    SendEditor(SCI_SETREADONLY, readOnly ? 1 : 0);
}

void CTextEditView::OnEolModeChanged(int mode, bool convert)
{
    SendEditor(SCI_SETEOLMODE, static_cast<uptr_t>(mode));
    if (convert)
        SendEditor(SCI_CONVERTEOLS, static_cast<uptr_t>(mode));
}

void CTextEditView::OnTextReleased()
{
    SendEditor(SCI_SETDOCPOINTER, 0, 0);
}

void CTextEditView::OnSaved()
{
    SendEditor(SCI_SETSAVEPOINT);
    Services::ChangeBar().MarkAllSaved(this);
}

void CTextEditView::SaveViewState(ViewState& state)
{
    state.anchor = GetAnchor();
    state.caret = GetCaret();
    state.xOffset = SendEditor(SCI_GETXOFFSET);
    state.scrollWidth = static_cast<int32_t>(SendEditor(SCI_GETSCROLLWIDTH));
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
    SendEditor(SCI_SETANCHOR, static_cast<uptr_t>(withSelection ? anchor : caret));
    SendEditor(SCI_SETCURRENTPOS, static_cast<uptr_t>(caret));
    EnsureLineVisibleCentered(LineFromPosition(caret));
    SendEditor(SCI_SCROLLCARET);
}
