// The rows of the explorer's file list: one file or folder per row, the folders first. The list is replaced
// whole on the UI thread by a finished listing; every row index is checked against the list's own size.
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <vector>

class ExplorerFileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Takes over a finished listing: rows are the folder followed by each name (a recursive listing gives
    // whole paths and no folder); the first folderCount rows are folders. The names in brokenLinks are
    // links that lead nowhere: they show in italics, with the link overlay and a tip that says so. The folders
    // in unlisted (name to the system's reason) could not be listed: they show in italics with the reason.
    void Replace(QString folder, std::vector<QString> names, int folderCount, QSet<QString> brokenLinks = {},
                 QHash<QString, QString> unlisted = {});
    void Clear() { Replace({}, {}, 0); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The listed folder with its trailing "/"; empty for a recursive listing.
    const QString& Folder() const { return m_folder; }
    int Count() const { return static_cast<int>(m_names.size()); }
    int FolderCount() const { return m_folderCount; }
    // The row's path; empty outside the list.
    QString PathAt(int row) const;
    bool IsBrokenLinkRow(int row) const;
    // The system's reason why the row's folder could not be listed; empty for other rows.
    QString UnlistedReasonAt(int row) const;
    bool IsFolderRow(int row) const { return row >= 0 && row < m_folderCount && row < Count(); }
    // The file-name part of the row's path.
    QString GetItemFileName(int row) const;
    // The first row with exactly this path (case counts); -1 when none.
    int RowOfPath(const QString& path) const;
    // Type-ahead: from the start row on, wrapping, the first row whose name starts with the text in any case.
    int FindPrefix(const QString& text, int start) const;

private:
    QString m_folder;
    std::vector<QString> m_names;
    int m_folderCount = 0;
    QSet<QString> m_brokenLinks;
    QHash<QString, QString> m_unlisted;
};
