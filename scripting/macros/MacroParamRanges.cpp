// The parameter ranges of the messages a played step may send, and their bounds in a view.
#include "scripting/macros/MacroParamRanges.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace Macros {

namespace {

using R = ParamRange;

constexpr sptr_t kMaxInt = std::numeric_limits<int>::max();
// The regular-expression flags are safe to pass: the view runs such a search through the program's bounded
// matcher, never Scintilla's engines.
constexpr sptr_t kSearchFlagBits = 0x2 | 0x4 | 0x100000 | 0x200000 | 0x400000 | 0x800000;

// By message number; the comment names the message.
constexpr MessageParamRanges kRanges[] = {
    {2001, R::TextLength, R::None}, // ADDTEXT
    {2003, R::PlaceOrNone, R::None}, // INSERTTEXT
    {2007, R::Position, R::None}, // GETCHARAT
    {2010, R::Position, R::None}, // GETSTYLEAT
    {2024, R::Free, R::None}, // GOTOLINE (Scintilla takes the nearest line)
    {2025, R::Place, R::None}, // GOTOPOS
    {2026, R::Place, R::None}, // SETANCHOR
    {2027, R::LineBuffer, R::None}, // GETCURLINE
    {2046, R::Line, R::None}, // MARKERGET
    {2093, R::Line, R::None}, // GETLINESTATE
    {2127, R::Line, R::None}, // GETLINEINDENTATION
    {2128, R::Line, R::None}, // GETLINEINDENTPOSITION
    {2129, R::Position, R::None}, // GETCOLUMN
    {2136, R::Line, R::None}, // GETLINEENDPOSITION
    {2141, R::Place, R::None}, // SETCURRENTPOS
    {2142, R::Place, R::None}, // SETSELECTIONSTART
    {2144, R::Place, R::None}, // SETSELECTIONEND
    {2153, R::Line, R::None}, // GETLINE
    {2160, R::PlaceOrNone, R::PlaceOrNone}, // SETSEL
    {2166, R::Position, R::None}, // LINEFROMPOSITION
    {2167, R::Line, R::None}, // POSITIONFROMLINE
    {2182, R::TextBuffer, R::None}, // GETTEXT
    {2223, R::Line, R::None}, // GETFOLDLEVEL
    {2266, R::Position, R::Flag}, // WORDSTARTPOSITION
    {2267, R::Position, R::Flag}, // WORDENDPOSITION
    {2282, R::TextLength, R::None}, // APPENDTEXT
    {2350, R::Line, R::None}, // LINELENGTH
    {2367, R::SearchFlags, R::None}, // SEARCHNEXT
    {2368, R::SearchFlags, R::None}, // SEARCHPREV
    {2417, R::Position, R::None}, // POSITIONBEFORE
    {2418, R::Position, R::None}, // POSITIONAFTER
    {2422, R::SelectionMode, R::None}, // SETSELECTIONMODE
    {2556, R::Place, R::None}, // SETEMPTYSELECTION
};

bool Within(sptr_t value, sptr_t low, sptr_t high) { return value >= low && value <= high; }

} // namespace

const MessageParamRanges* FindParamRanges(int message)
{
    const auto found = std::lower_bound(std::begin(kRanges), std::end(kRanges), message,
                                        [](const MessageParamRanges& row, int m) { return row.message < m; });
    return found != std::end(kRanges) && found->message == message ? found : nullptr;
}

bool TakesTextLength(int message)
{
    const MessageParamRanges* ranges = FindParamRanges(message);
    return ranges != nullptr && ranges->wParam == ParamRange::TextLength;
}

std::span<const MessageParamRanges> AllParamRanges() { return kRanges; }

bool RangeAllows(ParamRange range, sptr_t value, const ViewExtent& view)
{
    switch (range) {
    case R::Position: return Within(value, 0, view.length);
    case R::Line: return Within(value, 0, view.lines - 1);
    case R::Flag: return Within(value, 0, 1);
    case R::SelectionMode: return Within(value, 0, 3);
    case R::SearchFlags: return value >= 0 && (value & ~kSearchFlagBits) == 0;
    case R::LineBuffer: return Within(value, 1, kMaxInt);
    case R::TextBuffer: return Within(value, 0, kMaxInt);
    case R::None:
    case R::Free:
    case R::Place:
    case R::PlaceOrNone:
    case R::TextLength: return true;
    }
    return false;
}

} // namespace Macros
