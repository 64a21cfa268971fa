// An ordered, non-owning index of the visible documents; read by the lower layers on the UI thread.
#pragma once

#include <cstddef>
#include <vector>

class CDocument;

// The owner of the documents keeps it in the order they were made and removes a document before
// deleting it; CurrentDocuments() gives the index the owner installed.
class DocumentList {
public:
    std::size_t Count() const { return m_documents.size(); }
    CDocument* At(std::size_t index) const { return index < m_documents.size() ? m_documents[index] : nullptr; }
    int IndexOf(const CDocument* doc) const;
    auto begin() const { return m_documents.begin(); }
    auto end() const { return m_documents.end(); }

    void Add(CDocument* doc);
    void Remove(const CDocument* doc);

private:
    std::vector<CDocument*> m_documents;
};

// The installed index, or an empty one while none is installed. Never null.
const DocumentList& CurrentDocuments();

// Installs an index for the lifetime of the scope and then puts back the one it replaced.
class DocumentListScope {
public:
    explicit DocumentListScope(const DocumentList& list);
    ~DocumentListScope();
    DocumentListScope(const DocumentListScope&) = delete;
    DocumentListScope& operator=(const DocumentListScope&) = delete;

private:
    const DocumentList* m_previous;
};
