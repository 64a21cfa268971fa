// The list of visible documents, kept by the documents themselves.
#include "core/document/DocumentList.h"

#include <algorithm>

DocumentList& DocumentList::Instance()
{
    static DocumentList list;
    return list;
}

int DocumentList::IndexOf(const CDocument* doc) const
{
    const auto it = std::find(m_documents.begin(), m_documents.end(), doc);
    return it == m_documents.end() ? -1 : static_cast<int>(it - m_documents.begin());
}

void DocumentList::Add(CDocument* doc)
{
    if (IndexOf(doc) < 0)
        m_documents.push_back(doc);
}

void DocumentList::Remove(CDocument* doc)
{
    const auto it = std::find(m_documents.begin(), m_documents.end(), doc);
    if (it != m_documents.end())
        m_documents.erase(it);
}
