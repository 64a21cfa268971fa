// The shared view base: makes the focused document's tab group the active one.
#include "core/textview/EditView.h"

#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/services/EditorHooks.h"

void CEditView::OnViewFocused()
{
    if (m_pDoc != nullptr && !m_pDoc->IsInvisible() && Hooks().activateTabGroupOf)
        Hooks().activateTabGroupOf(m_pDoc);
}
