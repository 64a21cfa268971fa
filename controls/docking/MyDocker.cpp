// The base of every panel's docker.
#include "controls/docking/MyDocker.h"

#include <QApplication>
#include <QPainter>

namespace {
constexpr int kBarWidth = 4;
const QColor kShade(0xA0, 0xA0, 0xA0);
} // namespace

CMyDocker::CMyDocker(QWidget* parent) : CDocker(parent), m_myDockClient(this) {}

CMyDocker::~CMyDocker()
{
    // The caption bar is a member: take it out before the dock widget deletes its children.
    m_myDockClient.setParent(nullptr);
}

void CMyDocker::OnInitialUpdate()
{
    SetBarWidth(kBarWidth);
}

int CMyDocker::CMyDockClient::CloseButtonState() const
{
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    if (!underMouse() || !GetCloseRect().contains(cursor))
        return 0;
    return IsClosePressed() && (QApplication::mouseButtons() & Qt::LeftButton) ? 2 : 1;
}

void CMyDocker::CMyDockClient::DrawCloseButton(QPainter& painter, bool focused)
{
    // A floating docker keeps this caption too (there is no system frame with its own close box).
    if ((GetDocker()->GetDockStyle() & Win32xx::DS_NO_CAPTION) != 0)
        return;
    const QRect r = GetCloseRect();
    if (r.isEmpty())
        return;
    const int state = CloseButtonState();
    const QColor background = CaptionBackground(GetDocker()->HasFocusWithin());
    const QColor lowerRight = state == 1 ? kShade : state == 2 ? QColor(Qt::white) : background;
    const QColor upperLeft = state == 1 ? QColor(Qt::white) : state == 2 ? kShade : background;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(lowerRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.bottomRight(), r.topRight());
    painter.setPen(upperLeft);
    painter.drawLine(r.topRight(), r.topLeft());
    painter.drawLine(r.topLeft(), r.bottomLeft());

    // The cross, two pixels thick in each direction.
    const QRect c = r.adjusted(2, 2, -2, -2);
    const int l = c.left();
    const int t = c.top();
    const int rr = c.right() + 1;
    const int b = c.bottom() + 1;
    painter.setPen(QPen(CaptionText(focused), 1));
    painter.drawLine(l + 2, t + 3, rr - 2, b - 1);
    painter.drawLine(l + 3, t + 3, rr - 1, b - 1);
    painter.drawLine(rr - 2, t + 3, l + 2, b - 1);
    painter.drawLine(rr - 3, t + 3, l + 1, b - 1);
    painter.restore();
}
