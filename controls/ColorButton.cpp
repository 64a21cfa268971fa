// A colour swatch button.
#include "controls/ColorButton.h"

#include <QPainter>

// Paints the arrow section first, because that narrows content, then fills the rest with m_color;
// a disabled button gets no swatch.
CColorButton::CColorButton(QWidget* parent) : CArrowButton(Down, parent) {}

bool CColorButton::DrawContent(QPainter& painter, QRect& content)
{
    DrawArrowSection(painter, content);
    if (!isEnabled())
        return true;
    painter.fillRect(content, Win32xx::ColorFromRef(m_color));
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one past the rectangle's size, hence the -1.
    painter.drawRect(content.adjusted(0, 0, -1, -1));
    painter.restore();
    return true;
}
