// HTML table sizes: a choice inserts a table skeleton of that many rows and columns.
#pragma once

#include "controls/GridPopup.h"

class CTextEditView;

class CTablePopup : public CGridPopup {
    Q_OBJECT
public:
    CTablePopup(CTextEditView* view, const QString& customText);

    void InitGrid() override;
    void SetHotCell(int cell) override;
    void DrawCell(QPainter& painter, int cell) override;
    void EndSelection(int code) override;

    // What the bottom cell reads: "Cancel" while no grid cell is hot, else "<rows> X <columns> Table".
    QString SizeText() const;
    // The table text with the line end, and how far into it the caret goes (inside the first cell).
    static QString TableText(int rows, int columns, const QString& eol);
    static int FirstCellOffset(const QString& eol);

private:
    CTextEditView* m_view;
};
