// The parameter ranges of the messages a stored macro may send, and their bounds in a view.
#include "scripting/macros/MacroParamRanges.h"

#include <algorithm>
#include <limits>

namespace Macros {

namespace {

using R = ParamRange;

constexpr sptr_t kMaxStyle = 255;
constexpr sptr_t kMaxStyleOffset = 1024;
constexpr sptr_t kMaxMarker = 31;
constexpr sptr_t kMaxIndicator = 35;
constexpr sptr_t kMaxColumns = 10000;
constexpr sptr_t kMaxPixels = 1048576;
constexpr sptr_t kMaxCount = 65536;
constexpr sptr_t kForever = 10000000;
constexpr sptr_t kMaxInt = std::numeric_limits<int>::max();

// By message number; the comment names the message.
constexpr MessageParamRanges kRanges[] = {
    {2001, R::TextLength, R::None}, // ADDTEXT
    {2003, R::PositionOrNone, R::None}, // INSERTTEXT
    {2007, R::Position, R::None}, // GETCHARAT
    {2010, R::Position, R::None}, // GETSTYLEAT
    {2012, R::Free, R::None}, // SETUNDOCOLLECTION
    {2017, R::Free, R::None}, // MARKERLINEFROMHANDLE
    {2018, R::Free, R::None}, // MARKERDELETEHANDLE
    {2021, R::Free, R::None}, // SETVIEWWS
    {2022, R::Free, R::Free}, // POSITIONFROMPOINT
    {2023, R::Free, R::Free}, // POSITIONFROMPOINTCLOSE
    {2024, R::Free, R::None}, // GOTOLINE (Scintilla takes the nearest line)
    {2025, R::Position, R::None}, // GOTOPOS
    {2026, R::Position, R::None}, // SETANCHOR
    {2027, R::LineBuffer, R::None}, // GETCURLINE
    {2029, R::EolMode, R::None}, // CONVERTEOLS
    {2031, R::EolMode, R::None}, // SETEOLMODE
    {2032, R::Position, R::Free}, // STARTSTYLING
    {2033, R::Length, R::Style}, // SETSTYLING
    {2035, R::Free, R::None}, // SETBUFFEREDDRAW
    {2036, R::Columns, R::None}, // SETTABWIDTH
    {2037, R::Free, R::None}, // SETCODEPAGE
    {2040, R::Marker, R::Free}, // MARKERDEFINE
    {2041, R::Marker, R::Free}, // MARKERSETFORE
    {2042, R::Marker, R::Free}, // MARKERSETBACK
    {2043, R::Line, R::Marker}, // MARKERADD
    {2044, R::Line, R::MarkerOrAll}, // MARKERDELETE
    {2045, R::MarkerOrAll, R::None}, // MARKERDELETEALL
    {2046, R::Line, R::None}, // MARKERGET
    {2047, R::Line, R::Free}, // MARKERNEXT
    {2048, R::Line, R::Free}, // MARKERPREVIOUS
    {2051, R::Style, R::Free}, // STYLESETFORE
    {2052, R::Style, R::Free}, // STYLESETBACK
    {2053, R::Style, R::Free}, // STYLESETBOLD
    {2054, R::Style, R::Free}, // STYLESETITALIC
    {2055, R::Style, R::FontSize}, // STYLESETSIZE
    {2056, R::Style, R::None}, // STYLESETFONT
    {2057, R::Style, R::Free}, // STYLESETEOLFILLED
    {2059, R::Style, R::Free}, // STYLESETUNDERLINE
    {2060, R::Style, R::Free}, // STYLESETCASE
    {2061, R::Style, R::FractionalFontSize}, // STYLESETSIZEFRACTIONAL
    {2062, R::Style, R::None}, // STYLEGETSIZEFRACTIONAL
    {2063, R::Style, R::FontWeight}, // STYLESETWEIGHT
    {2064, R::Style, R::None}, // STYLEGETWEIGHT
    {2066, R::Style, R::Free}, // STYLESETCHARACTERSET
    {2067, R::Free, R::Free}, // SETSELFORE
    {2068, R::Free, R::Free}, // SETSELBACK
    {2069, R::Free, R::None}, // SETCARETFORE
    {2070, R::Free, R::KeyCommand}, // ASSIGNCMDKEY
    {2071, R::Free, R::None}, // CLEARCMDKEY
    {2074, R::Style, R::Free}, // STYLESETVISIBLE
    {2076, R::Milliseconds, R::None}, // SETCARETPERIOD
    {2080, R::Indicator, R::Free}, // INDICSETSTYLE
    {2081, R::Indicator, R::None}, // INDICGETSTYLE
    {2082, R::Indicator, R::Free}, // INDICSETFORE
    {2083, R::Indicator, R::None}, // INDICGETFORE
    {2084, R::Free, R::Free}, // SETWHITESPACEFORE
    {2085, R::Free, R::Free}, // SETWHITESPACEBACK
    {2086, R::Pixels, R::None}, // SETWHITESPACESIZE
    {2090, R::Free, R::None}, // SETSTYLEBITS
    {2092, R::Line, R::Free}, // SETLINESTATE
    {2093, R::Line, R::None}, // GETLINESTATE
    {2096, R::Free, R::None}, // SETCARETLINEVISIBLE
    {2098, R::Free, R::None}, // SETCARETLINEBACK
    {2099, R::Style, R::Free}, // STYLESETCHANGEABLE
    {2100, R::TypedLength, R::None}, // AUTOCSHOW
    {2106, R::Free, R::None}, // AUTOCSETSEPARATOR
    {2110, R::Free, R::None}, // AUTOCSETCANCELATSTART
    {2113, R::Free, R::None}, // AUTOCSETCHOOSESINGLE
    {2115, R::Free, R::None}, // AUTOCSETIGNORECASE
    {2117, R::Free, R::None}, // USERLISTSHOW
    {2118, R::Free, R::None}, // AUTOCSETAUTOHIDE
    {2122, R::Columns, R::None}, // SETINDENT
    {2124, R::Free, R::None}, // SETUSETABS
    {2126, R::Line, R::Columns}, // SETLINEINDENTATION
    {2127, R::Line, R::None}, // GETLINEINDENTATION
    {2128, R::Line, R::None}, // GETLINEINDENTPOSITION
    {2129, R::Position, R::None}, // GETCOLUMN
    {2130, R::Free, R::None}, // SETHSCROLLBAR
    {2132, R::Free, R::None}, // SETINDENTATIONGUIDES
    {2134, R::Columns, R::None}, // SETHIGHLIGHTGUIDE
    {2136, R::Line, R::None}, // GETLINEENDPOSITION
    {2141, R::Position, R::None}, // SETCURRENTPOS
    {2142, R::Position, R::None}, // SETSELECTIONSTART
    {2144, R::Position, R::None}, // SETSELECTIONEND
    {2146, R::Zoom, R::None}, // SETPRINTMAGNIFICATION
    {2148, R::Free, R::None}, // SETPRINTCOLOURMODE
    {2153, R::Line, R::None}, // GETLINE
    {2155, R::None, R::Pixels}, // SETMARGINLEFT
    {2157, R::None, R::Pixels}, // SETMARGINRIGHT
    {2160, R::PositionOrNone, R::PositionOrNone}, // SETSEL
    {2163, R::Free, R::None}, // HIDESELECTION
    {2164, R::None, R::Position}, // POINTXFROMPOSITION
    {2165, R::None, R::Position}, // POINTYFROMPOSITION
    {2166, R::Position, R::None}, // LINEFROMPOSITION
    {2167, R::Line, R::None}, // POSITIONFROMLINE
    {2168, R::SignedColumns, R::SignedLines}, // LINESCROLL
    {2171, R::Free, R::None}, // SETREADONLY
    {2182, R::TextBuffer, R::None}, // GETTEXT
    {2186, R::Free, R::None}, // SETOVERTYPE
    {2188, R::Pixels, R::None}, // SETCARETWIDTH
    {2190, R::Position, R::None}, // SETTARGETSTART
    {2192, R::Position, R::None}, // SETTARGETEND
    {2194, R::TextLength, R::None}, // REPLACETARGET
    {2195, R::TextLength, R::None}, // REPLACETARGETRE
    {2197, R::TextLength, R::None}, // SEARCHINTARGET
    {2198, R::Free, R::None}, // SETSEARCHFLAGS
    {2200, R::Position, R::None}, // CALLTIPSHOW
    {2204, R::Count, R::Count}, // CALLTIPSETHLT
    {2205, R::Free, R::None}, // CALLTIPSETBACK
    {2206, R::Free, R::None}, // CALLTIPSETFORE
    {2207, R::Free, R::None}, // CALLTIPSETFOREHLT
    {2208, R::Count, R::None}, // AUTOCSETMAXWIDTH
    {2210, R::Count, R::None}, // AUTOCSETMAXHEIGHT
    {2212, R::Pixels, R::None}, // CALLTIPUSESTYLE
    {2213, R::Free, R::None}, // CALLTIPSETPOSITION
    {2214, R::Position, R::None}, // CALLTIPSETPOSSTART
    {2220, R::Line, R::None}, // VISIBLEFROMDOCLINE
    {2221, R::Free, R::None}, // DOCLINEFROMVISIBLE
    {2222, R::Line, R::Free}, // SETFOLDLEVEL
    {2223, R::Line, R::None}, // GETFOLDLEVEL
    {2224, R::Line, R::Free}, // GETLASTCHILD
    {2225, R::Line, R::None}, // GETFOLDPARENT
    {2226, R::Line, R::Line}, // SHOWLINES
    {2227, R::Line, R::Line}, // HIDELINES
    {2228, R::Line, R::None}, // GETLINEVISIBLE
    {2229, R::Line, R::Free}, // SETFOLDEXPANDED
    {2230, R::Line, R::None}, // GETFOLDEXPANDED
    {2231, R::Line, R::None}, // TOGGLEFOLD
    {2232, R::Line, R::None}, // ENSUREVISIBLE
    {2233, R::Free, R::None}, // SETFOLDFLAGS
    {2234, R::Line, R::None}, // ENSUREVISIBLEENFORCEPOLICY
    {2235, R::Line, R::None}, // WRAPCOUNT
    {2237, R::Line, R::Free}, // FOLDLINE
    {2238, R::Line, R::Free}, // FOLDCHILDREN
    {2239, R::Line, R::Free}, // EXPANDCHILDREN
    {2240, R::Margin, R::Free}, // SETMARGINTYPEN
    {2241, R::Margin, R::None}, // GETMARGINTYPEN
    {2242, R::Margin, R::Pixels}, // SETMARGINWIDTHN
    {2243, R::Margin, R::None}, // GETMARGINWIDTHN
    {2244, R::Margin, R::Free}, // SETMARGINMASKN
    {2245, R::Margin, R::None}, // GETMARGINMASKN
    {2246, R::Margin, R::Free}, // SETMARGINSENSITIVEN
    {2247, R::Margin, R::None}, // GETMARGINSENSITIVEN
    {2248, R::Margin, R::Free}, // SETMARGINCURSORN
    {2249, R::Margin, R::None}, // GETMARGINCURSORN
    {2260, R::Free, R::None}, // SETTABINDENTS
    {2262, R::Free, R::None}, // SETBACKSPACEUNINDENTS
    {2264, R::Milliseconds, R::None}, // SETMOUSEDWELLTIME
    {2266, R::Position, R::Free}, // WORDSTARTPOSITION
    {2267, R::Position, R::Free}, // WORDENDPOSITION
    {2268, R::Free, R::None}, // SETWRAPMODE
    {2270, R::Free, R::None}, // AUTOCSETDROPRESTOFWORD
    {2272, R::Free, R::None}, // SETLAYOUTCACHE
    {2274, R::Pixels, R::None}, // SETSCROLLWIDTH
    {2276, R::Style, R::None}, // TEXTWIDTH
    {2277, R::Free, R::None}, // SETENDATLASTLINE
    {2279, R::Line, R::None}, // TEXTHEIGHT
    {2280, R::Free, R::None}, // SETVSCROLLBAR
    {2282, R::TextLength, R::None}, // APPENDTEXT
    {2284, R::Free, R::None}, // SETTWOPHASEDRAW
    {2286, R::Free, R::None}, // AUTOCSETTYPESEPARATOR
    {2289, R::Pixels, R::None}, // LINESSPLIT
    {2290, R::Free, R::Free}, // SETFOLDMARGINCOLOUR
    {2291, R::Free, R::Free}, // SETFOLDMARGINHICOLOUR
    {2292, R::Marker, R::Free}, // MARKERSETBACKSELECTED
    {2293, R::Free, R::None}, // MARKERENABLEHIGHLIGHT
    {2350, R::Line, R::None}, // LINELENGTH
    {2351, R::PositionOrNone, R::PositionOrNone}, // BRACEHIGHLIGHT
    {2352, R::PositionOrNone, R::None}, // BRACEBADLIGHT
    {2353, R::Position, R::Free}, // BRACEMATCH
    {2356, R::Free, R::None}, // SETVIEWEOL
    {2359, R::Free, R::None}, // SETMODEVENTMASK
    {2361, R::Columns, R::None}, // SETEDGECOLUMN
    {2363, R::Free, R::None}, // SETEDGEMODE
    {2365, R::Free, R::None}, // SETEDGECOLOUR
    {2367, R::Free, R::None}, // SEARCHNEXT
    {2368, R::Free, R::None}, // SEARCHPREV
    {2371, R::Free, R::None}, // USEPOPUP
    {2373, R::Zoom, R::None}, // SETZOOM
    {2380, R::Free, R::None}, // SETFOCUS
    {2382, R::Free, R::None}, // SETSTATUS
    {2384, R::Free, R::None}, // SETMOUSEDOWNCAPTURES
    {2386, R::Free, R::None}, // SETCURSOR
    {2388, R::Free, R::None}, // SETCONTROLCHARSYMBOL
    {2394, R::Free, R::Count}, // SETVISIBLEPOLICY
    {2397, R::Pixels, R::None}, // SETXOFFSET
    {2402, R::Free, R::Pixels}, // SETXCARETPOLICY
    {2403, R::Free, R::Count}, // SETYCARETPOLICY
    {2406, R::Free, R::None}, // SETPRINTWRAPMODE
    {2409, R::Style, R::Free}, // STYLESETHOTSPOT
    {2410, R::Free, R::Free}, // SETHOTSPOTACTIVEFORE
    {2411, R::Free, R::Free}, // SETHOTSPOTACTIVEBACK
    {2412, R::Free, R::None}, // SETHOTSPOTACTIVEUNDERLINE
    {2417, R::Position, R::None}, // POSITIONBEFORE
    {2418, R::Position, R::None}, // POSITIONAFTER
    {2419, R::Position, R::Position}, // COPYRANGE
    {2420, R::TextLength, R::None}, // COPYTEXT
    {2421, R::Free, R::None}, // SETHOTSPOTSINGLELINE
    {2422, R::Free, R::None}, // SETSELECTIONMODE
    {2424, R::Line, R::None}, // GETLINESELSTARTPOSITION
    {2425, R::Line, R::None}, // GETLINESELENDPOSITION
    {2456, R::Line, R::Free}, // FINDCOLUMN
    {2458, R::Free, R::None}, // SETCARETSTICKY
    {2460, R::Free, R::None}, // SETWRAPVISUALFLAGS
    {2462, R::Free, R::None}, // SETWRAPVISUALFLAGSLOCATION
    {2464, R::Columns, R::None}, // SETWRAPSTARTINDENT
    {2466, R::Line, R::Free}, // MARKERADDSET
    {2467, R::Free, R::None}, // SETPASTECONVERTENDINGS
    {2470, R::Free, R::None}, // SETCARETLINEBACKALPHA
    {2472, R::Free, R::None}, // SETWRAPINDENTMODE
    {2476, R::Marker, R::Free}, // MARKERSETALPHA
    {2478, R::Free, R::None}, // SETSELALPHA
    {2480, R::Free, R::None}, // SETSELEOLFILLED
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
    {2498, R::Free, R::Indicator}, // BRACEHIGHLIGHTINDICATOR
    {2499, R::Free, R::Indicator}, // BRACEBADLIGHTINDICATOR
    {2500, R::Indicator, R::None}, // SETINDICATORCURRENT
    {2502, R::Free, R::None}, // SETINDICATORVALUE
    {2504, R::Position, R::Length}, // INDICATORFILLRANGE
    {2505, R::Position, R::Length}, // INDICATORCLEARRANGE
    {2506, R::Position, R::None}, // INDICATORALLONFOR
    {2507, R::Indicator, R::Position}, // INDICATORVALUEAT
    {2508, R::Indicator, R::Position}, // INDICATORSTART
    {2509, R::Indicator, R::Position}, // INDICATOREND
    {2510, R::Indicator, R::Free}, // INDICSETUNDER
    {2511, R::Indicator, R::None}, // INDICGETUNDER
    {2512, R::Free, R::None}, // SETCARETSTYLE
    {2514, R::Count, R::None}, // SETPOSITIONCACHE
    {2516, R::Free, R::None}, // SETSCROLLWIDTHTRACKING
    {2523, R::Indicator, R::Free}, // INDICSETALPHA
    {2524, R::Indicator, R::None}, // INDICGETALPHA
    {2525, R::SignedPixels, R::None}, // SETEXTRAASCENT
    {2527, R::SignedPixels, R::None}, // SETEXTRADESCENT
    {2529, R::Marker, R::None}, // MARKERSYMBOLDEFINED
    {2530, R::Line, R::None}, // MARGINSETTEXT
    {2531, R::Line, R::None}, // MARGINGETTEXT
    {2532, R::Line, R::Style}, // MARGINSETSTYLE
    {2533, R::Line, R::None}, // MARGINGETSTYLE
    {2535, R::Line, R::None}, // MARGINGETSTYLES
    {2537, R::StyleOffset, R::None}, // MARGINSETSTYLEOFFSET
    {2539, R::Free, R::None}, // SETMARGINOPTIONS
    {2540, R::Line, R::None}, // ANNOTATIONSETTEXT
    {2541, R::Line, R::None}, // ANNOTATIONGETTEXT
    {2542, R::Line, R::Style}, // ANNOTATIONSETSTYLE
    {2543, R::Line, R::None}, // ANNOTATIONGETSTYLE
    {2545, R::Line, R::None}, // ANNOTATIONGETSTYLES
    {2546, R::Line, R::None}, // ANNOTATIONGETLINES
    {2548, R::Free, R::None}, // ANNOTATIONSETVISIBLE
    {2550, R::StyleOffset, R::None}, // ANNOTATIONSETSTYLEOFFSET
    {2553, R::Count, R::None}, // ALLOCATEEXTENDEDSTYLES
    {2556, R::Position, R::None}, // SETEMPTYSELECTION
    {2558, R::Indicator, R::Free}, // INDICSETOUTLINEALPHA
    {2559, R::Indicator, R::None}, // INDICGETOUTLINEALPHA
    {2560, R::Free, R::Free}, // ADDUNDOACTION
    {2561, R::Free, R::Free}, // CHARPOSITIONFROMPOINT
    {2562, R::Free, R::Free}, // CHARPOSITIONFROMPOINTCLOSE
    {2563, R::Free, R::None}, // SETMULTIPLESELECTION
    {2565, R::Free, R::None}, // SETADDITIONALSELECTIONTYPING
    {2567, R::Free, R::None}, // SETADDITIONALCARETSBLINK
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
    {2596, R::Free, R::None}, // SETVIRTUALSPACEOPTIONS
    {2598, R::Free, R::None}, // SETRECTANGULARSELECTIONMODIFIER
    {2600, R::Free, R::None}, // SETADDITIONALSELFORE
    {2601, R::Free, R::None}, // SETADDITIONALSELBACK
    {2602, R::Free, R::None}, // SETADDITIONALSELALPHA
    {2604, R::Free, R::None}, // SETADDITIONALCARETFORE
    {2608, R::Free, R::None}, // SETADDITIONALCARETSVISIBLE
    {2611, R::Free, R::None}, // SETFONTQUALITY
    {2613, R::Free, R::None}, // SETFIRSTVISIBLELINE
    {2614, R::Free, R::None}, // SETMULTIPASTE
    {2616, R::Tag, R::None}, // GETTAG
    {2617, R::Position, R::Position}, // CHANGELEXERSTATE
    {2618, R::Line, R::None}, // CONTRACTEDFOLDNEXT
    {2622, R::Free, R::None}, // SETIDENTIFIER
    {2624, R::Pixels, R::None}, // RGBAIMAGESETWIDTH
    {2625, R::Pixels, R::None}, // RGBAIMAGESETHEIGHT
    {2630, R::Free, R::None}, // SETTECHNOLOGY
    {2633, R::Position, R::Position}, // COUNTCHARACTERS
    {2634, R::Free, R::None}, // AUTOCSETCASEINSENSITIVEBEHAVIOUR
    {2640, R::Position, R::Position}, // FINDINDICATORSHOW
    {2641, R::Position, R::Position}, // FINDINDICATORFLASH
    {2643, R::Position, R::Length}, // GETRANGEPOINTER
    {2645, R::Position, R::Length}, // DELETERANGE
    {2651, R::Percent, R::None}, // RGBAIMAGESETSCALE
    {2655, R::Free, R::None}, // SETCARETLINEVISIBLEALWAYS
    {2656, R::Free, R::None}, // SETLINEENDTYPESALLOWED
    {2660, R::Free, R::None}, // AUTOCSETORDER
    {2662, R::Free, R::None}, // FOLDALL
    {2663, R::Free, R::None}, // SETAUTOMATICFOLD
    {2668, R::Free, R::None}, // SETMOUSESELECTIONRECTANGULARSWITCH
    {2670, R::Position, R::Relative}, // POSITIONRELATIVE
    {2671, R::Selection, R::None}, // DROPSELECTIONN
};

} // namespace

const MessageParamRanges* FindParamRanges(int message)
{
    const auto found = std::lower_bound(std::begin(kRanges), std::end(kRanges), message,
                                        [](const MessageParamRanges& row, int m) { return row.message < m; });
    return found != std::end(kRanges) && found->message == message ? found : nullptr;
}

std::span<const MessageParamRanges> AllParamRanges() { return kRanges; }

std::optional<Bounds> RangeBounds(ParamRange range, const ViewExtent& view)
{
    switch (range) {
    case R::None:
    case R::Free:
    case R::KeyCommand:
    case R::TextLength:
    case R::TypedLength: return std::nullopt;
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
    case R::Margin: return Bounds{0, view.margins - 1};
    case R::Selection: return Bounds{0, view.selections - 1};
    case R::Columns: return Bounds{0, kMaxColumns};
    case R::SignedColumns: return Bounds{-kMaxColumns, kMaxColumns};
    case R::Pixels: return Bounds{0, kMaxPixels};
    case R::SignedPixels: return Bounds{-kMaxPixels, kMaxPixels};
    case R::Count: return Bounds{0, kMaxCount};
    case R::FontSize: return Bounds{1, 1000};
    case R::FractionalFontSize: return Bounds{1, 100000};
    case R::FontWeight: return Bounds{1, 999};
    case R::Zoom: return Bounds{-10, 20};
    case R::EolMode: return Bounds{0, 2};
    case R::Milliseconds: return Bounds{0, kForever};
    case R::Percent: return Bounds{1, 1000};
    case R::Tag: return Bounds{0, 9};
    case R::LineBuffer: return Bounds{1, kMaxInt};
    case R::TextBuffer: return Bounds{0, kMaxInt};
    }
    return std::nullopt;
}

} // namespace Macros
