// The base of every panel's container.
#include "controls/docking/MyDockContainer.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "controls/docking/Docker.h"

#include <QPainter>
#include <QTabBar>

namespace {
const QColor kDockOutline(0xA0, 0xA0, 0xA0);
// Tab texts are cut to this many characters before they are measured and shortened to fit.
constexpr int kTabTextChars = 80;
} // namespace

intptr_t CMyDockContainer::CMyViewPage::OnNotify(quintptr wParam, Win32xx::NotifyHeader* header)
{
    if (header != nullptr && !Services::Frame().IsClosing()) {
        // The notification goes to the docker of the panel shown in the group.
        Win32xx::CDockContainer* group = m_container->GetContainerParent();
        // The panel shown may belong to another container of the group than m_container, so the
        // target is looked up at each notification.
        Win32xx::CDockContainer* active = group != nullptr ? group->GetActiveContainer() : nullptr;
        if (active != nullptr && active->GetDocker() != nullptr) {
            QObject* from = header->hwndFrom;
            // The docker receives the header without its sender. The pointer is put back
            // afterwards because the base handler below gets the same header.
            header->hwndFrom = nullptr;
            Win32xx::SendNotify(active->GetDocker(), wParam, header);
            header->hwndFrom = from;
        }
    }
    // The base page handles the notification in any case, and its result is the one returned; the
    // docker's is dropped.
    return CViewPage::OnNotify(wParam, header);
}

bool CMyDockContainer::CMyViewPage::OnCommand(int id, int code)
{
    return static_cast<Win32xx::CWndBase*>(m_container)->OnCommand(id, code);
}

CMyDockContainer::CMyDockContainer(QWidget* parent) : CDockContainer(parent), m_myViewPage(this)
{
    // Container tabs keep their order: they cannot be dragged over one another.
    GetTabBar()->setMovable(false);
}

void CMyDockContainer::OnAttach()
{
    CDockContainer::OnAttach();
    SetOwnerDraw(Services::Frame().IsThemed());
    SetHideSingleTab(true);
}

void CMyDockContainer::DrawTabIcon(int index, QPainter& painter)
{
    const int image = GetTabImage(index);
    // A negative index or one past the list draws nothing: with three images, 0 to 2 are valid.
    if (image < 0 || image >= GetImageList().size())
        return;
    const QRect r = GetItemRect(index);
    // For a tab starting at x = 100 the icon covers 105 to 120, and DrawTabText starts the text at
    // 122.
    GetImageList().at(image).paint(&painter, QRect(r.left() + 5, r.top() + 3, 16, 16));
}

void CMyDockContainer::DrawTabText(int index, QPainter& painter)
{
    const QString text = GetTabText(index).left(kTabTextChars);
    QRect r = GetItemRect(index);
    // 20 pixels past an image, plus the leading space a text layout keeps before its first letter.
    if (GetTabImage(index) >= 0)
        r.setLeft(r.left() + 20 + 2);
    else
        r.setLeft(r.left() + 2);
    r.setTop(r.top() + 4);
    const QRect layout(r.left(), r.top(), r.width(), r.height() - 2);
    QFont font = this->font();
    font.setPointSize(8);
    // The selected tab is bold and therefore wider, so the text is shortened below with the
    // metrics of this same font.
    font.setBold(index == GetCurSel());
    painter.save();
    painter.setFont(font);
    // Black on the light skins; light on a dark one.
    painter.setPen(palette().color(QPalette::WindowText));
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, layout.width());
    painter.drawText(layout, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    painter.restore();
}

void CMyDockContainer::DrawTabBorder(QPainter& painter, const QRect& p)
{
    // An empty first rectangle means there is no tab to frame.
    if (GetItemRect(0).isEmpty())
        return;
    painter.save();
    painter.setPen(QPen(kDockOutline, 1));
    // The frame lies outside the page: for x from 10 to 109 the side lines stand at 6 and 112.
    painter.drawLine(p.right() + 3, p.top() - 4, p.right() + 3, p.bottom() + 3);
    painter.drawLine(p.left() - 4, p.bottom() + 3, p.left() - 4, p.top() - 5);
    // Only the edge on the side of the tabs is drawn, at the top or the bottom; the opposite edge
    // gets no line here.
    if (IsTabsAtTop())
        painter.drawLine(p.left() - 4, p.top() - 4, p.right() + 3, p.top() - 4);
    else
        painter.drawLine(p.left() - 4, p.bottom() + 3, p.right() + 3, p.bottom() + 3);
    painter.restore();
}
