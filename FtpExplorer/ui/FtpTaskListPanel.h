// The FTP Task List panel as the main window's panel registry knows it.
#pragma once

#include "core/services/IPanel.h"

class FtpTaskListPanel : public IPanel {
public:
    static constexpr int kTabIcon = 109;

    const PanelInfo& Info() const override;
    int TabIcon() const override { return kTabIcon; }
    QDockWidget* CreateDocker() override;
};
