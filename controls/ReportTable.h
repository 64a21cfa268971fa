// A table view set up as a read-only report: whole rows, one selected, no grid, no row numbers.
#pragma once

#include <QHeaderView>
#include <QTableView>

enum class ReportRows { Natural, OneLine };

inline void SetUpReportTable(QTableView& list, ReportRows rows = ReportRows::Natural)
{
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setShowGrid(false);
    list.setWordWrap(false);
    list.verticalHeader()->hide();
    if (rows == ReportRows::OneLine) {
        list.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        list.verticalHeader()->setDefaultSectionSize(list.fontMetrics().height() + 6);
    }
}
