// Reading the bookmark list's cells from the documents.
#include "editing/bookmarks/BookmarkListModel.h"

#include "core/document/Document.h"
#include "core/shell/ShellIconCache.h"
#include "core/textview/TextEditView.h"
#include "core/types/LineShift.h"
#include "platform/FileNameBytes.h"


#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

// The first view of a text document, or null.
CTextEditView* TextViewOf(const CDocument* doc)
{
    return doc != nullptr && !doc->IsHexMode() ? dynamic_cast<CTextEditView*>(doc->GetTextView(0)) : nullptr;
}

} // namespace

BookmarkListModel::BookmarkListModel(QObject* parent, LineLookup lookup)
    : QAbstractTableModel(parent), m_lookup(std::move(lookup))
{
    if (!m_lookup) {
        m_lookup = [](CTextEditView& view, sptr_t handle) {
            return view.Calls().MarkerLineFromHandle(handle);
        };
    }
    Refresh();
}

void BookmarkListModel::Refresh()
{
    BookmarkTable& table = BookmarkTable::Instance();
    // The table's lines follow every edit as the markers do: a known line holds its bookmark, or the
    // bookmark was deleted. Only unknown lines are looked up, each a search through every line.
    unsigned long long lastId = 0;
    CTextEditView* view = nullptr;
    // Known lines that hold no bookmark, and how many bookmarks each document's rows keep.
    std::set<std::pair<unsigned long long, sptr_t>> doubtful;
    std::map<unsigned long long, int> kept;
    table.Relocate([&](const BookmarkTable::Entry& entry) -> sptr_t {
        if (entry.documentId != lastId) {
            lastId = entry.documentId;
            view = TextViewOf(table.DocumentOf(entry.documentId));
        }
        if (view == nullptr)
            return -1;
        if (entry.line >= 0 && !view->HasMarker(entry.line, TextViewIds::MarkerBookmark)) {
            doubtful.insert({entry.documentId, entry.handle});
            return entry.line;
        }
        const sptr_t line = entry.line >= 0 ? entry.line : m_lookup(*view, entry.handle);
        if (line >= 0)
            ++kept[entry.documentId];
        return line;
    });
    // Such a bookmark was deleted, unless its document holds more bookmarks than the rows kept: then an
    // edit's report moved a line wrongly (a redo can report a removal of lines as none), and only its
    // handle tells where it is.
    if (!doubtful.empty()) {
        table.Relocate([&](const BookmarkTable::Entry& entry) -> sptr_t {
            if (!doubtful.contains({entry.documentId, entry.handle}))
                return entry.line;
            const CDocument* doc = table.DocumentOf(entry.documentId);
            CTextEditView* shown = TextViewOf(doc);
            if (shown == nullptr || kept[entry.documentId] >= doc->GetBookmarkCount())
                return -1;
            const sptr_t line = m_lookup(*shown, entry.handle);
            if (line >= 0)
                ++kept[entry.documentId];
            return line;
        });
    }
    std::vector<Row> rows;
    rows.reserve(table.Count());
    for (const BookmarkTable::Entry& entry : table.Entries())
        rows.push_back({entry, entry.line});
    const bool sameRows = std::equal(rows.begin(), rows.end(), m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
        return a.entry.documentId == b.entry.documentId && a.entry.handle == b.entry.handle;
    });
    // The same bookmarks: the list keeps its selection and only reads the rows again.
    if (sameRows) {
        m_rows = std::move(rows);
        if (!m_rows.empty())
            emit dataChanged(index(0, 0), index(static_cast<int>(m_rows.size()) - 1, ColumnCount - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void BookmarkListModel::ApplyShift(const CDocument* doc, const LineShift& shift)
{
    // Every view of the document reports the edit; the rows follow the first view's report only.
    if (doc == nullptr || shift.view == nullptr || TextViewOf(doc) != shift.view)
        return;
    const unsigned long long id = BookmarkTable::Instance().IdOf(doc);
    const sptr_t lastEdited = shift.line + std::max<sptr_t>(shift.linesAdded, 0);
    // One notice for the rows from the first to the last that changed: the list repaints what it shows.
    int first = -1;
    int last = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        if (row.entry.documentId != id)
            continue;
        const sptr_t line = shift.Apply(row.line);
        const bool edited = line >= shift.line && line <= lastEdited;
        if (line == row.line && !edited)
            continue;
        row.line = line;
        last = static_cast<int>(i);
        first = first < 0 ? last : first;
    }
    if (first >= 0)
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}

BookmarkListModel::Place BookmarkListModel::PlaceOf(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return {};
    const Row& shown = m_rows[static_cast<std::size_t>(row)];
    Place place;
    place.doc = BookmarkTable::Instance().DocumentOf(shown.entry.documentId);
    place.view = TextViewOf(place.doc);
    // A row whose bookmark went since the last refresh shows nothing until the next one.
    if (place.view != nullptr && place.view->HasMarker(shown.line, TextViewIds::MarkerBookmark))
        place.line = shown.line;
    return place;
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
    const Place place = PlaceOf(index.row());
    if (place.line < 0)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case ColumnFile: return ShownFileName(place.doc->GetFileName());
        // The file's line and text: a text broken for reading shows its long lines in pieces.
        case ColumnLine: return QString::number(place.view->FileLineOf(place.line) + 1);
        case ColumnText: return place.view->FileLineTextFrom(place.line, kMaxTextChars);
        default: return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == ColumnFile) {
        // The icon of the file's type, as its tab shows it; by the name alone, so painting reads no disk.
        const QString path = place.doc->GetPathName();
        FileIconItem item(path.isEmpty() ? place.doc->GetFileName() : path, FileIconItem::File, false);
        item.FetchIcon(false, false, true);
        return GetSystemImageList().Icon(std::max(0, item.icon));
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
