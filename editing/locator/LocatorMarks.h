// The strip rows of a view's bookmarks and change marks, found again only after marks or lines changed.
#pragma once

#include "core/types/ScintillaNotification.h"
#include "editing/locator/LocatorGeometry.h"

#include <QMetaObject>
#include <QPointer>

#include <array>
#include <vector>

class CTextEditView;

class LocatorMarks {
public:
    enum Lane { Bookmarks, ChangesSaved, ChangesUnsaved, LaneCount };
    using Rows = std::vector<LocatorGeometry::Span>;

    LocatorMarks() = default;
    ~LocatorMarks();
    LocatorMarks(const LocatorMarks&) = delete;
    LocatorMarks& operator=(const LocatorMarks&) = delete;

    // The rows of each lane for the view on a strip of that height, one per pixel row at most. Every line
    // is read only when a mark changed, lines came or went, or the document, view or height is another.
    const std::array<Rows, LaneCount>& RowsOf(CTextEditView* view, int height);
    // Counts the times the rows changed: equal counts mean equal rows.
    unsigned Generation() const { return m_generation; }

private:
    void Watch(CTextEditView* view);
    void OnModified(CTextEditView* view, int position, int type, int length, int linesAdded);
    void Find(CTextEditView* view, int height);

    QPointer<CTextEditView> m_view;
    QMetaObject::Connection m_watch;
    sptr_t m_document = 0;
    sptr_t m_lines = -1;
    int m_height = -1;
    bool m_stale = true;
    unsigned m_generation = 0;
    std::array<Rows, LaneCount> m_rows;
};
