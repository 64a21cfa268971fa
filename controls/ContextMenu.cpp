// The popup-menu builder over QMenu.
#include "controls/ContextMenu.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/util/AppGlobals.h"
#include "platform/Win32xx/Resource.h"

#include <QCoreApplication>
#include <QMenu>

namespace {
// Builds a QMenu item by item, shows it, and turns the choice into a returned id or a command for
// the main window. Each item's action carries its id as data, which is how later lookups and the
// result find it. The first AppendItem creates the menu and TrackPopup ends by destroying it, so
// states are set between the two and NumberItemsLocally comes before the first item.
constexpr int kMaxSelectedText = 80;

// Walks the menu depth first; a sub-menu's own action is listed ahead of its items.
QList<QAction*> AllActions(QMenu* menu)
{
    QList<QAction*> result;
    if (menu == nullptr)
        return result;
    for (QAction* action : menu->actions()) {
        result << action;
        if (action->menu() != nullptr)
            result << AllActions(action->menu());
    }
    return result;
}
} // namespace

CContextMenu::~CContextMenu() { Destroy(); }

QAction* CContextMenu::FindAction(int id) const
{
    for (QAction* action : AllActions(m_menu)) {
        if (action->menu() == nullptr && !action->isSeparator() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

void CContextMenu::AppendItem(const ContextMenuItem& item)
{
    if (item.id < -1)
        return;
    if (m_menu == nullptr)
        m_menu = new QMenu(MainWindowHandle);
    QMenu* target = m_menu;
    // The item goes into the sub-menu added last; without one it falls back to the main menu.
    if (item.id >= 0 && item.intoSubMenu && !m_subMenus.isEmpty() && m_subMenus.last() != nullptr)
        target = m_subMenus.last();

    // The action before which the item goes; null appends.
    QAction* before = nullptr;
    if (item.byCommand) {
        before = FindAction(item.position);
    } else if (item.position >= 0 && item.position < target->actions().size()) {
        before = target->actions().at(item.position);
    }

    // A new sub-menu is inserted in the top-level menu even if intoSubMenu is set, and becomes the
    // target of later items that set it.
    if (item.id == -1) {
        auto* sub = new QMenu(item.text, m_menu);
        m_menu->insertMenu(m_menu->actions().contains(before) ? before : nullptr, sub);
        m_subMenus.append(sub);
        return;
    }
    // FindAction searches all levels, so the action found may sit in another menu than the target;
    // the item is then appended.
    if (!target->actions().contains(before))
        before = nullptr;
    if (item.id == 0) {
        QAction* sep = target->insertSeparator(before);
        sep->setData(0);
        return;
    }
    auto* action = new QAction(item.text, target);
    action->setData(item.id);
    IMainFrame& frame = Services::Frame();
    if (item.icon >= 0) {
        if (!m_localNumbers)
            frame.AddMenuIconFromResource(item.id, item.icon);
        action->setIcon(Win32xx::LoadIconResource(item.icon));
    } else if (QAction* frameAction = m_localNumbers ? nullptr : frame.GetCommandAction(item.id)) {
        action->setIcon(frameAction->icon());
    }
    target->insertAction(before, action);
}

int CContextMenu::TrackPopup(const QPoint& screenPoint, bool returnCommand)
{
    m_selectedText.clear();
    if (m_menu == nullptr)
        return 0;
    IMainFrame& frame = Services::Frame();
    frame.UpdateCommandStates();
    // Items share the enabled and checked state of the main window's commands.
    for (QAction* action : m_localNumbers ? QList<QAction*>() : AllActions(m_menu)) {
        // Sub-menu actions carry no data and separators carry 0, so both are skipped. For ids the
        // main window knows, the state copied here replaces what EnableItem set earlier.
        const int id = action->data().toInt();
        QAction* frameAction = id > 0 ? frame.GetCommandAction(id) : nullptr;
        if (frameAction == nullptr || frameAction == action)
            continue;
        action->setEnabled(frameAction->isEnabled());
        if (frameAction->isCheckable()) {
            action->setCheckable(true);
            action->setChecked(frameAction->isChecked());
        }
    }
    QPointer<QMenu> menu = m_menu;
    QAction* chosen = menu->exec(screenPoint);
    int result = 1;
    int id = 0;
    if (chosen != nullptr && !chosen->isSeparator() && chosen->menu() == nullptr)
        id = chosen->data().toInt();
    if (returnCommand) {
        result = id;
        if (id != 0)
            m_selectedText = chosen->text().left(kMaxSelectedText);
    }
    // The id and text are read before the menu goes, and the command is sent after, so a command
    // that opens a menu of its own finds the shared builder empty.
    Destroy();
    if (!returnCommand && id != 0)
        Services::Frame().SendCommand(id);   // the menu ran an event loop: fetch the frame again
    return result;
}

void CContextMenu::EnableItem(int id, bool enable)
{
    if (QAction* action = FindAction(id))
        action->setEnabled(enable);
}

void CContextMenu::CheckItem(int id, bool check)
{
    if (QAction* action = FindAction(id)) {
        action->setCheckable(true);
        action->setChecked(check);
    }
}

QString CContextMenu::GetSelectedCaption() const
{
    // "Copy\tCtrl+C" gives "Copy"; a text without a tab is returned whole.
    const qsizetype tab = m_selectedText.indexOf(QLatin1Char('\t'));
    return tab >= 0 ? m_selectedText.left(tab) : m_selectedText;
}

void CContextMenu::Destroy()
{
    m_localNumbers = false;
    m_subMenus.clear();
    // The shared builder is a static and can outlive the application object; the menu is then left
    // alone, since widgets need the application. m_selectedText is kept for reading after
    // TrackPopup.
    if (m_menu != nullptr && QCoreApplication::instance() != nullptr) {
        m_menu->hide();
        m_menu->deleteLater();
    }
    m_menu = nullptr;
}

CContextMenu& SharedContextMenu()
{
    static CContextMenu menu;
    return menu;
}
