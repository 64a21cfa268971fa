// Where the locator strip draws a line of the document and which line a point of the strip stands for.
// N lines are scaled onto H pixels; products are 64-bit, so millions of lines stay in place.
#pragma once

namespace LocatorGeometry {

struct Span {
    int top = 0;
    int height = 0;
    bool operator==(const Span&) const = default;
};

// The row of a marked line: at least 1 pixel high and never at y 0.
Span MarkedLine(long long line, long long lines, int height);
// The band of the visible lines [first, last), two pixels wider on each side, inside the strip.
Span VisibleBand(long long first, long long last, long long lines, int height);
// The row of the caret line.
int CaretY(long long line, long long lines, int height);
// The line under row y: 0 above the strip and while the strip has no height, the last line below it.
long long LineAt(int y, long long lines, int height);

} // namespace LocatorGeometry
