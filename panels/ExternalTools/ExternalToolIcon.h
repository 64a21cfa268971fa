// The picture of an external tool, shown in the Tools menu, on its toolbar button and in Search Everything.
#pragma once

#include "core/settings/SettingsExternalTool.h"

#include <QIcon>

// A tool's picture: its icon file when that holds one, else the icon of its program's file type.
QIcon ExternalToolIcon(const ExternalTool& tool);
