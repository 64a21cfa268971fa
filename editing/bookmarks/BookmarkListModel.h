// The rows of the bookmark list: one per entry of the bookmark table, each cell read from the
// document's view when asked, so rows follow edits.
#pragma once

#include "core/document/BookmarkTable.h"

#include <QAbstractTableModel>

class CDocument;
class CTextEditView;

class BookmarkListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnFile, ColumnLine, ColumnText, ColumnCount };
    static constexpr int kMaxTextChars = 260;

    explicit BookmarkListModel(QObject* parent = nullptr);

    // Drops the entries of deleted bookmarks and closed documents, then shows the table again.
    void Refresh();

    // The document, its first view and the bookmark's line for a row; line -1 when it is gone.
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
    // The table as last shown: rows never change between two refreshes.
    std::vector<BookmarkTable::Entry> m_rows;
};
