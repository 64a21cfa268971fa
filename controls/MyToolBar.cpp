// The program's toolbar.
#include "controls/MyToolBar.h"

#include "controls/ContextMenu.h"
#include "core/ids/CommandIds.h"
#include "core/util/AppGlobals.h"
#include "platform/Win32xx/ImageStrip.h"

#include <QAction>
#include <QContextMenuEvent>

namespace {
constexpr QRgb kMaskColor = qRgb(0xC0, 0xC0, 0xC0);

struct MenuEntry {
    int id;
    const char* text;
};
constexpr MenuEntry kToolbarMenu[] = {
    {CommandId::ShowMainToolbar, "Main Toolbar"},
    {CommandId::ShowHtmlToolbar, "Html Toolbar"},
    {CommandId::ShowBrowserToolbar, "Web Toolbar"},
    {CommandId::ShowExternalToolbar, "External Toolbar"},
    {CommandId::ShowStatusBar, "Status Bar"},
    {0, ""},
    {CommandId::CustomizeToolbar, "Customize Toolbar"},
    {CommandId::LockToolbar, "Lock Toolbar"},
};

// The main toolbar's commands that need a document, an edit or a recorded macro first.
constexpr int kInitiallyDisabled[] = {
    CommandId::Reload, CommandId::Save, CommandId::SaveAll, CommandId::Undo, CommandId::Redo, CommandId::Cut,
    CommandId::Copy, CommandId::Paste, CommandId::CopyBookmarkedLines, CommandId::CutBookmarkedLines,
    CommandId::DeleteBookmarkedLines, CommandId::ClearAllBookmarks, CommandId::NextBookmark,
    CommandId::PreviousBookmark, CommandId::GoToMatchingBrace, CommandId::NextEditPosition,
    CommandId::PreviousEditPosition, CommandId::SearchAllInCurrentProject, CommandId::AlignByEquals,
    CommandId::AlignByString, CommandId::SortLines, CommandId::StreamComment, CommandId::ToggleBlockComment,
    CommandId::MoveToVerticalTabGroup, CommandId::MoveToHorizontalTabGroup, CommandId::RotateTabGroup,
    CommandId::MacroPlayback, CommandId::MacroStopRecording, CommandId::MacroSave,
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
    for (const MenuEntry& entry : kToolbarMenu) {
        ContextMenuItem item;
        item.id = entry.id;
        item.text = QString::fromLatin1(entry.text);
        menu.AppendItem(item);
    }
    menu.TrackPopup(event->globalPos(), false);
    event->accept();
}
