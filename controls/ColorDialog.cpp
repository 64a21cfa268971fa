// Dialogs inside docking panels, on the rebar's first background colour.
#include "controls/ColorDialog.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"

CColorDialog::CColorDialog(int resourceId, QWidget* parent) : CMyDialog(resourceId, parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Win32xx::ColorFromRef(Services::Frame().GetRebarTheme().bkgnd1));
    setPalette(pal);
    setAutoFillBackground(true);
}
