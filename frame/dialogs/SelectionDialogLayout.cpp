// Laying out a choosing dialog.
#include "frame/dialogs/SelectionDialogLayout.h"

#include "platform/Win32xx/Dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QComboBox* BuildSelectionDialogBody(QWidget* dialog, const QString& caption, int comboId)
{
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(caption, dialog));
    auto* combo = new QComboBox(dialog);
    Win32xx::SetDlgCtrlID(combo, comboId);
    layout->addWidget(combo);
    layout->addStretch(1);
    auto* line = new QFrame(dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    Win32xx::SetDlgCtrlID(ok, Win32xx::IDOK);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    Win32xx::SetDlgCtrlID(cancel, Win32xx::IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    dialog->setMinimumWidth(351);
    return combo;
}
