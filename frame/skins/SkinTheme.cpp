// The colour records of the skins.
#include "frame/skins/SkinTheme.h"

namespace {

// Turns a skin number into colour records. SkinThemeFor copies one row of the constant table into
// the rebar, menu, toolbar and status records by position, so the values of a row must keep the
// order of the record fields. IsDark then weighs the first rebar colour of such a record to tell a
// dark skin from a light one.
struct SkinRow {
    quint32 rebar[4];      // background 1 and 2, band 1 and 2
    quint32 menu[5];       // hot 1 and 2, pressed 1 and 2, outline
    quint32 toolbar[5];
    quint32 status[2];
};

// Blue, Grey, Olive, then Dark, which the other skins' names leave out of the options list.
constexpr SkinRow kSkins[] = {
    {{0xFFD3B1, 0xFFEFE3, 0xFFD3B1, 0xFFD3B1},
     {0xFFFAF0, 0x7ADCFF, 0xFFFAF0, 0xDCAA78, 0x69BDFF},
     {0xCCF5FF, 0x7ADCFF, 0x3D97FC, 0x5EB8FF, 0x3C8CFB},
     {0xFFD3B1, 0xFFD3B1}},
    {{0xC8D0D4, 0xC8D0D4, 0xD0DADC, 0xD0DADC},
     {0xBEC4C8, 0xD2BDB6, 0xBEC4C8, 0xBEC4C8, 0x6A240A},
     {0xD2BDB6, 0xD2BDB6, 0xB59285, 0xB59285, 0x6A240A},
     {0xC8D0D4, 0xD0DADC}},
    {{0xD7E5E5, 0xE3EEEF, 0xE0E7EB, 0xA8C0C0},
     {0xEED2C1, 0xF5FAFA, 0xFBFEFE, 0xACC3C4, 0xC56A31},
     {0xEED2C1, 0xEED2C1, 0xE2B598, 0xE2B598, 0xC56A31},
     {0xD7E5E5, 0xE0E7EB}},
    {{0x312D2B, 0x312D2B, 0x383331, 0x2C2826},
     {0x443D3A, 0x805A3D, 0x363130, 0x443D3A, 0xD68F5B},
     {0x4C443F, 0x413A35, 0x6E4A2D, 0x62402A, 0xD68F5B},
     {0x2B2725, 0x2B2725}},
};

// The weights add up to 1000, so the result stays within 0 to 255: 0x312D2B (red 43, green 45,
// blue 49) gives 44.
int Luminance(quint32 ref)
{
    const int r = static_cast<int>(ref & 0xFF);
    const int g = static_cast<int>((ref >> 8) & 0xFF);
    const int b = static_cast<int>((ref >> 16) & 0xFF);
    return (r * 299 + g * 587 + b * 114) / 1000;
}

} // namespace

bool SkinTheme::IsDark() const
{
    // The system look has 0 as its first rebar background, which would count as dark without the
    // test of themed.
    return themed && Luminance(rebar.bkgnd1) < 128;
}

SkinTheme SkinThemeFor(int skin, quint32 buttonFace)
{
    SkinTheme theme;
    // Dark is skin 4 but row 3, while 3 as a skin number means the system look, hence the separate
    // test for it below.
    const int row = skin == SkinDark ? 3 : skin;
    if (row < 0 || row > 3 || skin == SkinSystem) {
        theme.rebar = RebarTheme{false, 0, buttonFace, 0, 0};
        theme.toolbar = ToolBarTheme{false, 0, 0, 0, 0, 0};
        theme.menu = theme.toolbar;
        return theme;
    }
    const SkinRow& s = kSkins[row];
    theme.themed = true;
    theme.rebar = RebarTheme{true, s.rebar[0], s.rebar[1], s.rebar[2], s.rebar[3]};
    theme.menu = MenuTheme{true, s.menu[0], s.menu[1], s.menu[2], s.menu[3], s.menu[4]};
    theme.toolbar = ToolBarTheme{true, s.toolbar[0], s.toolbar[1], s.toolbar[2], s.toolbar[3], s.toolbar[4]};
    theme.status = StatusBarTheme{true, s.status[0], s.status[1]};
    return theme;
}
