// The shared view base: registration with the shown document, and the focus reaction.
#include "core/textview/EditView.h"

#include "core/document/Document.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"

// Links a view to the document it shows. SetDocument only asks the document to add or remove the
// view; m_pDoc itself changes in the attach and detach callbacks. A detach from a document that is
// not the current one is ignored.
CEditView::~CEditView()
{
    SetDocument(nullptr);
}

void CEditView::SetDocument(CDocument* doc)
{
    if (doc != nullptr)
        doc->AddView(this);
    else if (m_pDoc != nullptr)
        m_pDoc->RemoveView(this);
}

void CEditView::OnDocumentAttached(CDocument* doc)
{
    if (m_pDoc != nullptr && m_pDoc != doc)
        m_pDoc->RemoveView(this);
    m_pDoc = doc;
}

void CEditView::OnDocumentDetached(CDocument* doc)
{
    if (m_pDoc == doc)
        m_pDoc = nullptr;
}

void CEditView::OnViewFocused()
{
    if (m_pDoc != nullptr && !m_pDoc->IsInvisible())
        Services::Frame().ActivateTabGroupOf(m_pDoc);
}
