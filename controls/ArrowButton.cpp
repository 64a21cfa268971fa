// A button with a triangle, and the drop-down arrow section the other buttons share.
#include "controls/ArrowButton.h"

#include "controls/ContextMenu.h"

#include <QPainter>
#include <QStyle>

// Draws a fixed-size triangle centred in a rectangle and shows a menu at the button's edge. All
// arrow painting ends in the static DrawArrow, which fills the points ArrowPolygon works out; the
// member overload supplies m_direction. DrawContent centres the arrow in the whole content area,
// while DrawArrowSection puts it at the right and shrinks the caller's rectangle, so a derived
// button can paint in what is left. The same direction also picks the corner for the menu.
CArrowButton::CArrowButton(int direction, QWidget* parent) : CMyButton(parent), m_direction(direction) {}

void CArrowButton::SetDirection(int direction)
{
    m_direction = direction;
    update();
}

QPolygon CArrowButton::ArrowPolygon(const QRect& r, int direction)
{
    // Edges as Windows rectangles: right and bottom one past the last pixel.
    const int rl = r.left();
    const int rt = r.top();
    const int rr = r.right() + 1;
    const int rb = r.bottom() + 1;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The triangle is 6 by 3 whatever the size of r, which only sets its centre. Down in a 20 by
    // 20 rectangle at 0,0 gives left 7, right 13, top 9, bottom 12, so the tip is at (10, 12).
    if (direction == Down || direction == Up) {
        left = rl + (rr - rl) / 2 - 3;
        top = (rt + rb) / 2 - 1;
        right = left + 6;
        bottom = (rt + rb) / 2 + 2;
    } else {
        left = (rl + rr) / 2 - 1;
        top = rt + (rb - rt) / 2 - 3;
        right = (rl + rr) / 2 + 2;
        bottom = top + 6;
    }
    const int midX = (left + right) / 2;
    const int midY = (top + bottom) / 2;
    switch (direction) {
    case Up: return QPolygon({QPoint(left, bottom), QPoint(right, bottom), QPoint(midX, top)});
    case Left: return QPolygon({QPoint(right, top), QPoint(right, bottom), QPoint(left, midY)});
    case Right: return QPolygon({QPoint(left, top), QPoint(left, bottom), QPoint(right, midY)});
    default: return QPolygon({QPoint(left, top), QPoint(right, top), QPoint(midX, bottom)});
    }
}

void CArrowButton::DrawArrow(QPainter& painter, const QRect& r, int direction, const QColor& color)
{
    painter.save();
    painter.setPen(QPen(color, 0));
    painter.setBrush(color);
    painter.drawPolygon(ArrowPolygon(r, direction), Qt::WindingFill);
    painter.restore();
}

void CArrowButton::DrawArrow(QPainter& painter, const QRect& r, const QColor& color) const
{
    DrawArrow(painter, r, m_direction, color);
}

QColor CArrowButton::ArrowColor() const
{
    return isEnabled() ? QColor(Qt::black) : palette().color(QPalette::Disabled, QPalette::ButtonText);
}

void CArrowButton::DrawArrowSection(QPainter& painter, QRect& content) const
{
    const int e = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int mid = (content.top() + content.bottom() + 1) / 2;
    const int rightEdge = content.right() + 1;
    // Only the centre of this box matters to the arrow. With e = 2 and content from 0 to 99 it
    // spans 95 to 98, the divider lines fall at 91 and 92, and content then ends at 86.
    const QRect box(QPoint(rightEdge - e / 2 - 4, mid - 1), QPoint(rightEdge - e / 2 - 1, mid));
    DrawArrow(painter, box, ArrowColor());
    const int divider = box.left() - e / 2 - 2;
    painter.save();
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(divider - 1, content.top(), divider - 1, content.bottom());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(divider, content.top(), divider, content.bottom());
    painter.restore();
    content.setRight(divider - 1 - (2 * e + 1));
}

bool CArrowButton::DrawContent(QPainter& painter, QRect& content)
{
    DrawArrow(painter, content, ArrowColor());
    return true;
}

QPoint CArrowButton::MenuAnchor() const
{
    // QRect's bottom and right are the last pixels inside, so the extra 1 puts the menu just
    // outside the button. Up and Left start at the top left corner.
    switch (m_direction) {
    case Down: return mapToGlobal(rect().bottomLeft() + QPoint(0, 1));
    case Right: return mapToGlobal(rect().topRight() + QPoint(1, 0));
    default: return mapToGlobal(QPoint(0, 0));
    }
}

int CArrowButton::TrackMenu(CContextMenu& menu, bool returnCommand)
{
    return menu.TrackPopup(MenuAnchor(), returnCommand);
}
