// The document tabs' strip.
#include "frame/tabs/FileTab.h"

#include "controls/CommandPopup.h"
#include "controls/ContextMenu.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/shell/ShellIconCache.h"
#include "frame/statusbar/StatusTexts.h"
#include "frame/tabs/FileTabbedMDI.h"
#include "frame/tabs/TabGroupArea.h"
#include "platform/FileNameBytes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

using Win32xx::ColorFromRef;

namespace {

using namespace CommandId;

// Runs the strip of document tabs of one group: it paints the tabs from their documents' state and
// turns mouse, wheel, tooltip and menu events into selections, swaps, closes and commands. A tab
// carries its CDocument pointer as its parameter, and both look and actions start from it.
// eventFilter maps the tab bar's points to strip coordinates and calls the press, move and release
// handlers, which share m_dragStart, m_closePressed and m_dragging. Closes and commands go out
// through the host callbacks of the group's TabGroupArea, which may be unset and are tested before
// use.
bool SettingOn(bool AppSettings::*member)
{
    return Settings->*member;
}

// A document with an empty path is looked up by its file name instead. A negative icon index after
// the fetch gives a null QIcon, which the drawing code takes as a tab without an icon.
QIcon FileIcon(const CDocument* doc)
{
    FileIconItem item(doc->GetPathName().isEmpty() ? doc->GetFileName() : doc->GetPathName(), FileIconItem::File, true);
    item.FetchIcon(false, false, true);
    return item.icon >= 0 ? GetSystemImageList().Icon(item.icon) : QIcon();
}

constexpr int kTabGroupMoves[] = {MoveToVerticalTabGroup, MoveToHorizontalTabGroup};
// The tab's right-click menu, 0 for a separator.
constexpr int kTabMenu[] = {Close, CloseAllButThis, Save, SaveAs, 0, Print, 0, RemoveReadOnly, OpenContainingFolder, 0,
                            CopyFileName, CopyFileDirectory, CopyFullPath, 0, MoveToVerticalTabGroup,
                            MoveToHorizontalTabGroup};

// A popup of the two moves; the choice goes to the main window.
void OfferMoves(const TabGroupHost& host, const QPoint& globalPos)
{
    CContextMenu& menu = SharedContextMenu();
    AppendCommandItems(menu, kTabGroupMoves);
    // A result of 0 counts as no choice, so nothing is sent then.
    const int chosen = menu.TrackPopup(globalPos, true);
    if (chosen != 0 && host.sendCommand)
        host.sendCommand(chosen);
}

} // namespace

CFileTab::CFileTab(CFileTabbedMDI* group) : CMyTab(group), m_group(group)
{
    QTabBar* bar = GetTabBar();
    bar->setMouseTracking(true);
    bar->setAttribute(Qt::WA_Hover);
    bar->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Closes asked for by the style's own close button arrive here. Owner-drawn tabs close through
    // ClosePressedTab instead; UpdatePadding turns the style's button off for them, so one click
    // cannot take both ways.
    connect(bar, &QTabBar::tabCloseRequested, this, [this](int index) {
        if (CDocument* doc = GetTabDocument(index); doc != nullptr && m_group->GetArea()->Host().closeDocument)
            m_group->GetArea()->Host().closeDocument(doc);
    });
    SetOwnerDraw(Services::Frame().IsThemed());
}

CDocument* CFileTab::GetTabDocument(int index) const
{
    // The inverse of the cast in CFileTabbedMDI::AddMDIChild, which stores the pointer with
    // SetTabParam. Until that call a new tab has no document, so callers test the result for null.
    return reinterpret_cast<CDocument*>(GetTabParam(index));
}

int CFileTab::FindDocumentTab(const CDocument* doc) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetTabDocument(i) == doc)
            return i;
    }
    return -1;
}

// The page goes to the caller, who has to find it a new place. An emptied strip selects nothing
// here; TabGroupArea::MergeTabGroups deals with its group afterwards.
QWidget* CFileTab::DetachTabPage(int index)
{
    QWidget* page = RemoveTabPage(index);
    if (GetItemCount() > 0)
        SelectPage(0);
    return page;
}

void CFileTab::SetOwnerDraw(bool ownerDraw)
{
    CMyTab::SetOwnerDraw(ownerDraw);
    UpdatePadding();
}

void CFileTab::UpdatePadding()
{
    const bool closeBox = SettingOn(&AppSettings::tabShowCloseBtn);
    QTabBar* bar = GetTabBar();
    // Drawn by the program, the close box sits in the tab's padding; otherwise the style draws its own.
    bar->setTabsClosable(closeBox && !IsOwnerDraw());
    // The right padding is 22 pixels when it has to hold the close box and 12 when not. An empty
    // style sheet gives the tab sizes back to the style.
    bar->setStyleSheet(IsOwnerDraw() ? QStringLiteral("QTabBar::tab { padding: 3px %1px 3px 3px; }").arg(closeBox ? 22 : 12)
                                     : QString());
    // The padding changes the tab sizes, so the layout is worked out again.
    RecalcLayout();
}

QRect CFileTab::GetCloseRect(int index) const
{
    const QRect tab = GetItemRect(index);
    if (!SettingOn(&AppSettings::tabShowCloseBtn) || tab.isEmpty())
        return {};
    // With a small icon size of 16 the box is 15 pixels square; in a tab whose right() is 100 it
    // covers columns 83 to 97.
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize) - 1;
    // For tabs at the bottom the top is counted up from the tab's lower edge: a bottom of 30 and a
    // tab height of 24 give max(2, 6) + 3 = 9.
    const int top = IsTabsAtTop() ? tab.top() + 4 : std::max(2, tab.bottom() - GetTabHeight()) + 3;
    return QRect(tab.right() - 2 - size, top, size, size);
}

QColor CFileTab::TabTextColour(const CDocument* doc, bool selected)
{
    if (doc != nullptr && doc->IsModified())
        return ColorFromRef(0xFF0000);
    if (doc != nullptr && doc->IsReadOnly())
        return ColorFromRef(0x0000FF);
    // Dimming is tested last, so an inactive tab of a modified or read-only document keeps the
    // colour of its state.
    if (!selected && SettingOn(&AppSettings::tabDimInactText))
        return ColorFromRef(0xA0A0A0);
    return ColorFromRef(0x000000);
}

void CFileTab::RefreshTabLook()
{
    QTabBar* bar = GetTabBar();
    const bool icons = SettingOn(&AppSettings::showTabIcon);
    for (int i = 0; i < GetItemCount(); ++i) {
        const CDocument* doc = GetTabDocument(i);
        if (doc == nullptr)
            continue;
        const QColor colour = TabTextColour(doc, i == GetCurSel());
        // Set only on a difference, so a refresh that changes nothing leaves the bar alone.
        if (bar->tabTextColor(i) != colour)
            bar->setTabTextColor(i, colour);
        // True when the wanted and the present state differ: icons are on and the tab has none, or
        // they are off and it has one. An icon already there is kept, which spares a new lookup at
        // each refresh.
        if (icons != !bar->tabIcon(i).isNull())
            bar->setTabIcon(i, icons ? FileIcon(doc) : QIcon());
    }
    update();
}

void CFileTab::DrawTabIcon(int index, QPainter& painter)
{
    if (!SettingOn(&AppSettings::showTabIcon))
        return;
    // The icon comes from the bar, where RefreshTabLook put it, so painting does no file lookup.
    const QIcon icon = GetTabBar()->tabIcon(index);
    if (!icon.isNull())
        icon.paint(&painter, QRect(GetItemRect(index).topLeft() + QPoint(3, 2), QSize(16, 16)));
}

void CFileTab::DrawTabText(int index, QPainter& painter)
{
    QRect r = GetItemRect(index);
    // The icon covers columns 3 to 18 of the tab. With a close box the text then starts at 16 + 5
    // = 21, clear of it; without one the text is centred in what remains.
    if (SettingOn(&AppSettings::showTabIcon) && !GetTabBar()->tabIcon(index).isNull())
        r.setLeft(r.left() + 16);
    r.setTop(r.top() + 3);
    const bool closeBox = SettingOn(&AppSettings::tabShowCloseBtn);
    if (closeBox)
        r.setLeft(r.left() + 5);
    painter.save();
    painter.setPen(TabTextColour(GetTabDocument(index), index == GetCurSel()));
    painter.setFont(GetTabBar()->font());
    // Cutting in the middle keeps both the start of a long name and its extension readable.
    const QString text = painter.fontMetrics().elidedText(GetTabText(index), Qt::ElideMiddle, r.width());
    painter.drawText(r, Qt::TextSingleLine | Qt::AlignVCenter | (closeBox ? Qt::AlignLeft : Qt::AlignHCenter), text);
    painter.restore();
}

void CFileTab::DrawTabCloseButton(int index, QPainter& painter)
{
    if (!IsOwnerDraw())
        return;
    const QRect box = GetCloseRect(index);
    if (box.isEmpty())
        return;
    const bool over = box.contains(m_lastPoint);
    // The state picks the colour below: 2 while the pointer is on the box it was pressed on, 1
    // while it is merely over a box, else 0. Comparing m_dragStart ties the press to the tab it
    // began on.
    const int state = over && m_closePressed && m_dragStart == index ? 2 : over ? 1 : 0;
    const quint32 colours[] = {0xA0A0A0, 0xFF6400, 0x0064FF};
    const QRect r = box.adjusted(2, 2, -2, -2);
    painter.save();
    painter.setPen(QPen(ColorFromRef(colours[state]), 1));
    // Each diagonal of the cross is drawn as two thin lines one pixel apart, which makes it look
    // two pixels wide.
    painter.drawLine(r.left() + 2, r.top() + 3, r.right() - 2, r.bottom() - 1);
    painter.drawLine(r.left() + 3, r.top() + 3, r.right() - 1, r.bottom() - 1);
    painter.drawLine(r.right() - 2, r.top() + 3, r.left() + 2, r.bottom() - 1);
    painter.drawLine(r.right() - 3, r.top() + 3, r.left() + 1, r.bottom() - 1);
    painter.restore();
}

// eventFilter selects the tab under the pointer before calling this, so a command chosen here is
// sent with that tab current.
void CFileTab::ShowContextMenu(const QPoint& globalPos)
{
    CContextMenu& menu = SharedContextMenu();
    AppendCommandItems(menu, kTabMenu);
    const int chosen = menu.TrackPopup(globalPos, true);
    if (chosen != 0 && m_group->GetArea()->Host().sendCommand)
        m_group->GetArea()->Host().sendCommand(chosen);
}

void CFileTab::OnTabDoubleClick(const QPoint& point)
{
    const TabGroupHost& host = m_group->GetArea()->Host();
    const int index = HitTest(point);
    if (!host.sendCommand)
        return;
    // A negative hit is the strip's empty part, where a double click asks for a new document
    // whatever the setting says; the setting governs closing only.
    if (index < 0)
        host.sendCommand(New);
    else if (SettingOn(&AppSettings::tabAllowDbClick))
        host.sendCommand(Close);
}

// Sets the state that the move and release handlers go by: m_dragStart is the pressed tab, or -1
// beside the tabs, and m_closePressed arms the close box. The result is true on a tab, which keeps
// the press from the bar's own handling.
bool CFileTab::OnMousePress(const QPoint& point)
{
    m_pressPoint = point;
    m_lastPoint = point;
    const int index = HitTest(point);
    m_dragStart = index;
    m_closePressed = index >= 0 && IsOwnerDraw() && GetCloseRect(index).contains(point);
    // The current tab needs no page change, so only its group is made active. A press on the close
    // box of another tab selects nothing, so that tab can be closed without being shown first.
    if (index >= 0 && index == GetCurSel())
        m_group->GetArea()->SetActiveGroup(m_group);
    else if (index >= 0 && !m_closePressed)
        SelectPage(index);
    // The page takes the focus once the click is over.
    QTimer::singleShot(100, this, [this] {
        // The page is looked up when the timer fires, since the click may have changed it by then.
        // With the strip as context, the call is dropped if the strip is destroyed first.
        if (QWidget* page = GetActiveView())
            page->setFocus();
    });
    update();
    return index >= 0;
}

bool CFileTab::OnMouseMove(const QPoint& point, Qt::MouseButtons buttons)
{
    m_lastPoint = point;
    // A drag needs a press that began on a tab but not on its close box, and enough distance,
    // across and down added up: with a drag distance of 10, a move of 6 and 5 starts it.
    if ((buttons & Qt::LeftButton) && m_dragStart >= 0 && !m_closePressed && !m_dragging &&
        SettingOn(&AppSettings::tabAllowDrag) &&
        (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        GetTabBar()->setCursor(Qt::DragMoveCursor);
    }
    const int index = HitTest(point);
    // Leaving the box disarms it for the rest of this press; coming back with the button still
    // down does not arm it again.
    if (m_closePressed && (index != m_dragStart || !GetCloseRect(index).contains(point)))
        m_closePressed = false;
    update();
    return m_dragging;
}

bool CFileTab::OnMouseRelease(const QPoint& point)
{
    const int index = HitTest(point);
    const bool wasDragging = m_dragging;
    if (m_dragging) {
        // The drag ends before the popup of moves can open, so mouse events that arrive while it
        // is up see no drag.
        m_dragging = false;
        GetTabBar()->unsetCursor();
        // Dropped on another tab, the two change places and the dragged one is selected at its new
        // index.
        if (index >= 0 && index != m_dragStart) {
            SwapTabs(m_dragStart, index);
            SelectPage(index);
            m_dragStart = index;
        } else if (index < 0 && (m_group->GetArea()->SecondGroup() != nullptr || GetItemCount() > 1)) {
            // Dropped beside the tabs. A lone document without a second group gets no offer, as
            // moving it would empty its group and merging would leave a single group again.
            OfferMoves(m_group->GetArea()->Host(), mapToGlobal(point));
        }
    }
    if (m_closePressed && IsOwnerDraw()) {
        // Cleared before the close, which may take away the tab and even the whole group.
        m_closePressed = false;
        ClosePressedTab(point);
        return true;
    }
    update();
    return wasDragging || index >= 0;
}

void CFileTab::ClosePressedTab(const QPoint& point)
{
    // The box is tested again at the point of release, so letting go elsewhere closes nothing even
    // if no move event came in between.
    const int index = HitTest(point);
    CDocument* doc = GetTabDocument(index);
    const TabGroupHost& host = m_group->GetArea()->Host();
    if (doc != nullptr && GetCloseRect(index).contains(point) && host.closeDocument)
        host.closeDocument(doc);
}

bool CFileTab::eventFilter(QObject* watched, QEvent* event)
{
    QTabBar* bar = GetTabBar();
    if (watched != bar)
        return CMyTab::eventFilter(watched, event);
    // The bar's events carry points in its own coordinates, while HitTest and GetCloseRect work in
    // those of the strip.
    const auto clientPoint = [this, bar](const QPointF& position) { return bar->mapTo(this, position.toPoint()); };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // The base class sees the press first, but its answer is ignored: OnMousePress decides
        // whether the bar still gets the event.
        CMyTab::eventFilter(watched, event);
        return OnMousePress(clientPoint(mouse->position()));
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        return OnMouseMove(clientPoint(mouse->position()), mouse->buttons());
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        return OnMouseRelease(clientPoint(mouse->position()));
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        OnTabDoubleClick(clientPoint(mouse->position()));
        return true;
    }
    case QEvent::Wheel:
        if (SettingOn(&AppSettings::tabAllowWheel)) {
            // Turned towards the user: the next tab.
            m_group->GetArea()->SwitchTab(static_cast<QWheelEvent*>(event)->angleDelta().y() < 0);
            return true;
        }
        break;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const CDocument* doc = GetTabDocument(HitTest(clientPoint(help->pos())));
        // Beside the tabs the event is swallowed, and the status text stays as it is.
        if (doc == nullptr)
            return true;
        const QString path = doc->IsDetachedFromFile()
            ? QStringLiteral("%1; it was %2")
                  .arg(doc->Location().IsLocal() ? QStringLiteral("No longer on disk") : QStringLiteral("No longer on its site"),
                       ShownFileName(doc->Location().Describe()))
            : doc->ShownLocation();
        // The status bar gets the path even when tooltips are turned off; leaving the bar puts
        // "Ready" back.
        Services::Frame().SetStatusText(StatusMessage, path);
        if (SettingOn(&AppSettings::showTabTooltip))
            QToolTip::showText(help->globalPos(), path, bar);
        return true;
    }
    case QEvent::Leave:
        Services::Frame().SetStatusText(StatusMessage, QStringLiteral("Ready"));
        // Disarming the box and moving the last point off the tabs makes the next painting show no
        // box as pressed or hovered.
        m_closePressed = false;
        m_lastPoint = QPoint(-1, -1);
        update();
        break;
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        const int index = HitTest(clientPoint(menu->pos()));
        if (index >= 0)
            SelectPage(index);
        ShowContextMenu(menu->globalPos());
        return true;
    }
    default:
        break;
    }
    return CMyTab::eventFilter(watched, event);
}
