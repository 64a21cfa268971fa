// The exit dialog's list of modified documents: a check box, the short and the full name per row.
#pragma once

#include <QTreeWidget>

#include <vector>

class CDocument;

class CUnsavedFilesList : public QTreeWidget {
    Q_OBJECT
public:
    explicit CUnsavedFilesList(QWidget* parent = nullptr);

    // Inserts a row at the top with that first-column text; returns its index (0).
    int AddRow(const QString& text);
    // A row per modified document, each on top of the earlier ones, checked; the row keeps its document.
    void FillModifiedDocuments(const std::vector<CDocument*>& docs);
    void SetupColumns();
    void SetItemText(int row, int column, const QString& text);
    void SetCheck(int row, bool checked);
    void SetAllChecks(bool checked);
    // The documents of the checked rows, from the top.
    std::vector<CDocument*> CheckedDocuments() const;
    CDocument* DocumentAt(int row) const;
    // The rows of these documents (only these are reached) name them as they are now: a file renamed on
    // its site while the list was shown is named otherwise.
    bool RowsNameTheirFiles(const std::vector<CDocument*>& docs) const;
};
