// The grid popup base.
#include "controls/GridPopup.h"

#include "core/textview/TextEditView.h"
#include "core/util/Log.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

// Runs a pop-up grid picker from layout to result and leaves the drawing of cells to subclasses.
// Create lets InitGrid set counts and sizes, works out the window and the special cells'
// rectangles, then shows the popup. Painting and hit testing share that geometry, while arrow keys
// work on cell numbers; mouse and keyboard both move m_hot through SetHotCell. EndSelection emits
// the code and closes, and m_ended keeps the resulting hide from reporting a cancel too. Closing
// deletes the object, so it must be created with new.
CGridPopup::CGridPopup(QWidget* owner, const QString& defaultText, const QString& customText)
    : QWidget(owner, Qt::Popup), m_defaultText(defaultText), m_customText(customText), m_owner(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

// Called from Create and not from the constructor, so that a subclass's override takes effect.
void CGridPopup::InitGrid()
{
    m_count = 300;
    m_columns = 10;
    m_rows = m_count / m_columns;
    m_cellSize = 18;
    m_margin = 2;
    m_hot = -1;
    m_prevHot = 0;
    // A cell holds both margins plus at least 7 pixels: with a margin of 2 that is 11, so 18
    // stays.
    m_cellSize = std::max(m_cellSize, 2 * m_margin + 7);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

// The column count must not be zero. Rows are rounded down here; SetWindowSize counts a partly
// filled last row as well.
void CGridPopup::SetGrid(int count, int columns)
{
    m_count = count;
    m_columns = columns;
    m_rows = count / columns;
}

bool CGridPopup::Create(const QPoint& screenPos)
{
    InitGrid();
    // The move comes first because SetWindowSize starts from pos() and may then shift the window
    // to fit the screen.
    move(screenPos);
    SetWindowSize();
    show();
    setFocus();
    return true;
}

bool CGridPopup::CreateBelow(QWidget* button)
{
    // bottomLeft() is still inside the button, so one pixel more puts the popup directly under it.
    return Create(button->mapToGlobal(button->rect().bottomLeft() + QPoint(0, 1)));
}

// Grid first, then the top cell, then the bottom one, each adding to the height. 300 cells in 10
// columns of 18 pixels with a margin of 2 give 184 by 544; a text 16 pixels high makes each
// special cell 24 high, so both together give 592.
void CGridPopup::SetWindowSize()
{
    QSize textBox;
    if (HasTopCell() || HasBottomCell()) {
        const QFontMetrics metrics(font());
        const QSize top = metrics.size(Qt::TextSingleLine, m_defaultText);
        const QSize bottom = metrics.size(Qt::TextSingleLine, m_customText);
        textBox = QSize(std::max(top.width(), bottom.width()) + 2 * m_margin,
                        std::max(top.height(), bottom.height()) + 3 * m_margin);
    }
    // Rounds up: 25 cells in 10 columns take 3 rows.
    m_rows = m_count / m_columns + (m_count % m_columns != 0 ? 1 : 0);
    QRect window(pos(), QSize(m_columns * m_cellSize + 2 * m_margin, m_rows * m_cellSize + 2 * m_margin));
    if (HasTopCell()) {
        window.setWidth(std::max(window.width(), textBox.width()));
        // The second point is the last pixel inside the rectangle, hence the -1.
        m_topRect = QRect(QPoint(m_margin, m_margin),
                          QPoint(window.width() - m_margin - 1, textBox.height() + 2 * m_margin - 1));
        window.setHeight(window.height() + m_topRect.height());
    }
    if (HasBottomCell()) {
        window.setWidth(std::max(window.width(), textBox.width()));
        const int top = window.height();
        m_bottomRect = QRect(QPoint(m_margin, top), QPoint(window.width() - m_margin - 1, top + m_margin + textBox.height() - 1));
        window.setHeight(window.height() + m_bottomRect.height());
    }
    const QScreen* screen = QGuiApplication::screenAt(window.topLeft());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        if (window.right() > area.right())
            window.moveRight(area.right());
        // Checked after the right edge, so a popup wider than the screen keeps its left side
        // visible.
        if (window.left() < area.left())
            window.moveLeft(area.left());
        // Near the bottom it opens above its owner instead.
        if (window.bottom() > area.bottom())
            window.moveTop(window.top() - window.height() - (m_owner ? m_owner->height() : 0));
    }
    setGeometry(window);
    update();
}

// Cell 23 of 10 columns is row 2, column 3, so without a top cell it starts at x 56, y 38. When
// the cell does not exist the result is false and rect stays as it was.
bool CGridPopup::GetCellRect(int cell, QRect& rect) const
{
    if (cell == kBottomCell && HasBottomCell()) {
        rect = m_bottomRect;
        return true;
    }
    if (cell == kTopCell && HasTopCell()) {
        rect = m_topRect;
        return true;
    }
    if (cell < 0 || cell >= m_count)
        return false;
    const int x = (cell % m_columns) * m_cellSize + m_margin;
    int y = (cell / m_columns) * m_cellSize + m_margin;
    if (HasTopCell())
        y += m_topRect.height() + m_margin;
    rect = QRect(x, y, m_cellSize, m_cellSize);
    return true;
}

int CGridPopup::CellIndex(int row, int column) const
{
    if ((row == kBottomCell || column == kBottomCell) && HasBottomCell())
        return kBottomCell;
    if ((row == kTopCell || column == kTopCell) && HasTopCell())
        return kTopCell;
    // The last test rejects the empty places of a partly filled last row: with 25 cells, row 2,
    // column 5 would be cell 25.
    if (row >= 0 && row < m_rows && column >= 0 && column < m_columns && row * m_columns + column < m_count)
        return row * m_columns + column;
    return -1;
}

// A special cell is its own row and its own column, so CellIndex turns the pair back into the same
// cell.
int CGridPopup::CellRow(int cell) const
{
    if ((cell == kBottomCell && HasBottomCell()) || (cell == kTopCell && HasTopCell()))
        return cell;
    if (cell < 0 || cell >= m_count)
        return -1;
    return cell / m_columns;
}

int CGridPopup::CellColumn(int cell) const
{
    if ((cell == kBottomCell && HasBottomCell()) || (cell == kTopCell && HasTopCell()))
        return cell;
    if (cell < 0 || cell >= m_count)
        return -1;
    return cell % m_columns;
}

// Movement is a ring: down or right past the grid leads to the bottom cell, then the top cell,
// then cell 0, and up or left runs the other way. Special cells that are absent are skipped.
int CGridPopup::KeyTarget(int key) const
{
    const bool top = HasTopCell();
    const bool bottom = HasBottomCell();
    const int last = m_count - 1;
    const int row = CellRow(m_hot);
    const int column = CellColumn(m_hot);
    const auto firstSpecialOrStart = [&] { return bottom ? kBottomCell : top ? kTopCell : 0; };
    // With no hot cell every arrow starts at the first cell.
    if (row == -1)
        return CellIndex(0, 0);
    switch (key) {
    case Qt::Key_Down:
        if (row == kTopCell)
            return CellIndex(0, 0);
        if (row == kBottomCell)
            return top ? kTopCell : CellIndex(0, 0);
        if (CellIndex(row + 1, column) >= 0)
            return CellIndex(row + 1, column);
        return firstSpecialOrStart();
    case Qt::Key_Up:
        if (row == kTopCell)
            return bottom ? kBottomCell : last;
        if (row == kBottomCell)
            return last;
        if (row >= 1)
            return CellIndex(row - 1, column);
        return top ? kTopCell : bottom ? kBottomCell : last;
    case Qt::Key_Right: {
        if (row == kTopCell)
            return CellIndex(0, 0);
        if (row == kBottomCell)
            return top ? kTopCell : CellIndex(0, 0);
        // Right wraps to the start of the next row: in 10 columns cell 29 leads to 30. After the
        // last cell CellIndex gives -1 and the ring goes on below.
        const int next = column + 1 < m_columns ? CellIndex(row, column + 1) : CellIndex(row + 1, 0);
        if (next >= 0)
            return next;
        return bottom ? kBottomCell : top ? kTopCell : CellIndex(0, 0);
    }
    case Qt::Key_Left:
        if (row == kTopCell)
            return bottom ? kBottomCell : last;
        if (row == kBottomCell)
            return last;
        if (column >= 1)
            return CellIndex(row, column - 1);
        if (row >= 1)
            return CellIndex(row - 1, m_columns - 1);
        return top ? kTopCell : bottom ? kBottomCell : last;
    default:
        return m_hot;
    }
}

int CGridPopup::CellAt(const QPoint& clientPos) const
{
    if (HasBottomCell() && m_bottomRect.contains(clientPos))
        return kBottomCell;
    if (HasTopCell() && m_topRect.contains(clientPos))
        return kTopCell;
    const int x = clientPos.x() - m_margin;
    int y = clientPos.y() - m_margin;
    if (HasTopCell())
        y -= m_topRect.height() + m_margin;
    // Needed before dividing: -5 / 18 is 0 in C++, so a point in the margin would count as the
    // first row or column.
    if (x < 0 || y < 0)
        return -1;
    return CellIndex(y / m_cellSize, x / m_cellSize);
}

void CGridPopup::SetHotCell(int cell)
{
    m_prevHot = m_hot;
    m_hot = cell > m_count ? kBottomCell : cell;
    RedrawCell(kBottomCell);
    RedrawCell(kTopCell);
}

// The area grows by the margin on each side, so a frame drawn just around the cell is refreshed
// too. An absent special cell is ignored.
void CGridPopup::RedrawCell(int cell)
{
    QRect rect;
    if (GetCellRect(cell, rect))
        update(rect.adjusted(-m_margin, -m_margin, m_margin, m_margin));
}

void CGridPopup::DrawCell(QPainter&, int) {}

void CGridPopup::EndSelection(int code)
{
    // Set before the signal, so a slot that hides the popup does not cause a second, cancelling
    // signal.
    m_ended = true;
    emit selectionEnded(code);
    ClosePopup();
}

// With m_ended set, hideEvent stays silent from here on, so the caller has to finish with
// EndSelection itself.
void CGridPopup::HideForDialog()
{
    m_ended = true;
    hide();
}

void CGridPopup::ClosePopup()
{
    m_ended = true;
    close();
}

void CGridPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    for (int cell = 0; cell < m_count; ++cell)
        DrawCell(painter, cell);
    // Called even when the special cells are absent, so a DrawCell override has to check, for
    // instance by the result of GetCellRect.
    DrawCell(painter, kBottomCell);
    DrawCell(painter, kTopCell);
}

void CGridPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int target = KeyTarget(event->key());
        if (target != -1 && target != m_hot)
            SetHotCell(target);
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        EndSelection(kSelectionOk);
        break;
    case Qt::Key_Escape:
        EndSelection(kSelectionCancel);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CGridPopup::mouseMoveEvent(QMouseEvent* event)
{
    const int cell = CellAt(event->position().toPoint());
    // Off the cells the last hot cell stays hot.
    if (cell == -1 || cell == m_hot)
        return;
    LogW(0, "new sel = %d", cell);
    SetHotCell(cell);
}

// A release inside the popup accepts whatever cell is hot; one on the top cell or outside the
// popup cancels.
void CGridPopup::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    QRect top;
    const bool onTop = GetCellRect(kTopCell, top) && top.contains(at);
    EndSelection(rect().contains(at) && !onTop ? kSelectionOk : kSelectionCancel);
}

void CGridPopup::hideEvent(QHideEvent* event)
{
    // Qt closes a popup by itself on a click outside it or when the program loses the activation.
    if (!m_ended) {
        // Set here too because EndSelection is virtual, and an override may hide the popup before
        // it calls the base.
        m_ended = true;
        EndSelection(kSelectionCancel);
    }
    QWidget::hideEvent(event);
}

void CGridPopup::ReplaceViewSelection(CTextEditView* view, const QString& text)
{
    view->Calls().ReplaceSel(text.toUtf8());
}
