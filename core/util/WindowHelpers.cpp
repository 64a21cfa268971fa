// Centring, dialog items, clipboard, font enumeration and menu texts over Qt.
#include "core/util/WindowHelpers.h"

#include "core/ids/CommandIds.h"
#include "core/util/AppGlobals.h"
#include "platform/Clipboard.h"
#include "platform/Win32xx/WndBase.h"
#include "platform/Window.h"

#include <QAction>
#include <QFontDatabase>
#include <QMenu>
#include <QWidget>

QPoint CenterRectInBounds(const QSize& size, const QRect& centreOn, const QRect& bounds)
{
    // Left edge plus half the width: left 100 and width 200 give 200. QRect::center() would give
    // 199, as it counts from the last pixel inside.
    const int centreX = (centreOn.left() + centreOn.left() + centreOn.width()) / 2;
    const int centreY = (centreOn.top() + centreOn.top() + centreOn.height()) / 2;
    int x = centreX - size.width() / 2;
    int y = centreY - size.height() / 2;
    // One past the last pixel; QRect::right() is one less.
    const int boundsRight = bounds.left() + bounds.width();
    const int boundsBottom = bounds.top() + bounds.height();
    if (x + size.width() > boundsRight)
        x = boundsRight - size.width();
    if (y + size.height() > boundsBottom)
        y = boundsBottom - size.height();
    // Comes after the right and bottom limits so that it wins for a window larger than the bounds:
    // width 1200 in 0 to 1000 gives x = -200 above and 0 here.
    x = std::max(x, bounds.left());
    y = std::max(y, bounds.top());
    return {x, y};
}

void CenterWindowOnMonitor(QWidget* window, QWidget* over)
{
    if (window == nullptr)
        return;
    if (over == nullptr)
        over = window->parentWidget();
    // A child widget is placed in its parent's coordinates and kept within the parent's area, not
    // the monitor's.
    if (!window->isWindow()) {
        QWidget* parent = window->parentWidget();
        if (parent == nullptr)
            return;
        QRect centreOn = parent->rect();
        // mapTo needs parent to be an ancestor of over, so for a child window the caller may pass
        // only a widget inside the same parent.
        if (over != nullptr && over != parent)
            centreOn = QRect(over->mapTo(parent, QPoint(0, 0)), over->size());
        window->move(CenterRectInBounds(window->size(), centreOn, parent->rect()));
        return;
    }
    // A hidden or minimized window gives no useful place; the window is then centred in the work
    // area found through the main window.
    if (over != nullptr && (!over->isVisible() || over->isMinimized()))
        over = nullptr;
    const QRect bounds = Platform::WorkArea(over != nullptr ? over : MainWindowHandle);
    const QRect centreOn = over != nullptr ? over->frameGeometry() : bounds;
    // Measured with the frame, since move() places the frame's corner of a top-level window.
    window->move(CenterRectInBounds(window->frameGeometry().size(), centreOn, bounds));
}

void EnableDlgItem(QWidget* dialog, int id, bool enable)
{
    if (QWidget* item = Win32xx::FindDlgItem(dialog, id))
        item->setEnabled(enable);
}

bool CopyTextToClipboard(const QString& text)
{
    // An empty text that is not null still goes to the clipboard.
    if (text.isNull())
        return false;
    return Platform::SetClipboardText(text);
}

int FontEnumProc(const QString& face, bool trueType, bool fixedPitch, FontEnumContext& context)
{
    if (context.faces == nullptr || face.startsWith(u'@'))
        return 1;
    if ((trueType && !context.includeTrueType) || (context.fixedPitchOnly && !fixedPitch))
        return 1;
    // Faces already in the caller's list count too, so a list filled beforehand gets no
    // duplicates.
    if (!context.faces->contains(face))
        context.faces->append(face);
    return 1;
}

void EnumFontFaces(FontEnumContext& context)
{
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families)
        FontEnumProc(family, QFontDatabase::isScalable(family), QFontDatabase::isFixedPitch(family), context);
}

QString StripMenuText(const QString& text)
{
    // The tab parts the caption from its shortcut: "&Open\tCtrl+O" gives "Open". A doubled "&&" is
    // removed whole as well.
    QString clean = text.section(u'\t', 0, 0);
    clean.remove(u'&');
    return clean;
}

namespace {

constexpr int kMaxMenuText = 80;

QAction* FindActionByCommand(const QMenu* menu, int id)
{
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        // Depth first in menu order, and the first match wins. An item that opens a sub-menu is
        // searched but never returned itself, whatever its data holds.
        if (action->menu() != nullptr) {
            // The isValid() test below matters for id 0: an action without data would read as 0
            // and match.
            if (QAction* found = FindActionByCommand(action->menu(), id))
                return found;
        } else if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

QString GetMenuItemTextClean(const QMenu* menu, int item, MenuLookup lookup)
{
    // These two names need no menu, so they are answered before the null check.
    if (lookup == MenuLookup::ByCommand) {
        if (item == 0)
            return QStringLiteral("Separator");
        if (item == CommandId::QuickSearchBox)
            return QStringLiteral("Quick Search ComboBox");
    }
    if (menu == nullptr)
        return QString();
    const QAction* action = nullptr;
    if (lookup == MenuLookup::ByCommand) {
        action = FindActionByCommand(menu, item);
    } else if (item >= 0 && item < menu->actions().size()) {
        action = menu->actions().at(item);
    }
    // Cut before cleaning, so "&" and the shortcut count towards the 80 characters.
    return action != nullptr ? StripMenuText(action->text().left(kMaxMenuText)) : QString();
}

QMenu* FindSubMenuByText(const QMenu* menu, const QString& text)
{
    if (menu == nullptr)
        return nullptr;
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        // The same cut as in GetMenuItemTextClean, so a text longer than 80 characters matches
        // nothing. The first match ends the search: if that item opens no sub-menu the result is
        // null, even when a later item has the same text.
        if (StripMenuText(action->text().left(kMaxMenuText)) == text)
            return action->menu();
    }
    return nullptr;
}

int GetKeyNameCount()
{
    return 91;
}
