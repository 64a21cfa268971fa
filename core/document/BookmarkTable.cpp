// The process-wide bookmark table.
#include "core/document/BookmarkTable.h"

#include "core/ids/NotificationCodes.h"
#include "core/types/LineShift.h"

#include <algorithm>

// Keeps the bookmarks of all documents in one vector sorted by document id, so that a document's
// entries form a block a binary search can find. Ids rise in order of first use, and new entries
// go to the end of their block, which keeps both the sorting and the order of adding.
// Notifications add entries, drop them or shift their lines. A line of -1 marks an entry whose
// place is unknown until SetLine or Relocate supplies it.
BookmarkTable& BookmarkTable::Instance()
{
    static BookmarkTable table;
    return table;
}

unsigned long long BookmarkTable::IdOf(const CDocument* doc)
{
    // The counter moves on just when the document is new, and it never goes back: after ids 1, 2
    // and 3, the next is 4 even if document 2 has gone.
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

std::pair<std::vector<BookmarkTable::Entry>::iterator, std::vector<BookmarkTable::Entry>::iterator>
BookmarkTable::GroupOf(const CDocument* doc)
{
    // A document without an id gets an empty range, so the callers' loops do nothing.
    const auto it = m_ids.find(doc);
    if (it == m_ids.end())
        return {m_entries.end(), m_entries.end()};
    // Both searches need the entries sorted by id. With ids 1, 1, 3, 3, 5, document 3 gets
    // positions 2 up to, but not including, 4.
    const auto byId = [](const Entry& entry, unsigned long long id) { return entry.documentId < id; };
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), it->second, byId);
    const auto last = std::upper_bound(first, m_entries.end(), it->second,
                                       [](unsigned long long id, const Entry& entry) { return id < entry.documentId; });
    return {first, last};
}

void BookmarkTable::Add(const CDocument* doc, sptr_t handle)
{
    Add(doc, std::vector<sptr_t>{handle}, std::vector<sptr_t>{-1});
}

void BookmarkTable::Add(const CDocument* doc, const std::vector<sptr_t>& handles, const std::vector<sptr_t>& lines)
{
    if (doc == nullptr || handles.empty())
        return;
    const unsigned long long id = IdOf(doc);
    const auto groupEnd = GroupOf(doc).second;
    std::vector<Entry> added;
    added.reserve(handles.size());
    // A list of lines shorter than the handles leaves the remaining entries at -1.
    for (std::size_t i = 0; i < handles.size(); ++i)
        added.push_back(Entry{id, handles[i], i < lines.size() ? lines[i] : -1});
    m_entries.insert(groupEnd, added.begin(), added.end());
}

void BookmarkTable::SetLine(const CDocument* doc, sptr_t handle, sptr_t line)
{
    // The newest entry of the group is the one just added.
    const auto [first, last] = GroupOf(doc);
    // The iterator steps back before it is read, because last points past the group.
    for (auto it = last; it != first;) {
        if ((--it)->handle == handle) {
            it->line = line;
            return;
        }
    }
}

void BookmarkTable::LoseLine(const CDocument* doc, sptr_t line)
{
    const auto [first, last] = GroupOf(doc);
    for (auto it = first; it != last; ++it) {
        // The entry stays in the table with its line unknown; Relocate decides later whether its
        // bookmark still exists.
        if (it->line == line)
            it->line = -1;
    }
}

void BookmarkTable::LoseLines(const CDocument* doc, const std::vector<sptr_t>& lines)
{
    if (lines.empty())
        return;
    const auto [first, last] = GroupOf(doc);
    for (auto it = first; it != last; ++it) {
        // The binary search is why the lines must be in rising order: given 3, 7 and 9, an entry
        // on 7 becomes unknown and one on 8 is kept.
        if (std::binary_search(lines.begin(), lines.end(), it->line))
            it->line = -1;
    }
}

void BookmarkTable::Forget(const CDocument* doc)
{
    const auto it = m_ids.find(doc);
    if (it != m_ids.end())
        std::erase_if(m_entries, [id = it->second](const Entry& entry) { return entry.documentId == id; });
}

void BookmarkTable::DocumentGone(const CDocument* doc)
{
    // Forget finds the entries through the id, so the id must go last. It has to go, because a
    // later document could get the same address and would inherit it.
    Forget(doc);
    m_ids.erase(doc);
}

void BookmarkTable::OnNotification(int code, const CDocument* doc, sptr_t arg)
{
    // The code decides what arg holds: a marker handle for an added bookmark, the address of a
    // LineShift for an edit.
    if (code == NotifyBookmarkAdded) {
        Add(doc, arg);
    } else if (code == NotifyForgetBookmarks) {
        Forget(doc);
    } else if (code == NotifyBookmarksChanged && arg != 0) {
        // Every view of the document reports the edit: the first view's report moves the lines.
        const LineShift& shift = *reinterpret_cast<const LineShift*>(arg);
        if (shift.linesAdded == 0 || !shift.firstView)
            return;
        const auto [first, last] = GroupOf(doc);
        for (auto it = first; it != last; ++it) {
            // An unknown line must stay -1; shifting it could turn it into a line that looks real.
            if (it->line >= 0)
                it->line = shift.Apply(it->line);
        }
    }
}

void BookmarkTable::Relocate(const std::function<sptr_t(const Entry&)>& lineOf)
{
    // Lines are filled in first and entries removed afterwards, so the loop runs over an unchanged
    // vector; the removal keeps the order and with it the grouping.
    for (Entry& entry : m_entries)
        entry.line = lineOf(entry);
    std::erase_if(m_entries, [](const Entry& entry) { return entry.line < 0; });
}
