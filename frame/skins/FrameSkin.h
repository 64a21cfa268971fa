// The skin the program draws with: installs the flat style and palette of a skin for the whole
// program, or gives the system look back.
#pragma once

#include "frame/skins/SkinTheme.h"

#include <QString>

class FrameSkin {
public:
    // The records of the skin (as SkinThemeFor), made the program's look.
    static const SkinTheme& Apply(int skin);
    // The look now in force.
    static const SkinTheme& Current();
};
