// A dialog with the banner across its top.
#include "controls/BannerDialog.h"

#include "core/services/IMainFrame.h"
#include "core/services/Services.h"

// Colours the banner from the frame's rebar theme, or with a fixed pair when no theme is on, and
// creates it before the base class initialises the dialog.
CBannerDialog::CBannerDialog(int resourceId, QWidget* parent) : CMyDialog(resourceId, parent) {}

bool CBannerDialog::OnInitDialog()
{
    if (Services::Frame().IsThemed()) {
        const RebarTheme theme = Services::Frame().GetRebarTheme();
        m_banner.SetColors(theme.band2, theme.band2, 0);
    } else {
        m_banner.SetColors(0xFFFFFF, 0xFFF9F5, 0);
    }
    m_banner.Create(this);
    return CMyDialog::OnInitDialog();
}
