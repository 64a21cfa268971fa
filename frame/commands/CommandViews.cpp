// The first split view of the active document.
#include "frame/commands/CommandViews.h"

#include "core/document/Document.h"
#include "core/textview/TextEditView.h"

CTextEditView* CommandViews::PrimaryText() const
{
    CDocument* doc = activeDocument ? activeDocument() : nullptr;
    if (doc == nullptr || doc->IsHexMode())
        return nullptr;
    return dynamic_cast<CTextEditView*>(doc->GetTextView(0));
}
