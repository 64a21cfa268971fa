// The Find Result panel as the main window's panel registry knows it.
#pragma once

#include "core/services/IPanel.h"
#include "editing/find/FindResultView.h"

class FindResultPanel : public IPanel {
public:
    static constexpr int kTabIcon = 130;

    // Each panel made opens a double-clicked hit through openHit.
    explicit FindResultPanel(CFindResultView::OpenHit openHit);

    const PanelInfo& Info() const override;
    QDockWidget* CreateDocker() override;
    int TabIcon() const override { return kTabIcon; }

private:
    CFindResultView::OpenHit m_openHit;
};
