// Page arithmetic of printing.
#include "editing/print/PrintLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

// Computes the rectangles of a page in three steps: margins from the sheet's edges, the body
// inside them, then header and footer in strips cut from the body. Subtracting the device offsets
// moves the body from sheet coordinates to those of the printable area. MulDivRounded converts the
// margins, multiplying in 64 bits and rounding halves away from zero. The body must be shortened
// before the header and footer are placed, since both are measured from its final edges.
int MulDivRounded(int value, int numerator, int denominator)
{
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace

PrintLayout ComputePrintLayout(const PrintDevice& device, const PrintMarginSettings& margins, int headerLine,
                               int footerLine, bool hasHeader, bool hasFooter)
{
    const int rightEdge = device.pageWidth - device.printableWidth - device.offsetLeft;
    const int bottomEdge = device.pageHeight - device.printableHeight - device.offsetTop;
    PrintLayout layout;
    PrintRect& m = layout.margins;
    m = {device.offsetLeft, device.offsetTop, rightEdge, bottomEdge};
    if (margins.left != 0 || margins.top != 0 || margins.right != 0 || margins.bottom != 0) {
        // The margin is multiplied by 100 to match these units per inch: 20 mm at 600 dpi is 2000
        // * 600 / 2540, so 472.
        const int per = margins.metric ? 2540 : 1000;
        const auto toDevice = [per](int margin, int dpi) { return MulDivRounded(margin * 100, dpi, per); };
        m.left = std::max(toDevice(margins.left, device.dpiX), m.left);
        m.top = std::max(toDevice(margins.top, device.dpiY), m.top);
        m.right = std::max(toDevice(margins.right, device.dpiX), m.right);
        m.bottom = std::max(toDevice(margins.bottom, device.dpiY), m.bottom);
    }
    layout.body = {m.left - device.offsetLeft, m.top - device.offsetTop, device.pageWidth - m.right - device.offsetLeft,
                   device.pageHeight - m.bottom - device.offsetTop};
    layout.page = {0, 0, device.pageWidth - device.offsetLeft - rightEdge - 1,
                   device.pageHeight - device.offsetTop - bottomEdge - 1};
    if (hasHeader)
        layout.body.top += headerLine + headerLine / 2;
    if (hasFooter)
        layout.body.bottom -= footerLine + footerLine / 2;
    // Undoes the shift above with the same integer terms, so the header starts at the margin. A
    // line of 40 lowers the body by 60: 40 for text and a gap of 20, with the rule 10 above the
    // body.
    const int headerTop = layout.body.top - headerLine - headerLine / 2;
    layout.header = {layout.body.left, headerTop, layout.body.right, headerTop + headerLine};
    const int footerTop = layout.body.bottom + footerLine / 2;
    layout.footer = {layout.body.left, footerTop, layout.body.right, footerTop + footerLine};
    layout.headerRuleY = layout.body.top - headerLine / 4;
    layout.footerRuleY = layout.body.bottom + footerLine / 4;
    return layout;
}
