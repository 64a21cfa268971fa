// The Output panel as the main window's panel registry knows it.
#pragma once

#include "core/services/IPanel.h"

class OutputPanel : public IPanel {
public:
    const PanelInfo& Info() const override;
    QDockWidget* CreateDocker() override;
    static constexpr int kTabIcon = 140;
    int TabIcon() const override { return kTabIcon; }
    // Log lines written before the panel is made wait for it.
    void Defer() override;
};
