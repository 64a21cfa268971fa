// The main window's skins: the colour records of the rebar, the menus, the toolbars and the status
// bar that each skin gives, and whether the window draws with them at all.
#pragma once

#include "core/services/RebarTheme.h"
#include "core/services/ToolBarTheme.h"

// Skin numbers as the "skin" setting stores them.
enum Skin : int { SkinBlue = 0, SkinGrey = 1, SkinOlive = 2, SkinSystem = 3, SkinDark = 4 };

// The menus take the same six fields as the toolbars.
using MenuTheme = ToolBarTheme;

// Colour values with red in the low byte.
struct StatusBarTheme {
    bool useThemes = false;
    quint32 bkgnd1 = 0;
    quint32 bkgnd2 = 0;
};

struct SkinTheme {
    // False for the system look: menus, toolbars and bars are the style's own.
    bool themed = false;
    RebarTheme rebar;
    bool rebarUseLines = true;  // an etched line under every toolbar row
    MenuTheme menu;
    ToolBarTheme toolbar;
    StatusBarTheme status;
    // A skin whose bars are dark wants light text everywhere.
    bool IsDark() const;
};

// The records of a skin. The system look keeps the button-face colour as the rebar's second background;
// a number that names no skin gives the system look too.
SkinTheme SkinThemeFor(int skin, quint32 buttonFace);
