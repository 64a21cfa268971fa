// The program's toolbar.
#include "controls/MyToolBar.h"

#include "controls/CommandPopup.h"
#include "controls/ContextMenu.h"
#include "core/ids/CommandIds.h"
#include "core/util/AppGlobals.h"
#include "platform/Win32xx/ImageStrip.h"

#include <QAction>
#include <QContextMenuEvent>

namespace {
constexpr QRgb kMaskColor = qRgb(0xC0, 0xC0, 0xC0);

// The right-click menu of the main window's toolbars.
constexpr int kToolbarMenu[] = {
    CommandId::ShowMainToolbar,    CommandId::ShowHtmlToolbar, CommandId::ShowBrowserToolbar,
    CommandId::ShowExternalToolbar, CommandId::ShowStatusBar,  0,
    CommandId::CustomizeToolbar,   CommandId::LockToolbar,
};
} // namespace

CMyToolBar::CMyToolBar(QWidget* parent) : CToolBar(parent) {}

bool CMyToolBar::SetBitmap(int bitmapId)
{
    // The pictures are drawn when their buttons are first shown.
    const auto strip = std::make_shared<Win32xx::ImageStrip>(bitmapId, 16, kMaskColor);
    const int count = strip->Count();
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
    // Only the main window's own toolbars offer the menu; panel toolbars do not.
    QWidget* owner = parentWidget();
    const bool onMainWindow = owner != nullptr && MainWindowHandle != nullptr &&
                              (owner == MainWindowHandle || owner->parentWidget() == MainWindowHandle);
    if (!onMainWindow) {
        event->accept();
        return;
    }
    CContextMenu& menu = SharedContextMenu();
    AppendCommandItems(menu, kToolbarMenu);
    menu.TrackPopup(event->globalPos(), false);
    event->accept();
}
