// A dialog's or popup's text view, asked for again at each use.
#include "core/textview/HeldTextView.h"

#include "core/document/Document.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"

HeldTextView::HeldTextView(CTextEditView* view)
    : m_view(view), m_doc(view != nullptr ? view->GetDocument() : nullptr)
{
}

CTextEditView* HeldTextView::Present() const
{
    CDocument* doc = m_doc.Get();
    // A view given without a document (a panel's own editor) is its own present view.
    if (m_view != nullptr && m_view->GetDocument() == doc)
        return m_view.data();
    if (doc == nullptr || doc->IsHexMode())
        return nullptr;
    CTextEditView* active = Services::Frame().GetActiveTextView();
    return active != nullptr && active->GetDocument() == doc ? active : nullptr;
}
