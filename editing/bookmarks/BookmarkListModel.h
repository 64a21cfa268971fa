// The rows of the bookmark list: one per entry of the bookmark table. Each row keeps its bookmark's line,
// found when the table changes and moved along by edits, and reads its cells from the document's view.
#pragma once

#include "core/document/BookmarkTable.h"

#include <QAbstractTableModel>

#include <functional>

class CDocument;
class CTextEditView;
struct LineShift;

class BookmarkListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnFile, ColumnLine, ColumnText, ColumnCount };
    static constexpr int kMaxTextChars = 260;

    // Finds the line of a marker handle in a view (-1 when it is gone); a search through every line.
    using LineLookup = std::function<sptr_t(CTextEditView& view, sptr_t handle)>;

    // An empty lookup asks Scintilla.
    explicit BookmarkListModel(QObject* parent = nullptr, LineLookup lookup = {});

    // Drops the entries of deleted bookmarks and closed documents, finds every row's line (looking up
    // only those the table does not know), then shows the table again.
    void Refresh();
    // An edit of the document moved lines: its rows follow without a look-up, and the rows from the first
    // to the last whose line moved or was edited are shown again, in one notice.
    void ApplyShift(const CDocument* doc, const LineShift& shift);

    // The document, its first view and the bookmark's line for a row; line -1 when the row's line no
    // longer holds a bookmark.
    struct Place {
        CDocument* doc = nullptr;
        CTextEditView* view = nullptr;
        sptr_t line = -1;
    };
    Place PlaceOf(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        BookmarkTable::Entry entry;
        sptr_t line = -1;
    };

    LineLookup m_lookup;
    // The table as last shown: rows never change between two refreshes, only their lines.
    std::vector<Row> m_rows;
};
