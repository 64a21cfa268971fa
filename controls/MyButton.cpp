// The program's push button: face, focus frame and hover, drawn through the style.
#include "controls/MyButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

// Draws a push button's face through the current style and leaves what stands on it to the
// DrawContent hook. The enter and leave handlers and SetFlat only record state and ask for a
// repaint; paintEvent turns that state into pixels. It paints the face first, then the focus
// frame, and passes the hook a rectangle already inset and, for a pressed button, already shifted.
CMyButton::CMyButton(QWidget* parent) : CButton(parent)
{
    setAttribute(Qt::WA_Hover);
}

void CMyButton::SetFlat(bool flat)
{
    m_flat = flat;
    update();
}

void CMyButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    if (m_hot && isEnabled())
        option.state |= QStyle::State_MouseOver;
    // A checked button counts as pressed, so its content stays shifted until it is unchecked.
    const bool pressed = isDown() || isChecked();
    // A flat button gets one plain fill, without bevel or focus frame; hover and pressing do not
    // alter that fill.
    if (m_flat) {
        painter.fillRect(rect(), QColor(0xD2, 0xD2, 0xD2));
    } else {
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this).adjusted(0, 0, -1, 0);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    // The content keeps clear of the face's edge by the style's frame width on every side.
    const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(edge, edge, -edge, -edge);
    if (pressed) {
        content.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                          style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    DrawContent(painter, content);
}

void CMyButton::enterEvent(QEnterEvent* event)
{
    // Only a real change of the hover state costs a repaint.
    if (!m_hot) {
        m_hot = true;
        update();
    }
    CButton::enterEvent(event);
}

void CMyButton::leaveEvent(QEvent* event)
{
    if (m_hot) {
        m_hot = false;
        update();
    }
    CButton::leaveEvent(event);
}
