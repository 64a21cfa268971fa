// The program's toolbar.
#include "controls/MyToolBar.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "platform/Win32xx/ImageStrip.h"

#include <QAction>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QMainWindow>

namespace {
// Builds the toolbar's button images from a bitmap strip, sizes its buttons, places controls over
// them and routes right clicks to the main window's menu. Child widgets are watched from the
// moment they are polished, so that a right click on a disabled one can be turned into a click on
// the bar itself. Both routes end in contextMenuEvent, which alone decides whether a menu appears.
constexpr QRgb kMaskColor = qRgb(0xC0, 0xC0, 0xC0);
} // namespace

CMyToolBar::CMyToolBar(QWidget* parent) : CToolBar(parent) {}

bool CMyToolBar::SetBitmap(int bitmapId)
{
    // The pictures are drawn when their buttons are first shown.
    const auto strip = std::make_shared<Win32xx::ImageStrip>(bitmapId, 16, kMaskColor);
    const int count = strip->Count();
    // A strip without pictures leaves the present images in place.
    if (count == 0)
        return false;
    QList<QIcon> icons;
    for (int i = 0; i < count; ++i)
        icons << Win32xx::ImageStrip::Icon(strip, i);
    SetImages(icons);
    return true;
}

bool CMyToolBar::SetButtonStyle(int id, int style)
{
    return SetStyleOfButton(id, style);
}

bool CMyToolBar::SetButtonWidth(int id, int width)
{
    QWidget* button = GetButtonWidget(id);
    if (button == nullptr)
        return false;
    button->setFixedWidth(width);
    // The bar's size hint may have changed with the button, so the layout has to ask for it again.
    NotifyResize();
    return true;
}

void CMyToolBar::AddControl(QWidget* control, int id, int width)
{
    if (CommandToIndex(id) < 0)
        return;
    PlaceControl(control, id, width);
}

void CMyToolBar::NotifyResize()
{
    updateGeometry();
}

void CMyToolBar::contextMenuEvent(QContextMenuEvent* event)
{
    // The main window's own toolbars, docked or floating, offer the window's panels and bars with the toolbar
    // commands; panel toolbars offer nothing.
    if (qobject_cast<QMainWindow*>(parentWidget()) != nullptr)
        Services::Frame().ShowPanelsAndBarsMenu(event->globalPos(), true);
    // Accepted even when no menu was shown, or the click would pass on to the parent widget.
    event->accept();
}

void CMyToolBar::childEvent(QChildEvent* event)
{
    CToolBar::childEvent(event);
    // Polished comes after the child is fully constructed, unlike the added event.
    if (event->polished() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

bool CMyToolBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* child = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::ContextMenu && child != nullptr && child->parentWidget() == this &&
        !child->isEnabled()) {
        auto* click = static_cast<QContextMenuEvent*>(event);
        // The position is moved into the bar's coordinates: a click at (5, 6) in a child at (40,
        // 2) becomes (45, 8).
        QContextMenuEvent onBar(click->reason(), child->mapToParent(click->pos()), click->globalPos(), click->modifiers());
        contextMenuEvent(&onBar);
        return true;
    }
    return CToolBar::eventFilter(watched, event);
}
