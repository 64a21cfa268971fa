// The locator strip beside the text, which shows where the caret and the marks lie in the document.
#pragma once

#include <functional>
#include <vector>

class QMainWindow;

class ILocatorBar {
public:
    virtual ~ILocatorBar() = default;

    // Puts the strip at the left edge of the frame's document area, marking the lines that
    // matchedLines gives for the active document, or takes it away.
    virtual void Show(QMainWindow* frame, bool shown, std::function<std::vector<long long>()> matchedLines) = 0;
    // Repainted after every caret or text change; nothing when the strip is not shown.
    virtual void Repaint() = 0;
};
