// The shared view base: makes the focused document's tab group the active one.
#include "core/EditView.h"

#include "core/Document.h"
#include "core/DocumentList.h"
#include "core/EditorHooks.h"

void CEditView::OnViewFocused()
{
    if (m_pDoc != nullptr && !m_pDoc->IsInvisible() && Hooks().activateTabGroupOf)
        Hooks().activateTabGroupOf(m_pDoc);
}
