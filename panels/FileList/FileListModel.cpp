// The File List's rows.
#include "panels/FileList/FileListModel.h"

#include "core/document/Document.h"
#include "core/shell/ShellIconCache.h"

#include <algorithm>

namespace {

// Turns the open documents into the filtered, sorted rows that the list view shows. Refresh works
// out each row's texts once, and data, DocumentAt and RowOf read the stored entries. A new filter
// or a renamed document therefore shows only after the next Refresh, and the entries hold plain
// document pointers that last until then.
QString ListedFileName(const QString& entry)
{
    return entry.mid(entry.lastIndexOf(u'/') + 1);
}

} // namespace

void FileListModel::Refresh(const std::vector<CDocument*>& documents)
{
    beginResetModel();
    m_entries.clear();
    for (CDocument* doc : documents) {
        const QString text = doc->IsUntitled() ? doc->GetFileName() : doc->GetPathName();
        // Two sites' files of one name are told apart by their sites.
        const bool remote = !doc->IsUntitled() && !doc->Location().IsLocal();
        // A document detached from its file no longer goes by the path it left.
        const bool detached = doc->IsDetachedFromFile();
        // A local "/src/main.cpp" is shown as "main.cpp" with the full path as its tip; a name
        // without a slash stays whole, since lastIndexOf gives -1 and mid starts at 0.
        Entry entry{doc, text, remote || detached ? doc->ShownTabName() : ListedFileName(text),
                    remote || detached ? doc->ShownTitle() : text};
        // The filter is matched against the row's text, not the path: "src" does not find
        // "/src/main.cpp".
        if (m_filter.isEmpty() || entry.shown.contains(m_filter, Qt::CaseInsensitive))
            m_entries.push_back(std::move(entry));
    }
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.shown.compare(b.shown, Qt::CaseInsensitive) < 0;
    });
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which is a row, has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Entry& entry = m_entries[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return entry.shown;
    case Qt::ToolTipRole:
        return entry.tip;
    case Qt::DecorationRole: {
        // By the name's extension only: no disk access while painting.
        FileIconItem item(entry.text, FileIconItem::File, false);
        item.FetchIcon(false, false, true);
        // A negative icon index falls back to the first image.
        return GetSystemImageList().Icon(qMax(0, item.icon));
    }
    default:
        return {};
    }
}

CDocument* FileListModel::DocumentAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_entries[static_cast<std::size_t>(row)].doc : nullptr;
}

int FileListModel::RowOf(const CDocument* doc) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [doc](const Entry& e) { return e.doc == doc; });
    return found == m_entries.end() ? -1 : static_cast<int>(found - m_entries.begin());
}
