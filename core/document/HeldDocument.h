// A document kept by something that does not own it (a dialog, a popup): null once the document is closed.
#pragma once

#include "core/document/DocumentObserver.h"

class HeldDocument : private IDocumentWatcher {
public:
    explicit HeldDocument(CDocument* doc);
    ~HeldDocument() override;
    HeldDocument(const HeldDocument&) = delete;
    HeldDocument& operator=(const HeldDocument&) = delete;

    CDocument* Get() const { return m_doc; }

private:
    // The document detaches its watchers before anything of it is gone.
    void OnDocumentAttached(CDocument* doc) override { m_doc = doc; }
    void OnDocumentDetached(CDocument* doc) override;

    CDocument* m_doc = nullptr;
};
