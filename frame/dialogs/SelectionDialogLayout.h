// The body shared by the two choosing dialogs: a caption over a drop-down list, then OK and Cancel.
#pragma once

#include <QString>

class QComboBox;
class QWidget;

QComboBox* BuildSelectionDialogBody(QWidget* dialog, const QString& caption, int comboId);
