// The program's toolbar.
#include "controls/MyToolBar.h"

#include "controls/ContextMenu.h"
#include "core/util/AppGlobals.h"
#include "platform/Win32xx/Resource.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QStyle>
#include <QStyleOption>

namespace {
constexpr QRgb kMaskColor = qRgb(0xC0, 0xC0, 0xC0);

struct MenuEntry {
    int id;
    const char* text;
};
constexpr MenuEntry kToolbarMenu[] = {
    {40159, "Main Toolbar"}, {40200, "Html Toolbar"}, {40202, "Web Toolbar"}, {40203, "External Toolbar"},
    {40145, "Status Bar"},   {0, ""},                 {40233, "Customize Toolbar"}, {40225, "Lock Toolbar"},
};

constexpr int kInitiallyDisabled[] = {
    40006, 40009, 40010, 40012, 40018, 40021, 40023, 40033, 40057, 40059, 40060, 40065, 40066, 40079, 40080,
    40085, 40104, 40120, 40124, 40125, 40142, 40143, 40171, 40172, 40175, 40177, 40178, 40214, 40226,
};
} // namespace

bool IsToolbarButtonInitiallyEnabled(int id)
{
    for (int disabled : kInitiallyDisabled) {
        if (disabled == id)
            return false;
    }
    return true;
}

CMyToolBar::CMyToolBar(QWidget* parent) : CToolBar(parent) {}

bool CMyToolBar::SetBitmap(int bitmapId)
{
    const QImage strip = Win32xx::LoadBitmapResource(bitmapId);
    if (strip.isNull())
        return false;
    const QList<QPixmap> normal = Win32xx::CutImageStrip(strip, 16, kMaskColor);
    QList<QPixmap> disabled;
    QStyleOption option;
    option.initFrom(this);
    for (const QPixmap& image : normal)
        disabled << style()->generatedIconPixmap(QIcon::Disabled, image, &option);
    SetImages(normal, disabled);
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
    for (const MenuEntry& entry : kToolbarMenu) {
        ContextMenuItem item;
        item.id = entry.id;
        item.text = QString::fromLatin1(entry.text);
        menu.AppendItem(item);
    }
    menu.TrackPopup(event->globalPos(), false);
    event->accept();
}
