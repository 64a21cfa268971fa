// The File List panel as the main window's panel registry knows it.
#pragma once

#include "core/services/IPanel.h"

#include <functional>

class CDocument;

class FileListPanel : public IPanel {
public:
    FileListPanel(PanelInfo info, std::function<CDocument*()> activeDocument)
        : m_info(std::move(info)), m_activeDocument(std::move(activeDocument))
    {
    }

    const PanelInfo& Info() const override { return m_info; }
    QDockWidget* CreateDocker() override;
    int TabIcon() const override;

private:
    PanelInfo m_info;
    std::function<CDocument*()> m_activeDocument;
};
