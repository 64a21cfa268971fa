// Scaling between document lines and strip rows.
#include "editing/locator/LocatorGeometry.h"

#include <algorithm>

namespace LocatorGeometry {

namespace {

// Scales a line to a pixel row by the integer proportion height * line / lines, clamps the 64-bit
// result before narrowing it to int, and inverts the proportion in LineAt.
long long Scale(long long line, long long lines, int height)
{
    return lines > 0 ? static_cast<long long>(height) * line / lines : 0;
}

int Row(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -1, 1'000'000'000));
}

} // namespace

Span MarkedLine(long long line, long long lines, int height)
{
    lines = std::max(lines, 1LL);
    const long long y = Scale(line, lines, height);
    // With 1000 lines on 500 pixels this is 0, raised to 1 below.
    const long long h = height / lines;
    return {Row(y < 2 ? 1 : y), Row(h < 2 ? 1 : h)};
}

Span VisibleBand(long long first, long long last, long long lines, int height)
{
    lines = std::max(lines, 1LL);
    const long long t = Scale(first, lines, height);
    const long long top = t < 3 ? 0 : t - 2;
    const long long h = Scale(last, lines, height) - t + 4;
    return {Row(top), Row(std::max(0LL, std::min(h, height - top)))};
}

int CaretY(long long line, long long lines, int height)
{
    return Row(Scale(line, std::max(lines, 1LL), height));
}

long long LineAt(int y, long long lines, int height)
{
    if (height <= 0 || y <= 0 || lines <= 0)
        return 0;
    return std::min(lines * y / height, lines - 1);
}

} // namespace LocatorGeometry
