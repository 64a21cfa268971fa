// The explorer file list's rows and how they are drawn.
#include "panels/FileExplorer/ExplorerFileListModel.h"

#include "core/shell/ShellIconCache.h"
#include "panels/FileExplorer/ExplorerIcons.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

// Holds the file list's rows and answers the view's questions about them by row number. Replace
// swaps in a whole listing between the reset calls, so the view never reads a half-changed list.
// Folders fill the first rows, which is why a row's number alone tells its kind. A path is the
// folder prefix plus the stored name; a recursive listing has an empty prefix and whole paths as
// names, so the same lookups serve both.
void ExplorerFileListModel::Replace(QString folder, std::vector<QString> names, int folderCount,
                                    QSet<QString> brokenLinks, QHash<QString, QString> unlisted)
{
    beginResetModel();
    m_folder = std::move(folder);
    m_names = std::move(names);
    // Must follow the move of the names, as Count reads their number; the bound keeps a wrong
    // folder count from reaching past the rows.
    m_folderCount = qBound(0, folderCount, Count());
    m_brokenLinks = std::move(brokenLinks);
    m_unlisted = std::move(unlisted);
    endResetModel();
}

QString ExplorerFileListModel::UnlistedReasonAt(int row) const
{
    if (m_unlisted.isEmpty() || !IsFolderRow(row))
        return {};
    // The key is the stored name, which in a recursive listing is the whole path, not the file
    // name shown.
    return m_unlisted.value(m_names[static_cast<std::size_t>(row)]);
}

bool ExplorerFileListModel::IsBrokenLinkRow(int row) const
{
    return row >= 0 && row < Count() && !m_brokenLinks.isEmpty()
        && m_brokenLinks.contains(m_names[static_cast<std::size_t>(row)]);
}

int ExplorerFileListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows, no row has children.
    return parent.isValid() ? 0 : Count();
}

QString ExplorerFileListModel::PathAt(int row) const
{
    return row >= 0 && row < Count() ? m_folder + m_names[static_cast<std::size_t>(row)] : QString();
}

QString ExplorerFileListModel::GetItemFileName(int row) const
{
    if (row < 0 || row >= Count())
        return {};
    const QString& name = m_names[static_cast<std::size_t>(row)];
    // Without a "/" lastIndexOf gives -1, so the cut starts at 0 and the whole name is returned.
    return name.mid(name.lastIndexOf(u'/') + 1);
}

QVariant ExplorerFileListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= Count())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const QString reason = UnlistedReasonAt(row);
        return reason.isEmpty() ? GetItemFileName(row) : QStringLiteral("%1 (cannot be listed: %2)").arg(GetItemFileName(row), reason);
    }
    case Qt::ToolTipRole:
        if (const QString reason = UnlistedReasonAt(row); !reason.isEmpty())
            return PathAt(row) + QStringLiteral("\nThe folder cannot be listed: ") + reason;
        return IsBrokenLinkRow(row) ? PathAt(row) + QStringLiteral("\nLink (broken)") : PathAt(row);
    case Qt::DecorationRole: {
        // Only visible rows ask. A file's system icon and any overlay are looked up on a worker: until
        // they arrive the row shows without them, and the panel's timer repaints it.
        FileIconItem item(PathAt(row), IsFolderRow(row) ? FileIconItem::Folder : FileIconItem::File, true);
        item.FetchIcon(false, false, false);
        // On a broken link the link overlay takes the place of whatever overlay the lookup gave.
        return ExplorerIcon(item.icon, IsBrokenLinkRow(row) ? kLinkOverlay : item.overlay);
    }
    case Qt::FontRole:
        if (IsBrokenLinkRow(row) || !UnlistedReasonAt(row).isEmpty()) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (GetItemFileName(row).startsWith(u'.'))
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

int ExplorerFileListModel::RowOfPath(const QString& path) const
{
    if (!path.startsWith(m_folder))
        return -1;
    // The rest must equal a stored name in full: with the folder "/a/", the path "/a/b/c" leaves
    // "b/c" and does not match the row "b".
    const QStringView name = QStringView(path).mid(m_folder.size());
    for (std::size_t row = 0; row < m_names.size(); ++row) {
        if (m_names[row] == name)
            return static_cast<int>(row);
    }
    return -1;
}

int ExplorerFileListModel::FindPrefix(const QString& text, int start) const
{
    const int count = Count();
    if (count == 0 || text.isEmpty())
        return -1;
    if (start < 0 || start >= count)
        start = 0;
    for (int step = 0; step < count; ++step) {
        // The start row is tested first and the modulo wraps the search: 5 rows from row 3 are
        // tried as 3, 4, 0, 1, 2.
        const int row = (start + step) % count;
        if (GetItemFileName(row).startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}
