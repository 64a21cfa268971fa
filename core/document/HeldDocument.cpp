// A document kept by a dialog or popup, told when it closes.
#include "core/document/HeldDocument.h"

#include "core/document/Document.h"

HeldDocument::HeldDocument(CDocument* doc)
{
    if (doc != nullptr)
        doc->AddView(this);
}

HeldDocument::~HeldDocument()
{
    if (m_doc != nullptr)
        m_doc->RemoveView(this);
}

void HeldDocument::OnDocumentDetached(CDocument* doc)
{
    if (m_doc == doc)
        m_doc = nullptr;
}
