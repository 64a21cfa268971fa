// A dialog with the banner across its top: icon, title and caption.
#pragma once

#include "controls/MyDialog.h"
#include "controls/TamSideBannerWnd.h"

class CBannerDialog : public CMyDialog {
    Q_OBJECT
public:
    explicit CBannerDialog(int resourceId, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    CTamSideBannerWnd& GetBanner() { return m_banner; }

protected:
    CTamSideBannerWnd m_banner;
};
