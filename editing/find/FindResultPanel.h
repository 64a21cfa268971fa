// The Find Result panel as the main window's panel registry knows it.
#pragma once

#include "core/services/IPanel.h"
#include "editing/find/FindResultView.h"

class FindResultPanel : public IPanel {
public:
    // Each panel made opens a double-clicked hit through openHit.
    explicit FindResultPanel(CFindResultView::OpenHit openHit);

    const PanelInfo& Info() const override;
    QDockWidget* CreateDocker() override;

private:
    CFindResultView::OpenHit m_openHit;
};
