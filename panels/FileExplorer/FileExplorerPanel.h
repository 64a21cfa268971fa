// The File Explorer panel as the main window's panel registry knows it.
#pragma once

#include "core/services/IPanel.h"
#include "panels/FileExplorer/FileExplorerDialog.h"

class FileExplorerPanel : public IPanel {
public:
    FileExplorerPanel(PanelInfo info, ExplorerHost host) : m_info(std::move(info)), m_host(std::move(host)) {}

    const PanelInfo& Info() const override { return m_info; }
    QDockWidget* CreateDocker() override;
    int TabIcon() const override;

private:
    PanelInfo m_info;
    ExplorerHost m_host;
};
