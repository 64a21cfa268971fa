// The File List's rows: the open documents whose file names contain the filter, sorted by file name (equal
// names in the order they were opened). Each row holds its document, so an untitled one is activated as
// surely as a saved one.
#pragma once

#include <QAbstractListModel>
#include <vector>

class CDocument;

class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Entry {
        CDocument* doc;
        QString text;  // the full path, or an untitled document's name
        QString shown; // the row's text: the file name, with its site for a remote file
        QString tip;   // the full path, or the remote file and its site
    };

    using QAbstractListModel::QAbstractListModel;

    // Rebuilds the rows from the documents in their order.
    void Refresh(const std::vector<CDocument*>& documents);
    void SetFilter(const QString& filter) { m_filter = filter; }
    const QString& Filter() const { return m_filter; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The row's document; null outside the list.
    CDocument* DocumentAt(int row) const;
    // The document's row, or -1.
    int RowOf(const CDocument* doc) const;
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    QString m_filter;
    std::vector<Entry> m_entries;
};
