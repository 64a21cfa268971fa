// The window library's toolbar over QToolBar.
#include "platform/Win32xx/ToolBar.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace Win32xx {

namespace {
// Maps command ids onto QToolBar actions: the id sits in the action's data, and lookups scan the
// actions for it. A triggered action sends its id up the parent chain until a window handles it,
// while a press on a drop-down arrow is caught by the event filter and sent as a notification to
// the direct parent alone. Image numbers and styles are kept beside the actions, so an image list
// set later still reaches buttons already added.
const char* const kDropDownId = "qdDropDownId";

int ActionId(const QAction* action)
{
    return action != nullptr ? action->data().toInt() : 0;
}

// Commands go to the nearest window above the toolbar that handles them.
void SendCommandUp(QWidget* from, int id)
{
    // The walk starts at the parent, so the toolbar's own OnCommand is not asked. A command that
    // no window handles is dropped.
    for (QWidget* w = from->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (CWndBase* wnd = WndFromWidget(w); wnd != nullptr && wnd->OnCommand(id, 0))
            return;
    }
}
} // namespace

CToolBar::CToolBar(QWidget* parent) : QToolBar(parent)
{
    setIconSize(QSize(16, 16));
    setMovable(false);
    connect(this, &QToolBar::actionTriggered, this, &CToolBar::OnTriggered);
}

void CToolBar::Attach()
{
    if (m_attached)
        return;
    // Set before the hook runs, so an OnAttach that calls Attach again does not recurse.
    m_attached = true;
    OnAttach();
}

QAction* CToolBar::AddButton(int id, bool enabled)
{
    if (id == 0) {
        QAction* sep = addSeparator();
        sep->setData(0);
        return sep;
    }
    auto* action = new QAction(this);
    action->setData(id);
    action->setEnabled(enabled);
    return AddButton(action);
}

QAction* CToolBar::AddButton(QAction* action)
{
    addAction(action);
    // A separator made from id 0 returns before this and uses up no image: ids 5, 0, 7 give button
    // 7 image 1, though its index is 2.
    m_imageOfAction.insert(action, m_nextImage++);
    ApplyImage(action);
    return action;
}

int CToolBar::CommandToIndex(int id) const
{
    const QList<QAction*> list = actions();
    for (int i = 0; i < list.size(); ++i) {
        // Separators carry id 0, so a search for 0 finds nothing instead of the first of them.
        // With duplicate ids the first button wins.
        if (id != 0 && ActionId(list.at(i)) == id)
            return i;
    }
    return -1;
}

QAction* CToolBar::GetAction(int id) const
{
    const int index = CommandToIndex(id);
    return index >= 0 ? actions().at(index) : nullptr;
}

QWidget* CToolBar::GetButtonWidget(int id) const
{
    QAction* action = GetAction(id);
    return action != nullptr ? widgetForAction(action) : nullptr;
}

void CToolBar::EnableButton(int id, bool enable)
{
    if (QAction* action = GetAction(id))
        action->setEnabled(enable);
}

void CToolBar::CheckButton(int id, bool check)
{
    if (QAction* action = GetAction(id)) {
        // The action stays checkable after an uncheck, so a later click toggles it.
        action->setCheckable(true);
        action->setChecked(check);
    }
}

bool CToolBar::IsButtonEnabled(int id) const
{
    QAction* action = GetAction(id);
    return action != nullptr && action->isEnabled();
}

void CToolBar::SetImages(const QList<QPixmap>& normal, const QList<QPixmap>& disabled)
{
    QList<QIcon> icons;
    for (qsizetype i = 0; i < normal.size(); ++i) {
        icons << QIcon(normal.at(i));
        if (i < disabled.size())
            icons.back().addPixmap(disabled.at(i), QIcon::Disabled);
    }
    SetImages(icons);
}

void CToolBar::SetImages(const QList<QIcon>& icons)
{
    m_images = icons;
    for (QAction* action : actions())
        ApplyImage(action);
}

void CToolBar::ApplyImage(QAction* action)
{
    const int image = m_imageOfAction.value(action, -1);
    // A button without an image in the list keeps the icon it has.
    if (image < 0 || image >= m_images.size())
        return;
    action->setIcon(m_images.at(image));
}

bool CToolBar::SetStyleOfButton(int id, int style)
{
    QAction* action = GetAction(id);
    if (action == nullptr)
        return false;
    m_styles.insert(id, style);
    auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
    // The property marks a button already set up, so a repeated call adds no second menu.
    if (button != nullptr && (style & BTNS_DROPDOWN) != 0 && button->property(kDropDownId).isNull()) {
        // The menu only makes the button draw its arrow; a press on the arrow is a drop-down notification.
        button->setMenu(new QMenu(button));
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setProperty(kDropDownId, id);
        button->installEventFilter(this);
    }
    return true;
}

int CToolBar::GetStyleOfButton(int id) const { return m_styles.value(id, TBSTYLE_BUTTON); }

bool CToolBar::PlaceControl(QWidget* control, int id, int width)
{
    QAction* action = GetAction(id);
    if (action == nullptr || control == nullptr)
        return false;
    m_styles.insert(id, TBSTYLE_SEP);
    control->setFixedWidth(width);
    // The control gets an action of its own in front of the button's, which moves the button and
    // those after it up one index. The hidden action stays in the list, so the id is still found.
    insertWidget(action, control);
    action->setVisible(false);
    return true;
}

bool CToolBar::eventFilter(QObject* watched, QEvent* event)
{
    // Only a drop-down button has an arrow: a press anywhere on another button is its click, also where
    // the filter watches it for a subclass (a toolbar that watches every child).
    auto* button = qobject_cast<QToolButton*>(watched);
    if (button != nullptr && event->type() == QEvent::MouseButtonPress && button->property(kDropDownId).isValid()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The style computes the arrow's rectangle from an option filled in as for a menu button;
        // the result is in button coordinates, like the mouse position.
        QStyleOptionToolButton option;
        option.initFrom(button);
        option.features = QStyleOptionToolButton::MenuButtonPopup;
        option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        const QRect arrow = button->style()->subControlRect(QStyle::CC_ToolButton, &option,
                                                            QStyle::SC_ToolButtonMenu, button);
        if (mouse->button() == Qt::LeftButton && arrow.contains(mouse->position().toPoint())) {
            // The rectangle and the record live on the stack, so a receiver must not keep pointers
            // to them after the call.
            QRect rect = button->geometry();
            ToolBarNotify notify;
            notify.hwndFrom = this;
            notify.code = TBN_DROPDOWN;
            notify.iItem = button->property(kDropDownId).toInt();
            notify.rcButton = &rect;
            SendNotify(parentWidget(), 0, &notify);
            // Consuming the press keeps the button from opening its empty menu.
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

void CToolBar::OnTriggered(QAction* action)
{
    const int id = ActionId(action);
    if (id != 0)
        SendCommandUp(this, id);
}

} // namespace Win32xx
