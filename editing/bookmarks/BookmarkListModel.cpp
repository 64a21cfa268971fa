// Reading the bookmark list's cells from the documents.
#include "editing/bookmarks/BookmarkListModel.h"

#include "core/document/Document.h"
#include "core/textview/TextEditView.h"

#include <QFileIconProvider>
#include <QFileInfo>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

BookmarkListModel::Place Locate(const BookmarkTable::Entry& entry)
{
    BookmarkListModel::Place place;
    place.doc = BookmarkTable::Instance().DocumentOf(entry.documentId);
    if (place.doc == nullptr || place.doc->IsHexMode())
        return place;
    place.view = dynamic_cast<CTextEditView*>(place.doc->GetTextView(0));
    if (place.view != nullptr)
        place.line = place.view->SendEditor(Sci::SCI_MARKERLINEFROMHANDLE, static_cast<uptr_t>(entry.handle));
    return place;
}

} // namespace

BookmarkListModel::BookmarkListModel(QObject* parent) : QAbstractTableModel(parent)
{
    Refresh();
}

void BookmarkListModel::Refresh()
{
    BookmarkTable::Instance().Prune([](const BookmarkTable::Entry& entry) { return Locate(entry).line < 0; });
    const std::vector<BookmarkTable::Entry>& entries = BookmarkTable::Instance().Entries();
    const bool sameRows = std::equal(entries.begin(), entries.end(), m_rows.begin(), m_rows.end(),
                                     [](const BookmarkTable::Entry& a, const BookmarkTable::Entry& b) {
                                         return a.documentId == b.documentId && a.handle == b.handle;
                                     });
    // An edit moves lines but keeps the rows: the list keeps its selection and only reads them again.
    if (sameRows) {
        if (!m_rows.empty())
            emit dataChanged(index(0, 0), index(static_cast<int>(m_rows.size()) - 1, ColumnCount - 1));
        return;
    }
    beginResetModel();
    m_rows = entries;
    endResetModel();
}

BookmarkListModel::Place BookmarkListModel::PlaceOf(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return {};
    return Locate(m_rows[static_cast<std::size_t>(row)]);
}

int BookmarkListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int BookmarkListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BookmarkListModel::data(const QModelIndex& index, int role) const
{
    // A row whose bookmark went since the last refresh shows nothing until the next one.
    const Place place = PlaceOf(index.row());
    if (place.line < 0)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case ColumnFile: return place.doc->GetFileName();
        case ColumnLine: return QString::number(place.line + 1);
        case ColumnText: return place.view->GetLineText(place.line, true).left(kMaxTextChars);
        default: return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == ColumnFile) {
        static const QFileIconProvider icons;
        return icons.icon(QFileInfo(place.doc->GetPathName()));
    }
    return {};
}

QVariant BookmarkListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kTitles[ColumnCount] = {"File", "Line", "Text"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kTitles[section]) : QVariant();
}
