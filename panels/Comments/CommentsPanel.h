// The Comments panel as the main window's panel registry knows it.
#pragma once

#include "core/services/IPanel.h"

class CommentsPanel : public IPanel {
public:
    const PanelInfo& Info() const override;
    QDockWidget* CreateDocker() override;
    static constexpr int kTabIcon = 107;
    int TabIcon() const override { return kTabIcon; }
};
