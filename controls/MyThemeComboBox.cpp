// The flat themed history combo.
#include "controls/MyThemeComboBox.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "platform/Win32xx/WndBase.h"

#include <QPainter>
#include <QStyle>
#include <QWheelEvent>

namespace {
// Paints a flat combo box while the main window is themed and leaves the painting to the base
// class otherwise. Mouse enter and leave set the hot flag, and opening and closing the popup set
// the dropped flag. DrawFrame reads both flags and the toolbar theme afresh at every paint, so a
// state change needs only a repaint.
constexpr quint32 kPlainThemeComboFrame = 0x908782;
}

CMyThemeComboBox::CMyThemeComboBox(QWidget* parent) : CMyComboBox(HistoryCompletion, parent)
{
    setAttribute(Qt::WA_Hover);
}

QRect CMyThemeComboBox::DropButtonRect() const
{
    const int edgeX = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    QRect r = rect().adjusted(edgeX, edgeX, -edgeX, -edgeX);
    r.setLeft(r.right() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    return r;
}

void CMyThemeComboBox::SetHot(bool hot)
{
    if (m_hot != hot) {
        m_hot = hot;
        update();
    }
}

void CMyThemeComboBox::showPopup()
{
    m_dropped = true;
    update();
    CMyComboBox::showPopup();
}

void CMyThemeComboBox::hidePopup()
{
    m_dropped = false;
    update();
    CMyComboBox::hidePopup();
}

void CMyThemeComboBox::enterEvent(QEnterEvent* event)
{
    SetHot(true);
    CMyComboBox::enterEvent(event);
}

void CMyThemeComboBox::leaveEvent(QEvent* event)
{
    SetHot(false);
    CMyComboBox::leaveEvent(event);
}

void CMyThemeComboBox::wheelEvent(QWheelEvent* event)
{
    // Themed, the wheel never changes the selection.
    if (Services::Frame().IsThemed()) {
        // Accepted, so that the event does not go on to a parent that would scroll instead.
        event->accept();
        return;
    }
    CMyComboBox::wheelEvent(event);
}

void CMyThemeComboBox::paintEvent(QPaintEvent* event)
{
    if (!Services::Frame().IsThemed()) {
        CMyComboBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    DrawFrame(painter);
}

void CMyThemeComboBox::DrawFrame(QPainter& painter)
{
    const ToolBarTheme theme = Services::Frame().GetToolBarTheme();
    const QRect r = rect();
    painter.fillRect(r, palette().base());
    painter.setPen(Win32xx::ColorFromRef(m_hot || m_dropped ? theme.outline : kPlainThemeComboFrame));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.drawLine(r.right() - 14, r.top(), r.right() - 14, r.bottom());
    // With a width of 100, right() is 99: the divider stands at x 85 and the button fills 86 to
    // 98, inside the frame.
    const QRect button(r.right() - 13, r.top() + 1, 13, r.height() - 2);
    // Dropped goes before hot, as the cursor is often still over the box while the list is open.
    const quint32 fill = m_dropped ? theme.pressed2 : m_hot ? theme.hot2 : 0xFFFFFF;
    painter.fillRect(button, Win32xx::ColorFromRef(fill));
    // A downward triangle five pixels wide.
    painter.setPen(Qt::black);
    const int ax = r.right() - 6;
    const int ay = (r.height() + 1) / 2;
    // For that width and a height of 22, ax is 93 and ay is 11: x 90 to 94 on row 10, 91 to 93 on
    // row 11, 92 on row 12.
    for (int k = 2; k >= 0; --k)
        painter.drawLine(ax - k - 1, ay - k + 1, ax + k - 1, ay - k + 1);
}
