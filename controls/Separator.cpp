// The etched separator.
#include "controls/Separator.h"

#include <QPainter>

// Paints a two-pixel etched line through the middle of the widget, upright when the widget is
// taller than wide and level otherwise. A level line may carry a caption, which is painted last
// over a cleared box so that the line seems to break around it.
CSeparator::CSeparator(const QString& caption, Qt::Alignment align, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_align(align)
{
}

void CSeparator::SetCaption(const QString& caption)
{
    m_caption = caption;
    // The size hint depends on the caption's width, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize CSeparator::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_caption) + 40, fontMetrics().height());
}

void CSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    // An etched line: shadow on the top and left edge, highlight on the bottom and right.
    if (h > w) {
        const int x = w / 2;
        painter.setPen(shadow);
        painter.drawLine(x, 0, x, h - 1);
        painter.setPen(light);
        painter.drawLine(x + 1, 0, x + 1, h - 1);
        return;
    }
    const int y = h / 2;
    painter.setPen(shadow);
    painter.drawLine(0, y, w - 1, y);
    painter.setPen(light);
    painter.drawLine(0, y + 1, w - 1, y + 1);
    if (m_caption.isEmpty())
        return;
    QString text;
    // The spaces go on the sides where the line continues; they widen the measured box and so
    // leave a gap between line and caption.
    if (m_align & Qt::AlignHCenter)
        text = QStringLiteral("  ") + m_caption + QStringLiteral("  ");
    else if (m_align & Qt::AlignRight)
        text = QStringLiteral("  ") + m_caption;
    else
        text = m_caption + QStringLiteral("  ");
    const QRect box = painter.boundingRect(rect(), static_cast<int>(m_align | Qt::AlignVCenter), text);
    // Wipes the line under the text; it must come after both lines and before the caption.
    painter.fillRect(box, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), static_cast<int>(m_align | Qt::AlignVCenter), text);
}
