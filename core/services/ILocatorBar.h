// The locator strip beside the text, which shows where the caret and the marks lie in the document.
#pragma once

class ILocatorBar {
public:
    virtual ~ILocatorBar() = default;

    // Repainted after every caret or text change; nothing when the strip is not shown.
    virtual void Repaint() = 0;
};
