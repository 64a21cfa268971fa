// Dialogs inside docking panels, on the rebar's first background colour.
#include "controls/ColorDialog.h"

#include "controls/FrameHooks.h"

CColorDialog::CColorDialog(int resourceId, QWidget* parent) : CMyDialog(resourceId, parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Win32xx::ColorFromRef(FrameRebarTheme().bkgnd1));
    setPalette(pal);
    setAutoFillBackground(true);
}
