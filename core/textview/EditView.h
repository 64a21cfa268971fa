// The part that every document view shares: the document it shows and the focus reaction.
#pragma once

#include "core/document/DocumentObserver.h"

class CDocument;

class CEditView : public IDocumentObserver {
public:
    CEditView() = default;
    ~CEditView() override;

    // Registers the view with the document (leaving the one it showed before); null detaches it.
    void SetDocument(CDocument* doc);
    CDocument* GetDocument() const { return m_pDoc; }

    void OnDocumentAttached(CDocument* doc) override;
    void OnDocumentDetached(CDocument* doc) override;

protected:
    // The view got the keyboard focus: the document's tab group becomes the active one.
    void OnViewFocused();

private:
    CDocument* m_pDoc = nullptr;   // not owned; cleared by the document before it goes
};
