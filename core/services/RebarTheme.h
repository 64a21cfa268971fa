// The main window's rebar colours, which themed controls draw with.
#pragma once

#include <QtGlobal>

// Colour values with red in the low byte.
struct RebarTheme {
    bool useThemes = false;
    quint32 bkgnd1 = 0xF0F0F0;
    quint32 bkgnd2 = 0xF0F0F0;
    quint32 band1 = 0xFFFFFF;
    quint32 band2 = 0xFFFFFF;
};
