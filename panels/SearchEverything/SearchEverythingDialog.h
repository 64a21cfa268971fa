// Search Everything: a borderless pop-up whose box finds open and project files, symbols and tools as the
// user types, in one list grouped by kind; Enter or a click opens the row.
#pragma once

#include "panels/SearchEverything/SearchEverythingRows.h"

#include <QAbstractListModel>
#include <QDialog>

class QLineEdit;
class QListView;

// The grouped rows: a caption row before each group that has rows.
class SearchEverythingModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void SetRows(std::vector<SearchRow> rows);
    // The search row shown at a list row; null for a caption or a count of unlisted matches.
    const SearchRow* RowAt(int row) const;
    // The first list row after the given one that is a search row, wrapping to the first; -1 when none.
    int NextRow(int after) const;

private:
    std::vector<SearchRow> m_rows;
    std::vector<int> m_display; // per list row: the index in m_rows, or -1 - group for a caption
};

class CSearchEverythingDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 263;
    static constexpr int kFilterId = 1317;
    static constexpr int kListId = 1499;

    explicit CSearchEverythingDialog(QWidget* parent = nullptr);

    // Where the rows come from; by default the open documents, the loaded project and the settings' tools.
    std::function<SearchSources()> sources;

    // Lists what matches the box's text; the pop-up shows the list only when something matched.
    void Refill();
    void ShowList(bool withList);
    void accept() override;

    QLineEdit* FilterBox() const { return m_filter; }
    QListView* List() const { return m_list; }
    SearchEverythingModel& Model() { return *m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Typing goes to the box from the first key.
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_filter;
    QListView* m_list;
    SearchEverythingModel* m_model;
    SearchRowCollector m_collector;
};

// The sources of a run of the program: open documents, the project's files and tags, the active document's
// tags and the settings' external tools.
SearchSources ProgramSearchSources();
