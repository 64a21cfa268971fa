// The visible documents in the order they were made; read by the frame and the panels on the UI thread.
#pragma once

#include <cstddef>
#include <vector>

class CDocument;

class DocumentList {
public:
    static DocumentList& Instance();

    std::size_t Count() const { return m_documents.size(); }
    CDocument* At(std::size_t index) const { return index < m_documents.size() ? m_documents[index] : nullptr; }
    int IndexOf(const CDocument* doc) const;
    auto begin() const { return m_documents.begin(); }
    auto end() const { return m_documents.end(); }

private:
    friend class CDocument;
    void Add(CDocument* doc);
    void Remove(CDocument* doc);

    std::vector<CDocument*> m_documents;
};
