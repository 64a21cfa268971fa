// The FTP Task List panel as the main window's panel registry knows it.
#pragma once

#include "core/services/IPanel.h"

class FtpTaskListPanel : public IPanel {
public:
    const PanelInfo& Info() const override;
    QDockWidget* CreateDocker() override;
};
