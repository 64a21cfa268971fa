// Control ids and notification delivery for the window-library stand-ins.
#include "platform/Win32xx/WndBase.h"

#include <QWidget>

namespace Win32xx {

namespace {
// Links Qt widgets to the CWndBase hooks: a cast finds a widget's hooks, notifications are direct
// calls into them, and control ids sit in a dynamic property that the recursive search reads.
const char* const kCtrlIdProperty = "qdCtrlId";
} // namespace

CWndBase* WndFromWidget(QWidget* widget)
{
    return dynamic_cast<CWndBase*>(widget);
}

intptr_t SendNotify(QWidget* target, quintptr wParam, NotifyHeader* header)
{
    CWndBase* wnd = WndFromWidget(target);
    return wnd != nullptr ? wnd->OnNotify(wParam, header) : 0;
}

void CreateOnce(QWidget* widget, CWndBase& hooks, QWidget* parent, bool& created)
{
    // Reparenting hides a widget, so an unchanged parent is left alone.
    if (parent != nullptr && widget->parentWidget() != parent)
        widget->setParent(parent);
    if (created)
        return;
    // Set before the hooks, so a nested call does not run them twice.
    created = true;
    hooks.OnAttach();
    hooks.OnInitialUpdate();
}

void SetDlgCtrlID(QWidget* widget, int id)
{
    if (widget != nullptr)
        widget->setProperty(kCtrlIdProperty, id);
}

int GetDlgCtrlID(const QWidget* widget)
{
    return widget != nullptr ? widget->property(kCtrlIdProperty).toInt() : 0;
}

QWidget* FindDlgItem(const QWidget* parent, int id)
{
    // A widget without an id reports 0, so 0 cannot be searched for.
    if (parent == nullptr || id == 0)
        return nullptr;
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Child windows such as dialogs are skipped with all their contents.
        if (w == nullptr || w->isWindow())
            continue;
        if (GetDlgCtrlID(w) == id)
            return w;
        if (QWidget* found = FindDlgItem(w, id))
            return found;
    }
    return nullptr;
}

} // namespace Win32xx
