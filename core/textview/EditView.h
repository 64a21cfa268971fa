// The part that every document view shares: the document it shows and the focus reaction.
#pragma once

class CDocument;

class CEditView {
public:
    CEditView() = default;
    virtual ~CEditView() = default;
    CEditView(const CEditView&) = delete;
    CEditView& operator=(const CEditView&) = delete;

    void SetDocument(CDocument* doc) { m_pDoc = doc; }
    CDocument* GetDocument() const { return m_pDoc; }

protected:
    // The view got the keyboard focus: the document's tab group becomes the active one.
    void OnViewFocused();

private:
    CDocument* m_pDoc = nullptr;   // not owned
};
