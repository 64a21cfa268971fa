// Finding the locator's mark rows in one pass over the lines and keeping them until the marks change.
#include "editing/locator/LocatorMarks.h"

#include "core/textview/TextEditView.h"

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

// Turns a view's markers into strip rows, one list for each lane, and caches them. RowsOf is the
// entry: it moves the subscription when the view differs, then calls Find if the cache no longer
// fits. Between calls OnModified only raises m_stale, so a burst of edits costs one scan at the
// next RowsOf. The array's order must follow the Lane enum, since the index here is also the index
// into m_rows.
constexpr std::array<int, LocatorMarks::LaneCount> kLaneMarker{
    TextViewIds::MarkerBookmark, TextViewIds::MarkerChangeSaved, TextViewIds::MarkerChangeUnsaved};

} // namespace

LocatorMarks::~LocatorMarks()
{
    // The connected lambda holds this object's address, and the view may outlive it.
    QObject::disconnect(m_watch);
}

void LocatorMarks::Watch(CTextEditView* view)
{
    QObject::disconnect(m_watch);
    m_view = view;
    m_stale = true;
    if (view == nullptr)
        return;
    // Typing in quiet mode brings only the notices before each change; they tell the same.
    m_watch = QObject::connect(view, &QsciScintillaBase::SCN_MODIFIED, view,
                               [this, view](int position, int type, const char*, int length, int linesAdded, int,
                                            int, int, int, int) { OnModified(view, position, type, length, linesAdded); });
}

void LocatorMarks::OnModified(CTextEditView* view, int position, int type, int length, int linesAdded)
{
    // Nothing more to learn until the next Find, so the line lookups below are spared.
    if (m_stale)
        return;
    if ((type & Sci::SC_MOD_CHANGEMARKER) != 0 || linesAdded != 0) {
        m_stale = true;
        return;
    }
    // A deletion across lines merges their marks into its first line, even when an insertion of as many
    // lines follows it.
    if ((type & Sci::SC_MOD_BEFOREDELETE) != 0 && length > 0 &&
        view->Calls().LineFromPosition(position) != view->Calls().LineFromPosition(position + length))
        m_stale = true;
}

const std::array<LocatorMarks::Rows, LocatorMarks::LaneCount>& LocatorMarks::RowsOf(CTextEditView* view, int height)
{
    // m_view turns null when its view is destroyed, so a new view at the same address still counts
    // as different.
    if (view != m_view)
        Watch(view);
    if (view == nullptr) {
        for (Rows& rows : m_rows)
            rows.clear();
        return m_rows;
    }
    const sptr_t document = view->Calls().DocPointer();
    const sptr_t lines = view->GetLineCount();
    if (m_stale || document != m_document || lines != m_lines || height != m_height)
        Find(view, height);
    return m_rows;
}

void LocatorMarks::Find(CTextEditView* view, int height)
{
    m_document = view->Calls().DocPointer();
    m_lines = view->GetLineCount();
    m_height = height;
    m_stale = false;
    std::array<Rows, LaneCount> previous;
    // Leaves m_rows empty for the scan and keeps the old rows to compare at the end.
    previous.swap(m_rows);
    sptr_t mask = 0;
    for (const int marker : kLaneMarker)
        mask |= sptr_t{1} << marker;
    const long long count = std::max<long long>(m_lines, 1);
    for (sptr_t line = view->Calls().MarkerNext(0, mask); line >= 0; line = view->Calls().MarkerNext(line + 1, mask)) {
        const unsigned marks = view->Calls().MarkerGet(line);
        const LocatorGeometry::Span row = LocatorGeometry::MarkedLine(line, count, height);
        for (size_t lane = 0; lane < kLaneMarker.size(); ++lane) {
            Rows& rows = m_rows[lane];
            // Lines come in ascending order, so comparing with the last row is enough: of 1000
            // lines on 500 pixels, 500 and 501 both fall on row 250 and give one entry.
            if ((marks & (1U << kLaneMarker[lane])) != 0 && (rows.empty() || rows.back().top != row.top))
                rows.push_back(row);
        }
    }
    if (m_rows != previous)
        ++m_generation;
}
