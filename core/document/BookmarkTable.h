// Every bookmark of every open document as (document id, Scintilla marker handle), grouped by document
// in the order added. Kept up to date by the bookmark notifications and by the documents themselves,
// whether or not the bookmark list shows it.
#pragma once

#include "core/types/ScintillaNotification.h"

#include <functional>
#include <map>
#include <vector>

class CDocument;

class BookmarkTable {
public:
    struct Entry {
        unsigned long long documentId = 0;
        sptr_t handle = 0;
    };

    static BookmarkTable& Instance();

    // A document's id: the same for its lifetime, never given to another document.
    unsigned long long IdOf(const CDocument* doc);
    // The open document with the id, or null.
    CDocument* DocumentOf(unsigned long long id) const;

    void Add(const CDocument* doc, sptr_t handle);
    // The handles of many bookmarks added at once, in their order.
    void Add(const CDocument* doc, const std::vector<sptr_t>& handles);
    // Drops a document's entries; its id is kept while it lives.
    void Forget(const CDocument* doc);
    // Called as the document goes: its entries and its id go.
    void DocumentGone(const CDocument* doc);
    // The bookmark notifications (added, forget); other codes change nothing.
    void OnNotification(int code, const CDocument* doc, sptr_t handle);
    // Drops the entries for which gone is true (a deleted bookmark, a closed document).
    void Prune(const std::function<bool(const Entry&)>& gone);

    std::size_t Count() const { return m_entries.size(); }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;  // grouped by document id, in the order added within a group
    std::map<const CDocument*, unsigned long long> m_ids;
    unsigned long long m_nextId = 1;
};
