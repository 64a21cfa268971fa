// The index of visible documents and the one that is current.
#include "core/document/DocumentList.h"

#include <algorithm>

namespace {

// Keeps documents in the order added, with no nulls or duplicates, and lets nested scopes choose
// which list CurrentDocuments returns.
const DocumentList* g_current = nullptr;

} // namespace

int DocumentList::IndexOf(const CDocument* doc) const
{
    const auto it = std::find(m_documents.begin(), m_documents.end(), doc);
    return it == m_documents.end() ? -1 : static_cast<int>(it - m_documents.begin());
}

void DocumentList::Add(CDocument* doc)
{
    if (doc != nullptr && IndexOf(doc) < 0)
        m_documents.push_back(doc);
}

// Later documents move down one index, so an earlier IndexOf result may no longer hold.
void DocumentList::Remove(const CDocument* doc)
{
    const auto it = std::find(m_documents.begin(), m_documents.end(), doc);
    if (it != m_documents.end())
        m_documents.erase(it);
}

const DocumentList& CurrentDocuments()
{
    static const DocumentList empty;
    return g_current != nullptr ? *g_current : empty;
}

DocumentListScope::DocumentListScope(const DocumentList& list) : m_previous(g_current)
{
    // Only the address is kept: the list must outlive the scope.
    g_current = &list;
}

DocumentListScope::~DocumentListScope()
{
    // Scopes must end in reverse order, or g_current returns to the wrong list.
    g_current = m_previous;
}
