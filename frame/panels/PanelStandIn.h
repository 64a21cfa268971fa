// The docker that holds a panel's tab until the panel is first shown: its caption, tab text and icon.
#pragma once

#include "frame/panels/EmptyPanelDocker.h"

class CPanelStandIn : public CEmptyPanelDocker {
    Q_OBJECT
public:
    CPanelStandIn(const QString& caption, int tabIcon);
};
