// The main window's toolbar colours, which flat combo boxes draw with.
#pragma once

#include <QtGlobal>

// Colour values with red in the low byte.
struct ToolBarTheme {
    bool useThemes = false;
    quint32 hot1 = 0xFFFFFF;
    quint32 hot2 = 0xFFFFFF;
    quint32 pressed1 = 0xFFFFFF;
    quint32 pressed2 = 0xFFFFFF;
    quint32 outline = 0x908782;
};
