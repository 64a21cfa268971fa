// A panel whose contents are not built yet: registered with its number, caption, side, command and
// codes, it makes an empty docker.
#pragma once

#include "core/services/IPanel.h"

class EmptyPanel : public IPanel {
public:
    explicit EmptyPanel(PanelInfo info) : m_info(std::move(info)) {}

    const PanelInfo& Info() const override { return m_info; }
    QDockWidget* CreateDocker() override;

private:
    PanelInfo m_info;
};
