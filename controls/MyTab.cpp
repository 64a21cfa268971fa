// The program's tab control: owner-drawn strip, tabs with cut corners, page frame, themed scroll arrows.
#include "controls/MyTab.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabBar>
#include <QToolButton>

using Win32xx::ColorFromRef;

namespace {
constexpr QRgb kOutline = qRgb(0xA0, 0xA0, 0xA0);
constexpr QRgb kArrowPen = qRgb(0x64, 0x64, 0x64);
// Dynamic property that is true while a scroll button has the filter below. SubclassUpDown reads
// it to set a button up once, SetOwnerDraw to undo that.
const char* const kArrowPainted = "qdArrowPainted";

// Paints the scroll arrows of every tab strip on a themed main window (the subclassed arrow procedure).
class UpDownArrowPainter : public QObject {
public:
    static UpDownArrowPainter* Instance()
    {
        // Shared by all tab controls and never deleted, so it outlives every button it is
        // installed on.
        static auto* painter = new UpDownArrowPainter;
        return painter;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (button == nullptr)
            return false;
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(button);
            DrawUpDownArrows(button, painter, button->rect());
            // Returning true keeps the button's own painting from running over the arrow.
            return true;
        }
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
        case QEvent::MouseMove:
            // The box is white only under the mouse, so the button repaints as the pointer comes
            // and goes; the event still reaches the button.
            button->update();
            return false;
        default:
            return false;
        }
    }
};
} // namespace

void DrawUpDownArrows(QWidget* arrowButton, QPainter& painter, const QRect& client)
{
    const RebarTheme theme = Services::Frame().GetRebarTheme();
    const QColor background = theme.useThemes ? ColorFromRef(theme.bkgnd2) : ColorFromRef(0xD5E2E4);
    painter.fillRect(client, background);
    // Qt gives each direction its own button: the left one points left, the right one right.
    auto* button = qobject_cast<QToolButton*>(arrowButton);
    const bool left = button != nullptr && button->arrowType() == Qt::LeftArrow;
    const int cx = client.left() + client.width() / 2;
    const int cy = client.top() + client.height() / 2;
    const QRect box = QRect(QPoint(cx - 7, cy - 7), QPoint(cx + 7, cy + 7));
    const bool hot = arrowButton->underMouse() && arrowButton->isEnabled();
    painter.setPen(QPen(QColor(kArrowPen), 1));
    painter.setBrush(hot ? QColor(Qt::white) : background);
    painter.drawRect(box);
    // A triangle of vertical lines, each from cy - k to just before cy + k; the tip points outwards.
    for (int k = 1; k < 5; ++k) {
        // With the centre at (10, 10), the left arrow runs from x 8, rows 9 to 10, to x 11, rows 6
        // to 13. The right arrow mirrors it, from x 12 back to x 9.
        const int x = left ? cx - 3 + k : cx + 3 - k;
        painter.drawLine(x, cy - k, x, cy + k - 1);
    }
}

CMyTab::CMyTab(QWidget* parent) : CTab(parent) {}

// A right click first selects the tab under it, so that the base's handling, and a menu opened
// from there, meets that tab as the current one. A click beside the tabs leaves the selection
// alone.
intptr_t CMyTab::OnNotifyReflect(Win32xx::NotifyHeader* header)
{
    if (header != nullptr && header->code == Win32xx::NM_RCLICK) {
        const int index = HitTest(GetLastClickPos());
        if (index >= 0)
            SelectPage(index);
    }
    return CTab::OnNotifyReflect(header);
}

void CMyTab::SetOwnerDraw(bool ownerDraw)
{
    CTab::SetOwnerDraw(ownerDraw);
    if (ownerDraw)
        return;
    // Only switching owner drawing off touches the arrows here; switching it on leaves them to
    // SubclassUpDown, at the next show or paint.
    for (QToolButton* button : GetScrollButtons()) {
        if (button->property(kArrowPainted).toBool()) {
            button->removeEventFilter(UpDownArrowPainter::Instance());
            button->setProperty(kArrowPainted, false);
            button->update();
        }
    }
}

bool CMyTab::SetTabParam(int index, quintptr value)
{
    return SetItemParam(index, value);
}

int CMyTab::HitTest(const QPoint& point) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItemRect(i).contains(point))
            return i;
    }
    return -1;
}

// Runs at every show and every paint, so scroll buttons that turn up later are caught too. Without
// the property test, each paint would ask for another repaint of the buttons.
void CMyTab::SubclassUpDown()
{
    if (!Services::Frame().IsThemed())
        return;
    for (QToolButton* button : GetScrollButtons()) {
        if (button->property(kArrowPainted).toBool())
            continue;
        button->setProperty(kArrowPainted, true);
        // Makes Qt send the hover events on which the filter repaints the button.
        button->setAttribute(Qt::WA_Hover);
        button->installEventFilter(UpDownArrowPainter::Instance());
        button->update();
    }
}

void CMyTab::showEvent(QShowEvent* event)
{
    Win32xx::CTab::showEvent(event);
    SubclassUpDown();
}

void CMyTab::Paint(QPainter& painter)
{
    SubclassUpDown();
    const QRect client = rect();
    if (GetItemCount() == 0) {
        painter.fillRect(client, palette().color(QPalette::Button));
        return;
    }
    const RebarTheme theme = Services::Frame().GetRebarTheme();
    const QColor background2 = ColorFromRef(theme.bkgnd2);
    const QColor band2 = ColorFromRef(theme.band2);
    const QRect page = AdjustRect(client.adjusted(0, 0, -2, 0));

    // The page itself is never painted over: its view draws it.
    QRegion clip = QRegion(client.adjusted(-2, 0, 0, 0)).subtracted(QRegion(page.adjusted(0, 0, -2, 0)));
    painter.setClipRegion(clip);

    const bool hidden = IsStripHidden();
    const int tabHeight = GetTabHeight();
    if (IsTabsAtTop()) {
        QRect band = client;
        if (!hidden) {
            painter.fillRect(QRect(client.left(), client.top(), client.width(), tabHeight), background2);
            // With a client 200 high and tabs of 24, the strip takes rows 0 to 23 and the band
            // rows 24 to 199. A hidden strip leaves the whole client to the band.
            band.setTop(client.top() + tabHeight);
        }
        painter.fillRect(band, band2);
    } else {
        QRect band = client;
        if (!hidden)
            band.setBottom(client.bottom() - tabHeight);
        painter.fillRect(band, band2);
        // QRect's bottom is the last row itself, hence the + 1: in the same client, the band ends
        // at row 175 and the strip covers 176 to 199.
        if (!hidden)
            painter.fillRect(QRect(client.left(), client.bottom() - tabHeight + 1, client.width(), tabHeight), background2);
    }
    // The frame comes before the tabs, because the selected tab has to cover the piece of frame
    // line beneath it.
    DrawTabBorder(painter, page);
    DrawTabs(painter);
}

void CMyTab::DrawTabs(QPainter& painter)
{
    const RebarTheme theme = Services::Frame().GetRebarTheme();
    const QBrush selectedBrush(ColorFromRef(theme.band2));
    const QBrush otherBrush(ColorFromRef(theme.bkgnd2));
    const int selected = GetCurSel();
    const bool top = IsTabsAtTop();
    // Becomes the left edge of the leftmost visible arrow; the full width stands for no visible
    // arrow.
    int arrowsLeft = width();
    const QList<QToolButton*> arrows = GetScrollButtons();
    for (QToolButton* arrow : arrows) {
        if (arrow->isVisible())
            arrowsLeft = qMin(arrowsLeft, arrow->mapTo(this, QPoint(0, 0)).x());
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < GetItemCount(); ++i) {
        const QRect r = GetItemRect(i);
        // With arrows at 260 and 280 in a control 300 wide, a tab whose right edge is 270 ends the
        // loop, and the tabs after it are not drawn either.
        if (StopsAtScrollArrows() && arrowsLeft < width() && arrowsLeft < r.right())
            break;
        if (r.isEmpty())
            continue;
        const int L = r.left();
        const int T = r.top();
        const int R = r.right();
        const int B = r.bottom();
        const bool isSelected = i == selected;
        // Qt's tab rectangles start at the strip's edge: the selected tab stands one pixel further out
        // than the others, and its open side reaches the page frame (one pixel past the strip).
        QPainterPath path;
        // For a tab covering x 0 to 59 and y 0 to 23, the selected outline climbs from (0, 24) to
        // (0, 2), cuts the corner to (2, 0) and comes down at x 59. Any other tab starts at (0,
        // 23) and has its top edge at row 1.
        if (top && isSelected) {
            path.moveTo(L, B + 1); path.lineTo(L, T + 2);
            path.lineTo(L + 2, T); path.lineTo(R - 2, T);
            path.lineTo(R, T + 2); path.lineTo(R, B + 1);
        } else if (top) {
            path.moveTo(L, B); path.lineTo(L, T + 3);
            path.lineTo(L + 2, T + 1); path.lineTo(R - 2, T + 1);
            path.lineTo(R, T + 3); path.lineTo(R, B);
        } else if (isSelected) {
            path.moveTo(L, T - 1); path.lineTo(L, B - 2);
            path.lineTo(L + 2, B); path.lineTo(R - 2, B);
            path.lineTo(R, B - 2); path.lineTo(R, T - 1);
        } else {
            path.moveTo(L, T); path.lineTo(L, B - 3);
            path.lineTo(L + 2, B - 1); path.lineTo(R - 2, B - 1);
            path.lineTo(R, B - 3); path.lineTo(R, T);
        }
        // Closing the path also draws a line along the side facing the page. Other tabs keep it;
        // the selected tab has it painted over below.
        path.closeSubpath();
        painter.setPen(QPen(QColor(kOutline), 1));
        painter.setBrush(isSelected ? selectedBrush : otherBrush);
        painter.drawPath(path);
        if (isSelected) {
            // Opens the selected tab towards the page.
            painter.setPen(QPen(ColorFromRef(theme.band2), 1));
            if (top)
                painter.drawLine(L + 1, B + 1, R - 1, B + 1);
            else
                painter.drawLine(L + 1, T - 1, R - 1, T - 1);
        }
        // Icon, text and close button follow the filled shape, which would otherwise cover them.
        DrawTabIcon(i, painter);
        DrawTabText(i, painter);
        DrawTabCloseButton(i, painter);
    }
    painter.restore();
}

void CMyTab::DrawTabBorder(QPainter& painter, const QRect& page)
{
    // Without a rectangle for the first tab, as when there are no tabs, no frame is drawn.
    if (GetItemRect(0).isEmpty())
        return;
    painter.save();
    painter.setPen(QPen(QColor(kOutline), 1));
    painter.setBrush(Qt::NoBrush);
    // drawRect puts its right and bottom lines one pixel past the QRect. A page covering x 4 to
    // 195 and y 28 to 195 gets lines at x 0 and 197 and at y 24 and 199, all outside the page.
    painter.drawRect(QRect(QPoint(page.left() - 4, page.top() - 4), QPoint(page.right() + 1, page.bottom() + 3)));
    painter.restore();
}
