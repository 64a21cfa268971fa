// Every bookmark of every open document as (document id, Scintilla marker handle), grouped by document
// in the order added, with the bookmark's line where it is known. Kept up to date by the bookmark
// notifications, the edits' line shifts and the documents themselves, whether or not the bookmark list
// shows it.
#pragma once

#include "core/types/ScintillaNotification.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

class CDocument;

class BookmarkTable {
public:
    struct Entry {
        unsigned long long documentId = 0;
        sptr_t handle = 0;
        // The line the bookmark was added on or last found on, moved along by the edits since; -1 when
        // unknown. Scintilla finds a handle's line only by searching every line.
        sptr_t line = -1;
    };

    static BookmarkTable& Instance();

    // A document's id: the same for its lifetime, never given to another document.
    unsigned long long IdOf(const CDocument* doc);
    // The open document with the id, or null.
    CDocument* DocumentOf(unsigned long long id) const;

    void Add(const CDocument* doc, sptr_t handle);
    // The handles of many bookmarks added at once, in their order, with their lines.
    void Add(const CDocument* doc, const std::vector<sptr_t>& handles, const std::vector<sptr_t>& lines);
    // The line of the document's bookmark just added with the handle.
    void SetLine(const CDocument* doc, sptr_t handle, sptr_t line);
    // A bookmark was deleted from the line: which of those known there, only a look-up tells.
    void LoseLine(const CDocument* doc, sptr_t line);
    // LoseLine for each of the lines, given in rising order, in one pass over the document's entries.
    void LoseLines(const CDocument* doc, const std::vector<sptr_t>& lines);
    // Drops a document's entries; its id is kept while it lives.
    void Forget(const CDocument* doc);
    // Called as the document goes: its entries and its id go.
    void DocumentGone(const CDocument* doc);
    // The bookmark notifications (added, forget, an edit's line shift); other codes change nothing.
    void OnNotification(int code, const CDocument* doc, sptr_t arg);
    // Gives each entry the line lineOf finds for it, and drops those it finds none for (a deleted
    // bookmark, a closed document).
    void Relocate(const std::function<sptr_t(const Entry&)>& lineOf);

    std::size_t Count() const { return m_entries.size(); }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    // The document's entries.
    std::pair<std::vector<Entry>::iterator, std::vector<Entry>::iterator> GroupOf(const CDocument* doc);

    std::vector<Entry> m_entries;  // grouped by document id, in the order added within a group
    std::map<const CDocument*, unsigned long long> m_ids;
    unsigned long long m_nextId = 1;
};
