// The locator strip beside the text, which shows where the caret and the marks lie in the document.
#pragma once

#include <functional>
#include <memory>
#include <vector>

class QMainWindow;

// The lines of the active document that the find results list, in their order; null for none. The strip
// takes a list it holds as unchanged, so a change to the lines comes as a new list.
using LocatorMatchedLines = std::shared_ptr<const std::vector<int>>;

class ILocatorBar {
public:
    virtual ~ILocatorBar() = default;

    // Puts the strip at the left edge of the frame's document area, marking the lines that
    // matchedLines gives for the active document, or takes it away.
    virtual void Show(QMainWindow* frame, bool shown, std::function<LocatorMatchedLines()> matchedLines) = 0;
    // Repainted after every caret or text change; nothing when the strip is not shown.
    virtual void Repaint() = 0;
};
