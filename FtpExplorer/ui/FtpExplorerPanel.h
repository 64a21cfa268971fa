// The FTP Explorer panel as the main window's panel registry knows it.
#pragma once

#include "core/services/IPanel.h"

class FtpExplorerPanel : public IPanel {
public:
    explicit FtpExplorerPanel(PanelInfo info) : m_info(std::move(info)) {}

    static constexpr int kTabIcon = 139;

    const PanelInfo& Info() const override { return m_info; }
    int TabIcon() const override { return kTabIcon; }
    QDockWidget* CreateDocker() override;

private:
    PanelInfo m_info;
};
