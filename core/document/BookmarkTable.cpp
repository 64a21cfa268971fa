// The process-wide bookmark table.
#include "core/document/BookmarkTable.h"

#include "core/ids/NotificationCodes.h"

#include <algorithm>

BookmarkTable& BookmarkTable::Instance()
{
    static BookmarkTable table;
    return table;
}

unsigned long long BookmarkTable::IdOf(const CDocument* doc)
{
    const auto [it, added] = m_ids.try_emplace(doc, m_nextId);
    if (added)
        ++m_nextId;
    return it->second;
}

CDocument* BookmarkTable::DocumentOf(unsigned long long id) const
{
    for (const auto& [doc, docId] : m_ids) {
        if (docId == id)
            return const_cast<CDocument*>(doc);
    }
    return nullptr;
}

void BookmarkTable::Add(const CDocument* doc, sptr_t handle)
{
    Add(doc, std::vector<sptr_t>{handle});
}

void BookmarkTable::Add(const CDocument* doc, const std::vector<sptr_t>& handles)
{
    if (doc == nullptr || handles.empty())
        return;
    const unsigned long long id = IdOf(doc);
    const auto groupEnd = std::upper_bound(m_entries.begin(), m_entries.end(), id,
                                           [](unsigned long long key, const Entry& entry) { return key < entry.documentId; });
    std::vector<Entry> added;
    added.reserve(handles.size());
    for (const sptr_t handle : handles)
        added.push_back(Entry{id, handle});
    m_entries.insert(groupEnd, added.begin(), added.end());
}

void BookmarkTable::Forget(const CDocument* doc)
{
    const auto it = m_ids.find(doc);
    if (it != m_ids.end())
        std::erase_if(m_entries, [id = it->second](const Entry& entry) { return entry.documentId == id; });
}

void BookmarkTable::DocumentGone(const CDocument* doc)
{
    Forget(doc);
    m_ids.erase(doc);
}

void BookmarkTable::OnNotification(int code, const CDocument* doc, sptr_t handle)
{
    if (code == NotifyBookmarkAdded)
        Add(doc, handle);
    else if (code == NotifyForgetBookmarks)
        Forget(doc);
}

void BookmarkTable::Prune(const std::function<bool(const Entry&)>& gone)
{
    std::erase_if(m_entries, gone);
}
