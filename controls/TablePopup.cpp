// The table-size popup.
#include "controls/TablePopup.h"

#include "core/textview/TextEditView.h"
#include "core/util/Log.h"

#include <QPainter>

namespace {
// The table popup stops growing at this many rows and columns.
constexpr int kTableGridLimit = 40;
} // namespace

CTablePopup::CTablePopup(CTextEditView* view, const QString& customText)
    : CGridPopup(view, QString(), customText), m_view(view)
{
}

void CTablePopup::InitGrid()
{
    CGridPopup::InitGrid();
    // Starts as 6 by 6. SetHotCell adds a row and a column together, so the grid stays square and
    // testing the columns alone against the limit is enough.
    SetGrid(36, 6);
    m_margin = 2;
}

QString CTablePopup::SizeText() const
{
    if (m_hot < 0 || m_hot >= m_count)
        return QStringLiteral("Cancel");
    // Rows and columns count from 0 and are shown from 1: cell 8 in a grid 6 wide is row 1, column
    // 2, and reads "2 X 3 Table".
    return QStringLiteral("%1 X %2 Table").arg(CellRow(m_hot) + 1).arg(CellColumn(m_hot) + 1);
}

void CTablePopup::SetHotCell(int cell)
{
    // Read before the grid grows, because the same index means another place once the rows are
    // wider.
    const int row = CellRow(cell);
    const int column = CellColumn(cell);
    if (row >= 0 && column >= 0 && (column + 1 == m_columns || row + 1 == m_rows) && m_columns < kTableGridLimit) {
        // The grid grows by a row and a column; the cell keeps its row and column in the wider grid.
        ++m_columns;
        ++m_rows;
        m_count = m_columns * m_rows;
        // Cell 35 of the 6 by 6 grid is row 5, column 5; in the 7 by 7 grid it becomes 5 * 7 + 5 =
        // 40.
        cell = row * m_columns + column;
        SetWindowSize();
    }
    if (cell == m_hot)
        return;
    LogW(0, "m_nCurrentSel = %d, nIndex = %d", m_hot, cell);
    CGridPopup::SetHotCell(cell);
    // Everything is repainted, since a move can recolour a whole block of cells and changes the
    // size text too.
    update();
}

void CTablePopup::DrawCell(QPainter& painter, int cell)
{
    QRect rect;
    if (!GetCellRect(cell, rect))
        return;
    if (cell == kTopCell)
        return;
    if (cell == kBottomCell) {
        const QRect face = rect.adjusted(0, 2 * m_margin, 0, 0);
        painter.fillRect(face, Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, SizeText());
        return;
    }
    const QRect outline = rect.adjusted(1, 1, -1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel pen draws the right and bottom edges just outside the given rectangle, hence the
    // shrinking by one.
    painter.drawRect(outline.adjusted(0, 0, -1, -1));
    // The block runs from the top left cell to the hot one, the size that would be inserted.
    const bool inBlock = m_hot >= 0 && CellRow(cell) <= CellRow(m_hot) && CellColumn(cell) <= CellColumn(m_hot);
    painter.fillRect(outline.adjusted(1, 1, -1, -1), inBlock ? palette().color(QPalette::Highlight) : QColor(Qt::white));
}

QString CTablePopup::TableText(int rows, int columns, const QString& eol)
{
    QString text = QStringLiteral("<table>") + eol;
    for (int row = 0; row < rows; ++row) {
        text += QStringLiteral("<tr>") + eol;
        for (int column = 0; column < columns; ++column)
            text += QStringLiteral("\t<td></td>") + eol;
        text += QStringLiteral("</tr>") + eol;
    }
    return text + QStringLiteral("</table>");
}

// Has to match the opening that TableText writes, up to the inside of the first cell: 18
// characters with a one-character line end, 20 with two.
int CTablePopup::FirstCellOffset(const QString& eol)
{
    return static_cast<int>((QStringLiteral("<table>") + eol + QStringLiteral("<tr>") + eol + QStringLiteral("\t<td>")).size());
}

void CTablePopup::EndSelection(int code)
{
    if (code == kSelectionOk && m_hot >= 0 && m_hot < m_count && m_view != nullptr) {
        const QString eol = m_view->GetEolString();
        // The text replaces the selection, so it starts where the selection starts.
        const sptr_t start = m_view->Calls().SelectionStart();
        ReplaceViewSelection(m_view, TableText(CellRow(m_hot) + 1, CellColumn(m_hot) + 1, eol));
        // Puts the caret between the first cell's tags, ready for typing.
        m_view->GotoPos(start + FirstCellOffset(eol));
    } else {
        code = kSelectionCancel;
    }
    CGridPopup::EndSelection(code);
}
