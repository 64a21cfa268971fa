// Control ids kept as a dynamic property on each control.
#include "platform/DialogItem.h"

#include <QVariant>
#include <QWidget>

namespace Platform {
namespace {
// Numeric ids live in a dynamic property on the widget itself, so lookup needs no table and an id
// goes away with its control.
constexpr char kIdProperty[] = "dlgItemId";
}

void SetDlgItemId(QWidget* control, int id)
{
    if (control != nullptr)
        control->setProperty(kIdProperty, id);
}

int DlgItemId(const QWidget* control)
{
    return control != nullptr ? control->property(kIdProperty).toInt() : 0;
}

QWidget* FindDlgItem(const QWidget* dialog, int id)
{
    if (dialog == nullptr)
        return nullptr;
    // The search is recursive, so controls nested in group boxes or pages are found too.
    const auto children = dialog->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (DlgItemId(child) == id)
            return child;
    }
    return nullptr;
}

} // namespace Platform
