// The base of dialogs that live inside docking panels, painted in the main window's theme colour.
#pragma once

#include "controls/MyDialog.h"

class CColorDialog : public CMyDialog {
    Q_OBJECT
public:
    explicit CColorDialog(int resourceId, QWidget* parent = nullptr);
};
