// Where a printed page puts its body, header and footer, in device units of the printable area.
#pragma once

struct PrintRect {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0; // exclusive
    bool operator==(const PrintRect&) const = default;
};

struct PrintDevice {
    int dpiX = 0;
    int dpiY = 0;
    int pageWidth = 0;  // the whole sheet
    int pageHeight = 0;
    int offsetLeft = 0; // where the printable area starts on the sheet
    int offsetTop = 0;
    int printableWidth = 0;
    int printableHeight = 0;
};

struct PrintMarginSettings {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool metric = true; // millimetres, else tenths of an inch
};

struct PrintLayout {
    PrintRect margins; // device units from each edge of the sheet
    PrintRect body;
    PrintRect page;
    PrintRect header;
    PrintRect footer;
    int headerRuleY = 0;
    int footerRuleY = 0;
};

// Margins narrower than the printer's unprintable edges are widened to them; all-zero margins are those
// edges. A non-empty header or footer pattern takes one and a half of its lines from the body.
PrintLayout ComputePrintLayout(const PrintDevice& device, const PrintMarginSettings& margins, int headerLine,
                               int footerLine, bool hasHeader, bool hasFooter);
