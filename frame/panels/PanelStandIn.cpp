// A stand-in docker: an empty page under the panel's caption and icon.
#include "frame/panels/PanelStandIn.h"

CPanelStandIn::CPanelStandIn(const QString& caption, int tabIcon) : CEmptyPanelDocker(caption, tabIcon) {}
