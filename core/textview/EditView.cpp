// The shared view base: makes the focused document's tab group the active one.
#include "core/textview/EditView.h"

#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"

void CEditView::OnViewFocused()
{
    if (m_pDoc != nullptr && !m_pDoc->IsInvisible())
        Services::Frame().ActivateTabGroupOf(m_pDoc);
}
