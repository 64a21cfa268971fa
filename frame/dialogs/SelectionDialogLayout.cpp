// Laying out a choosing dialog.
#include "frame/dialogs/SelectionDialogLayout.h"

#include "controls/MyDialog.h"
#include "platform/Win32xx/Dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

// Stacks caption, list and button row from top to bottom and returns the combo still empty, for
// the caller to fill; the dialog is parent to the label and combo and deletes them.
QComboBox* BuildSelectionDialogBody(QWidget* dialog, const QString& caption, int comboId)
{
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(caption, dialog));
    auto* combo = new QComboBox(dialog);
    Win32xx::SetDlgCtrlID(combo, comboId);
    layout->addWidget(combo);
    layout->addStretch(1);
    CMyDialog::AddOkCancelRow(dialog, layout);
    dialog->setMinimumWidth(351);
    return combo;
}
