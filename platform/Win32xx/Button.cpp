// The window library's push button.
#include "platform/Win32xx/Button.h"

#include <QLayout>

namespace Win32xx {

namespace {
// The layout that holds a widget directly, searched from its parent's layout down.
QLayout* LayoutHolding(QLayout* layout, QWidget* widget)
{
    // Ends the recursion: itemAt(i)->layout() is null for an item that holds a widget or a spacer,
    // so only nested layouts are searched further.
    if (layout == nullptr)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* found = LayoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}
} // namespace

CButton::CButton(QWidget* parent) : QPushButton(parent) {}

bool CButton::AttachDlgItem(int id, QWidget* dialog)
{
    QWidget* item = FindDlgItem(dialog, id);
    // The id already belongs to this button, so there is nothing to copy or delete, and OnAttach
    // does not run again.
    if (item == this) {
        m_attached = true;
        return true;
    }
    auto* old = qobject_cast<QPushButton*>(item);
    if (old == nullptr)
        return false;
    QWidget* parent = old->parentWidget();
    setParent(parent);
    setText(old->text());
    setDefault(old->isDefault());
    setAutoDefault(old->autoDefault());
    setEnabled(old->isEnabled());
    setToolTip(old->toolTip());
    setSizePolicy(old->sizePolicy());
    setMinimumSize(old->minimumSize());
    SetDlgCtrlID(this, id);
    if (QLayout* layout = LayoutHolding(parent != nullptr ? parent->layout() : nullptr, old)) {
        // replaceWidget hands back the layout item that held the old button, and the caller owns
        // it. The button itself is still alive and is deleted below.
        delete layout->replaceWidget(old, this);
    } else {
        setGeometry(old->geometry());
    }
    stackUnder(old);
    QWidget::setTabOrder(old, this);
    // isHidden tells whether the old button itself was hidden. isVisible would also be false just
    // because the dialog is not on screen yet.
    setVisible(!old->isHidden());
    const bool hadFocus = old->hasFocus();
    delete old;
    if (hadFocus)
        setFocus();
    m_attached = true;
    OnAttach();
    return true;
}

} // namespace Win32xx
