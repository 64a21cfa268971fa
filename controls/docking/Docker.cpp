// The window library's docker over QDockWidget.
#include "controls/docking/Docker.h"

#include "controls/docking/DockContainer.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>

namespace Win32xx {

namespace {
// Gives a main window's splitter bars between docks their width; only the main window uses it.
class DockBarStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the base style, so the caller must pass one that nobody else
    // owns.
    DockBarStyle(QStyle* base, int width) : QProxyStyle(base), m_width(width) {}
    void SetWidth(int width) { m_width = width; }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Answers this one metric from m_width; other metrics fall through to the base style, so
        // the rest of the window keeps its look.
        if (metric == PM_DockWidgetSeparatorExtent)
            return m_width;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_width;
};
} // namespace

CDocker::CDockClient::CDockClient(CDocker* docker) : QWidget(nullptr), m_docker(docker)
{
    // Without tracking, moves arrive only while a button is down, and mouseMoveEvent could not
    // refresh the close button under a passing cursor.
    setMouseTracking(true);
}

int CDocker::CDockClient::GetCaptionHeight() const { return fontMetrics().height() + 8; }

QSize CDocker::CDockClient::sizeHint() const
{
    // A zero size takes the bar out of sight while it stays installed as the title bar, so
    // QDockWidget does not bring back its own.
    if ((m_docker->GetDockStyle() & DS_NO_CAPTION) != 0)
        return {0, 0};
    return {60, GetCaptionHeight()};
}

QRect CDocker::CDockClient::GetCloseRect() const
{
    // The square follows the caption height: at height 24 the side is 18, and in a caption 200
    // wide it starts at x = 178, which leaves 4 pixels on the right and 3 above and below.
    const int side = GetCaptionHeight() - 6;
    return {width() - side - 4, 3, side, side};
}

// The four colours lie in pairs: 0 and 1 are text and background with focus, 2 and 3 the same
// without it.
QColor CDocker::CDockClient::CaptionText(bool focused) const { return m_docker->m_captionColors[focused ? 0 : 2]; }
QColor CDocker::CDockClient::CaptionBackground(bool focused) const { return m_docker->m_captionColors[focused ? 1 : 3]; }

void CDocker::CDockClient::DrawCloseButton(QPainter& painter, bool focused)
{
    const QRect r = GetCloseRect().adjusted(4, 4, -4, -4);
    painter.setPen(QPen(CaptionText(focused), 2));
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomLeft());
}

void CDocker::CDockClient::paintEvent(QPaintEvent*)
{
    if ((m_docker->GetDockStyle() & DS_NO_CAPTION) != 0)
        return;
    QPainter painter(this);
    const bool focused = m_docker->HasFocusWithin();
    painter.fillRect(rect(), CaptionBackground(focused));
    painter.setPen(CaptionText(focused));
    // Keeps the text clear of the button: with a width of 200 and a button of 18 it spans x = 6 to
    // 171, and the button starts at 178. Longer captions end in an ellipsis.
    const QRect textRect = rect().adjusted(6, 0, -(GetCloseRect().width() + 10), 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(m_docker->GetCaption(), Qt::ElideRight, textRect.width()));
    DrawCloseButton(painter, focused);
}

void CDocker::CDockClient::mousePressEvent(QMouseEvent* event)
{
    // A press on the button only arms it; mouseReleaseEvent decides whether to close.
    if (event->button() == Qt::LeftButton && GetCloseRect().contains(event->position().toPoint())) {
        m_closePressed = true;
        update();
        return;
    }
    // An ignored press goes on to the QDockWidget, which needs it to drag the panel. Accepting it
    // here would pin the docker in place.
    event->ignore();
}

void CDocker::CDockClient::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_closePressed && event->button() == Qt::LeftButton) {
        // Disarmed before anything else, so a release outside the button cancels the close and
        // leaves no pressed state behind.
        m_closePressed = false;
        update();
        if (GetCloseRect().contains(event->position().toPoint()))
            m_docker->CloseActivePanel();
        return;
    }
    event->ignore();
}

void CDocker::CDockClient::mouseMoveEvent(QMouseEvent* event)
{
    update(GetCloseRect());
    event->ignore();
}

void CDocker::CDockClient::leaveEvent(QEvent* event)
{
    // No further move event comes once the cursor has left, so the hovered look has to be
    // repainted away here.
    update();
    QWidget::leaveEvent(event);
}

CDocker::CDocker(QWidget* parent) : QDockWidget(parent), m_dockClient(this)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // Starting colours come from the application's palette at construction and hold until
    // SetCaptionColors replaces them.
    const QPalette pal = QApplication::palette();
    m_captionColors[0] = pal.color(QPalette::HighlightedText);
    m_captionColors[1] = pal.color(QPalette::Highlight);
    m_captionColors[2] = pal.color(QPalette::WindowText);
    m_captionColors[3] = pal.color(QPalette::Button);
    // The caption colour depends on where the focus is, so each focus change repaints it.
    // GetDockClient is virtual and is called when the signal arrives, by which time a derived
    // docker's own bar answers.
    connect(qApp, &QApplication::focusChanged, this, [this] { GetDockClient().update(); });
}

CDocker::~CDocker()
{
    // QObject would drop these connections only at the very end of destruction. A focus change or
    // panel switch before that would call into a docker whose members are already gone.
    disconnect(qApp, nullptr, this, nullptr);
    if (CDockContainer* container = GetContainer())
        disconnect(container, nullptr, this, nullptr);
    // The caption bar is a member: take it out before QDockWidget deletes its children.
    if (titleBarWidget() != nullptr)
        titleBarWidget()->setParent(nullptr);
}

void CDocker::SetView(QWidget& view)
{
    m_view = &view;
    if (auto* container = qobject_cast<CDockContainer*>(&view)) {
        // The container learns its docker here; CloseActivePanel later relies on this link to find
        // the docker of a panel in a group.
        container->SetDocker(this);
        connect(container, &CDockContainer::ActiveContainerChanged, this, &CDocker::ApplyCaption);
    }
    setWidget(&view);
    ApplyCaption();
}

CDockContainer* CDocker::GetContainer() const { return qobject_cast<CDockContainer*>(m_view.data()); }

void CDocker::SetCaption(const QString& caption)
{
    m_caption = caption;
    ApplyCaption();
}

QString CDocker::GetCaption() const
{
    if (CDockContainer* container = GetContainer()) {
        // The active panel's caption wins when it has one; with no container, no active panel or
        // an empty dock caption, the docker's own m_caption is shown.
        if (CDockContainer* active = container->GetActiveContainer(); active != nullptr && !active->GetDockCaption().isEmpty())
            return active->GetDockCaption();
    }
    return m_caption;
}

void CDocker::ApplyCaption()
{
    setWindowTitle(GetCaption());
    GetDockClient().update();
}

void CDocker::SetDockStyle(int style)
{
    m_dockStyle = style;
    // The size hint depends on DS_NO_CAPTION, so the layout must ask for it again; a repaint alone
    // would keep the old height.
    GetDockClient().updateGeometry();
    GetDockClient().update();
}

void CDocker::SetBarWidth(int width)
{
    m_barWidth = width;
    ApplyBarWidth();
}

void CDocker::SetCaptionColors(const QColor& focusedText, const QColor& focusedBackground, const QColor& text,
                               const QColor& background)
{
    m_captionColors[0] = focusedText;
    m_captionColors[1] = focusedBackground;
    m_captionColors[2] = text;
    m_captionColors[3] = background;
    GetDockClient().update();
}

void CDocker::Create()
{
    if (m_created)
        return;
    // Set before the hooks run, so a nested call to Create from one of them returns at once.
    // SetView must come before Create, because the container is created in this single pass.
    m_created = true;
    // Done here and not in the constructor, where the virtual GetDockClient would still return the
    // base bar.
    setTitleBarWidget(&GetDockClient());
    GetDockClient().installEventFilter(this);
    if (CDockContainer* container = GetContainer())
        container->Create();
    OnAttach();
    OnInitialUpdate();
    ApplyCaption();
}

void CDocker::DockIn(QMainWindow* mainWindow, Qt::DockWidgetArea area, int size)
{
    Create();
    // IsDocked follows this pointer first, so it must be cleared once the docker stands on its
    // own.
    m_tabbedInto = nullptr;
    mainWindow->addDockWidget(area, this);
    show();
    // Left and right docks are sized by width, others by height: 200 means 200 wide on the left
    // but 200 high at the bottom.
    const Qt::Orientation orientation =
        area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? Qt::Horizontal : Qt::Vertical;
    mainWindow->resizeDocks({this}, {size}, orientation);
    // Repeated after docking because a width set during Create may have found no main window as
    // parent and was merely stored.
    ApplyBarWidth();
}

void CDocker::DockAsTab(CDocker* target)
{
    // Both dockers need a container, since the tab is made by adding one container to the other. A
    // docker cannot join itself.
    if (target == nullptr || target == this || target->GetContainer() == nullptr || GetContainer() == nullptr)
        return;
    Create();
    target->Create();
    if (auto* mainWindow = qobject_cast<QMainWindow*>(parentWidget()))
        mainWindow->removeDockWidget(this);
    hide();
    target->GetContainer()->AddContainer(GetContainer());
    m_tabbedInto = target;
}

void CDocker::CloseActivePanel()
{
    CDockContainer* container = GetContainer();
    CDockContainer* active = container != nullptr ? container->GetActiveContainer() : nullptr;
    // When the active container is the docker's own there is no guest panel to take out, and the
    // whole docker closes.
    if (active != nullptr && active != container) {
        container->RemoveContainer(active);
        if (CDocker* docker = active->GetDocker())
            docker->m_tabbedInto = nullptr;
        return;
    }
    close();
}

bool CDocker::eventFilter(QObject* watched, QEvent* event)
{
    // A right click on the caption, docked or floating (a floating panel is a window of its own, which the
    // main window's right click never reaches): the window's panels and bars.
    if (watched == &GetDockClient() && event->type() == QEvent::ContextMenu) {
        Services::Frame().ShowPanelsAndBarsMenu(static_cast<QContextMenuEvent*>(event)->globalPos(), false);
        event->accept();
        // Returning true ends the event here, so the caption does not handle the right click a
        // second time.
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

bool CDocker::IsDocked() const
{
    // A tabbed docker is itself hidden, so its state is that of its host, followed through further
    // hosts if they are tabbed too.
    if (m_tabbedInto != nullptr)
        return m_tabbedInto->IsDocked();
    // A floating dock widget keeps the main window as its parent, so the parent alone does not
    // prove that it is docked.
    return qobject_cast<QMainWindow*>(parentWidget()) != nullptr && !isFloating() && !isHidden();
}

bool CDocker::HasFocusWithin() const
{
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && isAncestorOf(focus);
}

void CDocker::ApplyBarWidth()
{
    auto* mainWindow = qobject_cast<QMainWindow*>(parentWidget());
    if (mainWindow == nullptr)
        return;
    // One style serves the whole main window, so its dockers share a single bar width and the last
    // one applied counts.
    if (auto* style = dynamic_cast<DockBarStyle*>(mainWindow->style())) {
        style->SetWidth(m_barWidth);
        return;
    }
    // A new base is created by name because the proxy takes ownership of it; passing the
    // application's style itself would take that away from QApplication.
    auto* style = new DockBarStyle(QStyleFactory::create(QApplication::style()->name()), m_barWidth);
    // setStyle does not take ownership, so the main window is made the parent to delete the style
    // with it.
    style->setParent(mainWindow);
    mainWindow->setStyle(style);
}

} // namespace Win32xx
