// The parameter ranges of the messages a stored macro may send, and their bounds in a view.
#include "scripting/macros/MacroParamRanges.h"

#include "core/types/ScintillaLimits.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace Macros {

namespace {

using R = ParamRange;

constexpr sptr_t kMaxStyle = ScintillaLimits::LastStyle;
constexpr sptr_t kMaxStyleOffset = 1024;
constexpr sptr_t kMaxMarker = ScintillaLimits::LastMarker;
constexpr sptr_t kLastMarkerShape = 31;
constexpr sptr_t kMarkerCharacter = 10000;
constexpr sptr_t kLastCodePoint = 0x10FFFF;
constexpr sptr_t kMaxIndicator = ScintillaLimits::LastIndicator;
constexpr sptr_t kLastIndicatorStyle = 21;
constexpr sptr_t kLastMarginType = 6;
constexpr sptr_t kMaxColumns = 10000;
// Wider than this, the margins together or a tab leave no room for the text in a small window.
constexpr sptr_t kMaxMarginsWidth = 384;
constexpr sptr_t kMaxScreenPixels = 256;
constexpr sptr_t kMaxContentPixels = 1048576;
constexpr sptr_t kMaxThickness = 20;
// More than this above and below each line, or beside the text, and a small window shows little text.
constexpr sptr_t kMaxSpacing = 64;
constexpr sptr_t kMaxFontPoints = 200;
constexpr sptr_t kMaxCount = 65536;
constexpr sptr_t kForever = 10000000;
constexpr sptr_t kMaxInt = std::numeric_limits<int>::max();
constexpr sptr_t kFoldLevelNumbers = 0xFFF;
constexpr sptr_t kFoldLevelBits = 0x3FFF;  // the number, the white flag (0x1000) and the header flag (0x2000)
constexpr sptr_t kFoldFlagBits = 0x2 | 0x4 | 0x8 | 0x10 | 0x40 | 0x80;
constexpr sptr_t kSearchFlagBits = 0x2 | 0x4 | 0x100000 | 0x200000 | 0x400000 | 0x800000;
constexpr sptr_t kVisiblePolicyBits = 0x1 | 0x4;
constexpr sptr_t kCaretPolicyBits = 0x1 | 0x4 | 0x8 | 0x10;
constexpr sptr_t kMarginCursors[] = {2, 7};
constexpr sptr_t kStatuses[] = {0, 1, 2, 1000, 1001};
constexpr sptr_t kCursors[] = {-1, 2, 4, 7, 8};
constexpr sptr_t kModifierKeys[] = {2, 4, 8};

// By message number; the comment names the message.
constexpr MessageParamRanges kRanges[] = {
    {2001, R::TextLength, R::None}, // ADDTEXT
    {2003, R::PositionOrNone, R::None}, // INSERTTEXT
    {2007, R::Position, R::None}, // GETCHARAT
    {2010, R::Position, R::None}, // GETSTYLEAT
    {2017, R::Free, R::None}, // MARKERLINEFROMHANDLE
    {2018, R::Free, R::None}, // MARKERDELETEHANDLE
    {2021, R::UpToThree, R::None}, // SETVIEWWS
    {2022, R::Free, R::Free}, // POSITIONFROMPOINT
    {2023, R::Free, R::Free}, // POSITIONFROMPOINTCLOSE
    {2024, R::Free, R::None}, // GOTOLINE (Scintilla takes the nearest line)
    {2025, R::Position, R::None}, // GOTOPOS
    {2026, R::Position, R::None}, // SETANCHOR
    {2027, R::LineBuffer, R::None}, // GETCURLINE
    {2029, R::EolMode, R::None}, // CONVERTEOLS
    {2032, R::Position, R::Free}, // STARTSTYLING
    {2033, R::Length, R::Style}, // SETSTYLING
    {2035, R::Flag, R::None}, // SETBUFFEREDDRAW
    {2036, R::Columns, R::None}, // SETTABWIDTH
    {2040, R::Marker, R::MarkerSymbol}, // MARKERDEFINE
    {2041, R::Marker, R::Colour}, // MARKERSETFORE
    {2042, R::Marker, R::Colour}, // MARKERSETBACK
    {2043, R::Line, R::Marker}, // MARKERADD
    {2044, R::Line, R::MarkerOrAll}, // MARKERDELETE
    {2045, R::MarkerOrAll, R::None}, // MARKERDELETEALL
    {2046, R::Line, R::None}, // MARKERGET
    {2047, R::Line, R::Free}, // MARKERNEXT
    {2048, R::Line, R::Free}, // MARKERPREVIOUS
    {2051, R::Style, R::Colour}, // STYLESETFORE
    {2052, R::Style, R::Colour}, // STYLESETBACK
    {2053, R::Style, R::Flag}, // STYLESETBOLD
    {2054, R::Style, R::Flag}, // STYLESETITALIC
    {2055, R::Style, R::FontSize}, // STYLESETSIZE
    {2056, R::Style, R::None}, // STYLESETFONT
    {2057, R::Style, R::Flag}, // STYLESETEOLFILLED
    {2059, R::Style, R::Flag}, // STYLESETUNDERLINE
    {2060, R::Style, R::UpToThree}, // STYLESETCASE
    {2061, R::Style, R::FractionalFontSize}, // STYLESETSIZEFRACTIONAL
    {2062, R::Style, R::None}, // STYLEGETSIZEFRACTIONAL
    {2063, R::Style, R::FontWeight}, // STYLESETWEIGHT
    {2064, R::Style, R::None}, // STYLEGETWEIGHT
    {2067, R::Flag, R::Colour}, // SETSELFORE
    {2068, R::Flag, R::Colour}, // SETSELBACK
    {2069, R::Colour, R::None}, // SETCARETFORE
    {2070, R::Free, R::KeyCommand}, // ASSIGNCMDKEY
    {2071, R::Free, R::None}, // CLEARCMDKEY
    {2074, R::Style, R::Flag}, // STYLESETVISIBLE
    {2076, R::Milliseconds, R::None}, // SETCARETPERIOD
    {2080, R::Indicator, R::IndicatorStyle}, // INDICSETSTYLE
    {2081, R::Indicator, R::None}, // INDICGETSTYLE
    {2082, R::Indicator, R::Colour}, // INDICSETFORE
    {2083, R::Indicator, R::None}, // INDICGETFORE
    {2084, R::Flag, R::Colour}, // SETWHITESPACEFORE
    {2085, R::Flag, R::Colour}, // SETWHITESPACEBACK
    {2086, R::Thickness, R::None}, // SETWHITESPACESIZE
    {2090, R::StyleBits, R::None}, // SETSTYLEBITS
    {2092, R::Line, R::Free}, // SETLINESTATE
    {2093, R::Line, R::None}, // GETLINESTATE
    {2096, R::Flag, R::None}, // SETCARETLINEVISIBLE
    {2098, R::Colour, R::None}, // SETCARETLINEBACK
    {2099, R::Style, R::Flag}, // STYLESETCHANGEABLE
    {2100, R::TypedLength, R::None}, // AUTOCSHOW
    {2106, R::Character, R::None}, // AUTOCSETSEPARATOR
    {2110, R::Flag, R::None}, // AUTOCSETCANCELATSTART
    {2113, R::Flag, R::None}, // AUTOCSETCHOOSESINGLE
    {2115, R::Flag, R::None}, // AUTOCSETIGNORECASE
    {2117, R::ListType, R::None}, // USERLISTSHOW
    {2118, R::Flag, R::None}, // AUTOCSETAUTOHIDE
    {2122, R::Columns, R::None}, // SETINDENT
    {2124, R::Flag, R::None}, // SETUSETABS
    {2126, R::Line, R::Columns}, // SETLINEINDENTATION
    {2127, R::Line, R::None}, // GETLINEINDENTATION
    {2128, R::Line, R::None}, // GETLINEINDENTPOSITION
    {2129, R::Position, R::None}, // GETCOLUMN
    {2130, R::Flag, R::None}, // SETHSCROLLBAR
    {2132, R::UpToThree, R::None}, // SETINDENTATIONGUIDES
    {2134, R::Columns, R::None}, // SETHIGHLIGHTGUIDE
    {2136, R::Line, R::None}, // GETLINEENDPOSITION
    {2141, R::Position, R::None}, // SETCURRENTPOS
    {2142, R::Position, R::None}, // SETSELECTIONSTART
    {2144, R::Position, R::None}, // SETSELECTIONEND
    {2146, R::Zoom, R::None}, // SETPRINTMAGNIFICATION
    {2148, R::UpToFive, R::None}, // SETPRINTCOLOURMODE
    {2153, R::Line, R::None}, // GETLINE
    {2155, R::None, R::Spacing}, // SETMARGINLEFT
    {2157, R::None, R::Spacing}, // SETMARGINRIGHT
    {2160, R::PositionOrNone, R::PositionOrNone}, // SETSEL
    {2163, R::Flag, R::None}, // HIDESELECTION
    {2164, R::None, R::Position}, // POINTXFROMPOSITION
    {2165, R::None, R::Position}, // POINTYFROMPOSITION
    {2166, R::Position, R::None}, // LINEFROMPOSITION
    {2167, R::Line, R::None}, // POSITIONFROMLINE
    {2168, R::SignedColumns, R::SignedLines}, // LINESCROLL
    {2182, R::TextBuffer, R::None}, // GETTEXT
    {2186, R::Flag, R::None}, // SETOVERTYPE
    {2188, R::Thickness, R::None}, // SETCARETWIDTH
    {2190, R::Position, R::None}, // SETTARGETSTART
    {2192, R::Position, R::None}, // SETTARGETEND
    {2194, R::TextLength, R::None}, // REPLACETARGET
    {2195, R::TextLength, R::None}, // REPLACETARGETRE
    {2197, R::TextLength, R::None}, // SEARCHINTARGET
    {2198, R::SearchFlags, R::None}, // SETSEARCHFLAGS
    {2200, R::Position, R::None}, // CALLTIPSHOW
    {2204, R::Count, R::Count}, // CALLTIPSETHLT
    {2205, R::Colour, R::None}, // CALLTIPSETBACK
    {2206, R::Colour, R::None}, // CALLTIPSETFORE
    {2207, R::Colour, R::None}, // CALLTIPSETFOREHLT
    {2208, R::Count, R::None}, // AUTOCSETMAXWIDTH
    {2210, R::Count, R::None}, // AUTOCSETMAXHEIGHT
    {2212, R::ScreenPixels, R::None}, // CALLTIPUSESTYLE
    {2213, R::Flag, R::None}, // CALLTIPSETPOSITION
    {2214, R::Position, R::None}, // CALLTIPSETPOSSTART
    {2220, R::Line, R::None}, // VISIBLEFROMDOCLINE
    {2221, R::Free, R::None}, // DOCLINEFROMVISIBLE
    {2222, R::Line, R::FoldLevel}, // SETFOLDLEVEL
    {2223, R::Line, R::None}, // GETFOLDLEVEL
    {2224, R::Line, R::FoldLevelOrNone}, // GETLASTCHILD
    {2225, R::Line, R::None}, // GETFOLDPARENT
    {2226, R::Line, R::Line}, // SHOWLINES
    {2227, R::Line, R::Line}, // HIDELINES
    {2228, R::Line, R::None}, // GETLINEVISIBLE
    {2229, R::Line, R::Flag}, // SETFOLDEXPANDED
    {2230, R::Line, R::None}, // GETFOLDEXPANDED
    {2231, R::Line, R::None}, // TOGGLEFOLD
    {2232, R::Line, R::None}, // ENSUREVISIBLE
    {2233, R::FoldFlags, R::None}, // SETFOLDFLAGS
    {2234, R::Line, R::None}, // ENSUREVISIBLEENFORCEPOLICY
    {2235, R::Line, R::None}, // WRAPCOUNT
    {2237, R::Line, R::UpToTwo}, // FOLDLINE
    {2238, R::Line, R::UpToTwo}, // FOLDCHILDREN
    {2239, R::Line, R::FoldLevelOrNone}, // EXPANDCHILDREN
    {2240, R::Margin, R::MarginType}, // SETMARGINTYPEN
    {2241, R::Margin, R::None}, // GETMARGINTYPEN
    {2242, R::Margin, R::MarginWidth}, // SETMARGINWIDTHN
    {2243, R::Margin, R::None}, // GETMARGINWIDTHN
    {2244, R::Margin, R::Free}, // SETMARGINMASKN
    {2245, R::Margin, R::None}, // GETMARGINMASKN
    {2246, R::Margin, R::Flag}, // SETMARGINSENSITIVEN
    {2247, R::Margin, R::None}, // GETMARGINSENSITIVEN
    {2248, R::Margin, R::MarginCursor}, // SETMARGINCURSORN
    {2249, R::Margin, R::None}, // GETMARGINCURSORN
    {2260, R::Flag, R::None}, // SETTABINDENTS
    {2262, R::Flag, R::None}, // SETBACKSPACEUNINDENTS
    {2264, R::Milliseconds, R::None}, // SETMOUSEDWELLTIME
    {2266, R::Position, R::Flag}, // WORDSTARTPOSITION
    {2267, R::Position, R::Flag}, // WORDENDPOSITION
    {2268, R::UpToThree, R::None}, // SETWRAPMODE
    {2270, R::Flag, R::None}, // AUTOCSETDROPRESTOFWORD
    {2272, R::UpToThree, R::None}, // SETLAYOUTCACHE
    {2274, R::ScrollWidth, R::None}, // SETSCROLLWIDTH
    {2276, R::Style, R::None}, // TEXTWIDTH
    {2277, R::Flag, R::None}, // SETENDATLASTLINE
    {2279, R::Line, R::None}, // TEXTHEIGHT
    {2280, R::Flag, R::None}, // SETVSCROLLBAR
    {2282, R::TextLength, R::None}, // APPENDTEXT
    {2284, R::Flag, R::None}, // SETTWOPHASEDRAW
    {2286, R::Character, R::None}, // AUTOCSETTYPESEPARATOR
    {2289, R::ContentPixels, R::None}, // LINESSPLIT
    {2290, R::Flag, R::Colour}, // SETFOLDMARGINCOLOUR
    {2291, R::Flag, R::Colour}, // SETFOLDMARGINHICOLOUR
    {2292, R::Marker, R::Colour}, // MARKERSETBACKSELECTED
    {2293, R::Flag, R::None}, // MARKERENABLEHIGHLIGHT
    {2350, R::Line, R::None}, // LINELENGTH
    {2351, R::PositionOrNone, R::PositionOrNone}, // BRACEHIGHLIGHT
    {2352, R::PositionOrNone, R::None}, // BRACEBADLIGHT
    {2353, R::Position, R::Reserved}, // BRACEMATCH
    {2356, R::Flag, R::None}, // SETVIEWEOL
    {2361, R::Columns, R::None}, // SETEDGECOLUMN
    {2363, R::UpToThree, R::None}, // SETEDGEMODE
    {2365, R::Colour, R::None}, // SETEDGECOLOUR
    {2367, R::SearchFlags, R::None}, // SEARCHNEXT
    {2368, R::SearchFlags, R::None}, // SEARCHPREV
    {2371, R::UpToTwo, R::None}, // USEPOPUP
    {2373, R::Zoom, R::None}, // SETZOOM
    {2380, R::Flag, R::None}, // SETFOCUS
    {2382, R::Status, R::None}, // SETSTATUS
    {2384, R::Flag, R::None}, // SETMOUSEDOWNCAPTURES
    {2386, R::Cursor, R::None}, // SETCURSOR
    {2388, R::Character, R::None}, // SETCONTROLCHARSYMBOL
    {2394, R::VisiblePolicy, R::Count}, // SETVISIBLEPOLICY
    {2397, R::ContentPixels, R::None}, // SETXOFFSET
    {2402, R::CaretPolicy, R::ContentPixels}, // SETXCARETPOLICY
    {2403, R::CaretPolicy, R::Count}, // SETYCARETPOLICY
    {2406, R::UpToThree, R::None}, // SETPRINTWRAPMODE
    {2409, R::Style, R::Flag}, // STYLESETHOTSPOT
    {2410, R::Flag, R::Colour}, // SETHOTSPOTACTIVEFORE
    {2411, R::Flag, R::Colour}, // SETHOTSPOTACTIVEBACK
    {2412, R::Flag, R::None}, // SETHOTSPOTACTIVEUNDERLINE
    {2417, R::Position, R::None}, // POSITIONBEFORE
    {2418, R::Position, R::None}, // POSITIONAFTER
    {2419, R::Position, R::Position}, // COPYRANGE
    {2420, R::TextLength, R::None}, // COPYTEXT
    {2421, R::Flag, R::None}, // SETHOTSPOTSINGLELINE
    {2422, R::UpToThree, R::None}, // SETSELECTIONMODE
    {2424, R::Line, R::None}, // GETLINESELSTARTPOSITION
    {2425, R::Line, R::None}, // GETLINESELENDPOSITION
    {2456, R::Line, R::Columns}, // FINDCOLUMN
    {2458, R::UpToTwo, R::None}, // SETCARETSTICKY
    {2460, R::UpToSeven, R::None}, // SETWRAPVISUALFLAGS
    {2462, R::UpToThree, R::None}, // SETWRAPVISUALFLAGSLOCATION
    {2464, R::Columns, R::None}, // SETWRAPSTARTINDENT
    {2466, R::Line, R::Free}, // MARKERADDSET
    {2467, R::Flag, R::None}, // SETPASTECONVERTENDINGS
    {2470, R::Alpha, R::None}, // SETCARETLINEBACKALPHA
    {2472, R::UpToThree, R::None}, // SETWRAPINDENTMODE
    {2476, R::Marker, R::Alpha}, // MARKERSETALPHA
    {2478, R::Alpha, R::None}, // SETSELALPHA
    {2480, R::Flag, R::None}, // SETSELEOLFILLED
    {2481, R::Style, R::None}, // STYLEGETFORE
    {2482, R::Style, R::None}, // STYLEGETBACK
    {2483, R::Style, R::None}, // STYLEGETBOLD
    {2484, R::Style, R::None}, // STYLEGETITALIC
    {2485, R::Style, R::None}, // STYLEGETSIZE
    {2486, R::Style, R::None}, // STYLEGETFONT
    {2487, R::Style, R::None}, // STYLEGETEOLFILLED
    {2488, R::Style, R::None}, // STYLEGETUNDERLINE
    {2489, R::Style, R::None}, // STYLEGETCASE
    {2490, R::Style, R::None}, // STYLEGETCHARACTERSET
    {2491, R::Style, R::None}, // STYLEGETVISIBLE
    {2492, R::Style, R::None}, // STYLEGETCHANGEABLE
    {2493, R::Style, R::None}, // STYLEGETHOTSPOT
    {2498, R::Flag, R::Indicator}, // BRACEHIGHLIGHTINDICATOR
    {2499, R::Flag, R::Indicator}, // BRACEBADLIGHTINDICATOR
    {2500, R::Indicator, R::None}, // SETINDICATORCURRENT
    {2502, R::Free, R::None}, // SETINDICATORVALUE
    {2504, R::Position, R::Length}, // INDICATORFILLRANGE
    {2505, R::Position, R::Length}, // INDICATORCLEARRANGE
    {2506, R::Position, R::None}, // INDICATORALLONFOR
    {2507, R::Indicator, R::Position}, // INDICATORVALUEAT
    {2508, R::Indicator, R::Position}, // INDICATORSTART
    {2509, R::Indicator, R::Position}, // INDICATOREND
    {2510, R::Indicator, R::Flag}, // INDICSETUNDER
    {2511, R::Indicator, R::None}, // INDICGETUNDER
    {2512, R::UpToTwo, R::None}, // SETCARETSTYLE
    {2514, R::Count, R::None}, // SETPOSITIONCACHE
    {2516, R::Flag, R::None}, // SETSCROLLWIDTHTRACKING
    {2523, R::Indicator, R::Alpha}, // INDICSETALPHA
    {2524, R::Indicator, R::None}, // INDICGETALPHA
    {2525, R::Spacing, R::None}, // SETEXTRAASCENT
    {2527, R::Spacing, R::None}, // SETEXTRADESCENT
    {2529, R::Marker, R::None}, // MARKERSYMBOLDEFINED
    {2530, R::Line, R::None}, // MARGINSETTEXT
    {2531, R::Line, R::None}, // MARGINGETTEXT
    {2532, R::Line, R::Style}, // MARGINSETSTYLE
    {2533, R::Line, R::None}, // MARGINGETSTYLE
    {2535, R::Line, R::None}, // MARGINGETSTYLES
    {2537, R::StyleOffset, R::None}, // MARGINSETSTYLEOFFSET
    {2539, R::Flag, R::None}, // SETMARGINOPTIONS
    {2540, R::Line, R::None}, // ANNOTATIONSETTEXT
    {2541, R::Line, R::None}, // ANNOTATIONGETTEXT
    {2542, R::Line, R::Style}, // ANNOTATIONSETSTYLE
    {2543, R::Line, R::None}, // ANNOTATIONGETSTYLE
    {2545, R::Line, R::None}, // ANNOTATIONGETSTYLES
    {2546, R::Line, R::None}, // ANNOTATIONGETLINES
    {2548, R::UpToThree, R::None}, // ANNOTATIONSETVISIBLE
    {2550, R::StyleOffset, R::None}, // ANNOTATIONSETSTYLEOFFSET
    {2553, R::Count, R::None}, // ALLOCATEEXTENDEDSTYLES
    {2556, R::Position, R::None}, // SETEMPTYSELECTION
    {2558, R::Indicator, R::Alpha}, // INDICSETOUTLINEALPHA
    {2559, R::Indicator, R::None}, // INDICGETOUTLINEALPHA
    {2560, R::Free, R::Flag}, // ADDUNDOACTION
    {2561, R::Free, R::Free}, // CHARPOSITIONFROMPOINT
    {2562, R::Free, R::Free}, // CHARPOSITIONFROMPOINTCLOSE
    {2563, R::Flag, R::None}, // SETMULTIPLESELECTION
    {2565, R::Flag, R::None}, // SETADDITIONALSELECTIONTYPING
    {2567, R::Flag, R::None}, // SETADDITIONALCARETSBLINK
    {2569, R::Position, R::Position}, // SCROLLRANGE
    {2572, R::Position, R::Position}, // SETSELECTION
    {2573, R::Position, R::Position}, // ADDSELECTION
    {2574, R::Selection, R::None}, // SETMAINSELECTION
    {2576, R::Selection, R::Position}, // SETSELECTIONNCARET
    {2577, R::Selection, R::None}, // GETSELECTIONNCARET
    {2578, R::Selection, R::Position}, // SETSELECTIONNANCHOR
    {2579, R::Selection, R::None}, // GETSELECTIONNANCHOR
    {2580, R::Selection, R::Columns}, // SETSELECTIONNCARETVIRTUALSPACE
    {2581, R::Selection, R::None}, // GETSELECTIONNCARETVIRTUALSPACE
    {2582, R::Selection, R::Columns}, // SETSELECTIONNANCHORVIRTUALSPACE
    {2583, R::Selection, R::None}, // GETSELECTIONNANCHORVIRTUALSPACE
    {2584, R::Selection, R::Position}, // SETSELECTIONNSTART
    {2585, R::Selection, R::None}, // GETSELECTIONNSTART
    {2586, R::Selection, R::Position}, // SETSELECTIONNEND
    {2587, R::Selection, R::None}, // GETSELECTIONNEND
    {2588, R::Position, R::None}, // SETRECTANGULARSELECTIONCARET
    {2590, R::Position, R::None}, // SETRECTANGULARSELECTIONANCHOR
    {2592, R::Columns, R::None}, // SETRECTANGULARSELECTIONCARETVIRTUALSPACE
    {2594, R::Columns, R::None}, // SETRECTANGULARSELECTIONANCHORVIRTUALSPACE
    {2596, R::UpToSeven, R::None}, // SETVIRTUALSPACEOPTIONS
    {2598, R::ModifierKey, R::None}, // SETRECTANGULARSELECTIONMODIFIER
    {2600, R::Colour, R::None}, // SETADDITIONALSELFORE
    {2601, R::Colour, R::None}, // SETADDITIONALSELBACK
    {2602, R::Alpha, R::None}, // SETADDITIONALSELALPHA
    {2604, R::Colour, R::None}, // SETADDITIONALCARETFORE
    {2608, R::Flag, R::None}, // SETADDITIONALCARETSVISIBLE
    {2611, R::UpToThree, R::None}, // SETFONTQUALITY
    {2613, R::Free, R::None}, // SETFIRSTVISIBLELINE
    {2614, R::Flag, R::None}, // SETMULTIPASTE
    {2616, R::Tag, R::None}, // GETTAG
    {2617, R::Position, R::Position}, // CHANGELEXERSTATE
    {2618, R::Line, R::None}, // CONTRACTEDFOLDNEXT
    {2622, R::Free, R::None}, // SETIDENTIFIER
    {2624, R::ScreenPixels, R::None}, // RGBAIMAGESETWIDTH
    {2625, R::ScreenPixels, R::None}, // RGBAIMAGESETHEIGHT
    {2630, R::UpToThree, R::None}, // SETTECHNOLOGY
    {2633, R::Position, R::Position}, // COUNTCHARACTERS
    {2634, R::Flag, R::None}, // AUTOCSETCASEINSENSITIVEBEHAVIOUR
    {2640, R::Position, R::Position}, // FINDINDICATORSHOW
    {2641, R::Position, R::Position}, // FINDINDICATORFLASH
    {2643, R::Position, R::Length}, // GETRANGEPOINTER
    {2645, R::Position, R::Length}, // DELETERANGE
    {2651, R::Percent, R::None}, // RGBAIMAGESETSCALE
    {2655, R::Flag, R::None}, // SETCARETLINEVISIBLEALWAYS
    {2656, R::Flag, R::None}, // SETLINEENDTYPESALLOWED
    {2660, R::UpToTwo, R::None}, // AUTOCSETORDER
    {2662, R::UpToTwo, R::None}, // FOLDALL
    {2663, R::UpToSeven, R::None}, // SETAUTOMATICFOLD
    {2668, R::Flag, R::None}, // SETMOUSESELECTIONRECTANGULARSWITCH
    {2670, R::Position, R::Relative}, // POSITIONRELATIVE
    {2671, R::Selection, R::None}, // DROPSELECTIONN
};

struct Bounds {
    sptr_t low;
    sptr_t high;
    bool Contain(sptr_t value) const { return value >= low && value <= high; }
};

bool IsOneOf(sptr_t value, std::span<const sptr_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool HasOnlyBits(sptr_t value, sptr_t bits) { return value >= 0 && (value & ~bits) == 0; }

// A shape of the list (the pixmap and image shapes draw nothing until an image is given), or a character.
bool IsMarkerSymbol(sptr_t value)
{
    return (value >= 0 && value <= kLastMarkerShape) || (value >= kMarkerCharacter && value <= kMarkerCharacter + kLastCodePoint);
}

// The bounds of a range that is an interval; none for the others and for those without a bound.
std::optional<Bounds> RangeBounds(ParamRange range, const ViewExtent& view)
{
    switch (range) {
    case R::Position:
    case R::Length: return Bounds{0, view.length};
    case R::PositionOrNone: return Bounds{-1, view.length};
    case R::Relative: return Bounds{-view.length, view.length};
    case R::Line: return Bounds{0, view.lines - 1};
    case R::SignedLines: return Bounds{-view.lines, view.lines};
    case R::Style: return Bounds{0, kMaxStyle};
    case R::StyleOffset: return Bounds{0, kMaxStyleOffset};
    case R::Marker: return Bounds{0, kMaxMarker};
    case R::MarkerOrAll: return Bounds{-1, kMaxMarker};
    case R::Indicator: return Bounds{0, kMaxIndicator};
    case R::IndicatorStyle: return Bounds{0, kLastIndicatorStyle};
    case R::Margin: return Bounds{0, view.margins - 1};
    case R::MarginType: return Bounds{0, kLastMarginType};
    case R::Selection: return Bounds{0, view.selections - 1};
    case R::Columns: return Bounds{0, kMaxColumns};
    case R::SignedColumns: return Bounds{-kMaxColumns, kMaxColumns};
    case R::MarginWidth: return Bounds{0, std::max<sptr_t>(0, kMaxMarginsWidth - view.otherMarginsWidth)};
    case R::ScreenPixels: return Bounds{0, kMaxScreenPixels};
    case R::ContentPixels: return Bounds{0, kMaxContentPixels};
    case R::ScrollWidth: return Bounds{1, kMaxContentPixels};
    case R::Thickness: return Bounds{0, kMaxThickness};
    case R::Spacing: return Bounds{0, kMaxSpacing};
    case R::Count: return Bounds{0, kMaxCount};
    case R::FontSize: return Bounds{1, kMaxFontPoints};
    case R::FractionalFontSize: return Bounds{1, kMaxFontPoints * 100};
    case R::FontWeight: return Bounds{1, 999};
    case R::Zoom: return Bounds{-10, 20};
    case R::EolMode: return Bounds{0, 2};
    case R::Milliseconds: return Bounds{0, kForever};
    case R::Percent: return Bounds{1, 1000};
    case R::Tag: return Bounds{0, 9};
    case R::Flag: return Bounds{0, 1};
    case R::UpToTwo: return Bounds{0, 2};
    case R::UpToThree: return Bounds{0, 3};
    case R::UpToFive: return Bounds{0, 5};
    case R::UpToSeven: return Bounds{0, 7};
    case R::Colour: return Bounds{0, 0xFFFFFF};
    case R::Alpha: return Bounds{0, 256};
    case R::Character: return Bounds{0, 255};
    case R::ListType: return Bounds{1, kMaxInt};
    case R::Reserved: return Bounds{0, 0};
    case R::StyleBits: return Bounds{0, 8};
    case R::FoldLevelOrNone: return Bounds{-1, kFoldLevelNumbers};
    case R::LineBuffer: return Bounds{1, kMaxInt};
    case R::TextBuffer: return Bounds{0, kMaxInt};
    default: return std::nullopt;  // not an interval, or no bound at all
    }
}

} // namespace

const MessageParamRanges* FindParamRanges(int message)
{
    const auto found = std::lower_bound(std::begin(kRanges), std::end(kRanges), message,
                                        [](const MessageParamRanges& row, int m) { return row.message < m; });
    return found != std::end(kRanges) && found->message == message ? found : nullptr;
}

std::span<const MessageParamRanges> AllParamRanges() { return kRanges; }

bool RangeAllows(ParamRange range, sptr_t value, const ViewExtent& view)
{
    switch (range) {
    case R::MarkerSymbol: return IsMarkerSymbol(value);
    case R::MarginCursor: return IsOneOf(value, kMarginCursors);
    case R::Status: return IsOneOf(value, kStatuses);
    case R::Cursor: return IsOneOf(value, kCursors);
    case R::ModifierKey: return IsOneOf(value, kModifierKeys);
    case R::SearchFlags: return HasOnlyBits(value, kSearchFlagBits);
    case R::FoldLevel: return HasOnlyBits(value, kFoldLevelBits);
    case R::FoldFlags: return HasOnlyBits(value, kFoldFlagBits);
    case R::VisiblePolicy: return HasOnlyBits(value, kVisiblePolicyBits);
    case R::CaretPolicy: return HasOnlyBits(value, kCaretPolicyBits);
    default: break;
    }
    const std::optional<Bounds> bounds = RangeBounds(range, view);
    return !bounds || bounds->Contain(value);
}

} // namespace Macros
